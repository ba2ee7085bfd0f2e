/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 767a675bcdf0f7f3e5d782e234f1c56f887b2f7f */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_BatchStatement___construct, 0, 0, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, type, IS_MIXED, 0, "0")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_BatchStatement_add, 0, 1, IS_VOID, 0)
	ZEND_ARG_OBJ_INFO(0, statement, Qor\\Statement, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, arguments, IS_ARRAY, 1, "null")
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_BatchStatement, __construct);
/* Declared here because the method table below takes the address of the bodies. */
ZEND_METHOD(Qor_BatchStatement, add);


static const zend_function_entry class_Qor_BatchStatement_methods[] = {
	ZEND_ME(Qor_BatchStatement, __construct, arginfo_class_Qor_BatchStatement___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_BatchStatement, add, arginfo_class_Qor_BatchStatement_add, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The interface Qor\Statement must be registered first, as its class entry is passed in. */
static zend_class_entry *register_class_Qor_BatchStatement(zend_class_entry *class_entry_Qor_Statement)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "BatchStatement", class_Qor_BatchStatement_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Scripts can neither extend nor serialize the class, nor add undeclared properties to it. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* Runs after the method table is registered, since the engine checks the class against the
	   interface; the 1 counts the interfaces that follow. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Statement);

	return class_entry;
}
