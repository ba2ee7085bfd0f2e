/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 3b00c8dbc950b8e4fdd0bcff715810dce1c74c76 */




static const zend_function_entry class_Qor_Graph_Statement_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Graph_Statement(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Statement", class_Qor_Graph_Statement_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
