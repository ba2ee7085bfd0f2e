/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 3d36225ceaa526a81715d4c11c750f3f4fb625bc */




static const zend_function_entry class_Qor_Exception_ServerException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_ServerException(zend_class_entry *class_entry_Qor_Exception_RuntimeException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "ServerException", class_Qor_Exception_ServerException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_RuntimeException);

	return class_entry;
}
