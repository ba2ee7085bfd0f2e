/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: eb7f33fab6dfbf09ce35f7c02249589868035eb4 */




static const zend_function_entry class_Qor_Exception_TruncateException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_TruncateException(zend_class_entry *class_entry_Qor_Exception_ExecutionException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "TruncateException", class_Qor_Exception_TruncateException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ExecutionException);

	return class_entry;
}
