/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: dd4950d1df79ddf7067383b3aeee7fe74efc7e95 */




static const zend_function_entry class_Qor_Statement_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Statement(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Statement", class_Qor_Statement_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
