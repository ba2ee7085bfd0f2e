/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 1f679b9a55aa289d0aeb7eca5d924d97480ae08e */




static const zend_function_entry class_Qor_Exception_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Exception", class_Qor_Exception_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
