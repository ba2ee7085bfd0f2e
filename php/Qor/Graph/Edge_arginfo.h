/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: c7e3ba87cf80bed20a809ee7d9e5888981317069 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Edge_inV, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Edge_inVLabel, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Edge_outV arginfo_class_Qor_Graph_Edge_inV

#define arginfo_class_Qor_Graph_Edge_outVLabel arginfo_class_Qor_Graph_Edge_inVLabel




static const zend_function_entry class_Qor_Graph_Edge_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Edge, inV, arginfo_class_Qor_Graph_Edge_inV, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Edge, inVLabel, arginfo_class_Qor_Graph_Edge_inVLabel, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Edge, outV, arginfo_class_Qor_Graph_Edge_outV, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Graph_Edge, outVLabel, arginfo_class_Qor_Graph_Edge_outVLabel, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Takes the element interface, which must be registered already, since its methods are added to
   the class here. */
static zend_class_entry *register_class_Qor_Graph_Edge(zend_class_entry *class_entry_Qor_Graph_Element)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Edge", class_Qor_Graph_Edge_methods);
	/* NULL means no parent class. The element type is an interface and is attached separately
	   below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* The methods in the table have no handlers, so the class can't be instantiated. A concrete
	   subclass has to supply them. */
	class_entry->ce_flags |= ZEND_ACC_ABSTRACT;
	/* Adds the interface's id, label, properties and property to the four edge methods. The 1 is
	   the number of interfaces that follow. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Graph_Element);

	return class_entry;
}
