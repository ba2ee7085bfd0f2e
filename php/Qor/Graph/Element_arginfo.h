/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 37c3f68bfab5cefedbd150f22c31f2b97891783a */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Element_id, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Element_label, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Element_properties, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Element_property, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Graph_Element_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Element, id, arginfo_class_Qor_Graph_Element_id, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Element, label, arginfo_class_Qor_Graph_Element_label, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Element, properties, arginfo_class_Qor_Graph_Element_properties, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Element, property, arginfo_class_Qor_Graph_Element_property, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Takes no entries, as the interface extends nothing. It can therefore be registered before the
   types that implement it. */
static zend_class_entry *register_class_Qor_Graph_Element(void)
{
	zend_class_entry ce, *class_entry;

	/* The doubled backslash is C escaping; PHP sees the name Qor\Graph\Element. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Element", class_Qor_Graph_Element_methods);
	/* Marks the entry as an interface by itself, which is why no flags are added afterwards.
	   Implementing classes must provide all four methods with compatible signatures or be abstract
	   themselves. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
