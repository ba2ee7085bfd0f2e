/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: c20e13304fc8a651e594981edfb3c1ff468c7602 */




static const zend_function_entry class_Qor_Exception_IsBootstrappingException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_IsBootstrappingException(zend_class_entry *class_entry_Qor_Exception_ServerException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "IsBootstrappingException", class_Qor_Exception_IsBootstrappingException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ServerException);

	return class_entry;
}
