/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 7cc2b983c3b0666d9850ad19bc68faae707fa844 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Value_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Value_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Value, type, arginfo_class_Qor_Value_type, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Value(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Value", class_Qor_Value_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
