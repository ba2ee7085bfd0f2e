/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: bb4255be717de13e160243bd7a712a0d502e8dc0 */




static const zend_function_entry class_Qor_Graph_Vertex_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Graph_Vertex(zend_class_entry *class_entry_Qor_Graph_Element)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Vertex", class_Qor_Graph_Vertex_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_ABSTRACT;
	zend_class_implements(class_entry, 1, class_entry_Qor_Graph_Element);

	return class_entry;
}
