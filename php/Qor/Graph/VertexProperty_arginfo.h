/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: a7fba970c997361531aa6f7953ea87b76f7a1591 */




static const zend_function_entry class_Qor_Graph_VertexProperty_methods[] = {
	ZEND_FE_END
};

/* Both arguments must be interface entries that are already registered. */
static zend_class_entry *register_class_Qor_Graph_VertexProperty(zend_class_entry *class_entry_Qor_Graph_Property, zend_class_entry *class_entry_Qor_Graph_Element)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "VertexProperty", class_Qor_Graph_VertexProperty_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* An abstract class cannot be instantiated and may leave interface methods to its subclasses,
	   which fits the empty method table. */
	class_entry->ce_flags |= ZEND_ACC_ABSTRACT;
	zend_class_implements(class_entry, 2, class_entry_Qor_Graph_Property, class_entry_Qor_Graph_Element);

	return class_entry;
}
