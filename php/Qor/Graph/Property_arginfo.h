/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: ac95954b7aaf52269f89c073586c9b2da8d476c1 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Property_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Property_value, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Property_parent arginfo_class_Qor_Graph_Property_value




static const zend_function_entry class_Qor_Graph_Property_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Property, name, arginfo_class_Qor_Graph_Property_name, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Property, value, arginfo_class_Qor_Graph_Property_value, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Property, parent, arginfo_class_Qor_Graph_Property_parent, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Depends on no other entry, so it can run before any type that implements the interface. */
static zend_class_entry *register_class_Qor_Graph_Property(void)
{
	zend_class_entry ce, *class_entry;

	/* The local entry carries just the name and method table. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Property", class_Qor_Graph_Property_methods);
	/* Makes an interface, so a class can implement it next to a parent class. An implementer has
	   to offer name, value and parent, none of which takes arguments. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
