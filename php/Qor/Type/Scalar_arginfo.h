/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 6aa6b2ad282764caef143584622a5db91dd6780e */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Type_Scalar___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_Scalar_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Type_Scalar___toString arginfo_class_Qor_Type_Scalar_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_Scalar_create, 0, 0, IS_MIXED, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Type_Scalar, __construct);
ZEND_METHOD(Qor_Type_Scalar, name);
/* Shares the arginfo of name() through the #define above: no arguments, string result. */
ZEND_METHOD(Qor_Type_Scalar, __toString);
ZEND_METHOD(Qor_Type_Scalar, create);


/* The constructor is private, so scalar Types reach outside code through other routes than new.
   ZEND_FE_END has to remain the last entry. */
static const zend_function_entry class_Qor_Type_Scalar_methods[] = {
	ZEND_ME(Qor_Type_Scalar, __construct, arginfo_class_Qor_Type_Scalar___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Type_Scalar, name, arginfo_class_Qor_Type_Scalar_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Scalar, __toString, arginfo_class_Qor_Type_Scalar___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Scalar, create, arginfo_class_Qor_Type_Scalar_create, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Takes the Qor\Type entry as parent, so that class must be registered first; the result is kept
   by the including source file. */
static zend_class_entry *register_class_Qor_Type_Scalar(zend_class_entry *class_entry_Qor_Type)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Type", "Scalar", class_Qor_Type_Scalar_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Type);
	/* Applied after registration, to the lasting entry: final, no undeclared properties, not
	   serializable. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
