/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 350f6d4ffd37f45f932d5449c50241a9fcae6270 */




static const zend_function_entry class_Qor_Exception_OverloadedException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_OverloadedException(zend_class_entry *class_entry_Qor_Exception_ServerException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "OverloadedException", class_Qor_Exception_OverloadedException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ServerException);

	return class_entry;
}
