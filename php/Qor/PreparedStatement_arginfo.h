/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: e4234a1a808e0428d0cca42f4da46eb93592cebb */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_PreparedStatement___construct, 0, 0, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_PreparedStatement, __construct);


/* The private constructor stops scripts from using new, while internal code can still create
   objects through the create_object handler. */
static const zend_function_entry class_Qor_PreparedStatement_methods[] = {
	ZEND_ME(Qor_PreparedStatement, __construct, arginfo_class_Qor_PreparedStatement___construct, ZEND_ACC_PRIVATE)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_PreparedStatement(zend_class_entry *class_entry_Qor_Statement)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "PreparedStatement", class_Qor_PreparedStatement_methods);
	/* The parent is NULL because Qor\Statement is an interface: it is attached afterwards by
	   zend_class_implements, which needs the registered entry. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Statement);

	return class_entry;
}
