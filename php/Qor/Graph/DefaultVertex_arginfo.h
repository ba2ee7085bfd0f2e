/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: d01ceadf488212464df4b5974b91d5ddcc5f986e */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_DefaultVertex___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertex_id, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertex_label, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertex_properties, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertex_property, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_DefaultVertex, __construct);
/* Declared mixed, so an id can reach PHP as a value of any type. */
ZEND_METHOD(Qor_Graph_DefaultVertex, id);
ZEND_METHOD(Qor_Graph_DefaultVertex, label);
ZEND_METHOD(Qor_Graph_DefaultVertex, properties);
/* Needs one string key, while the other methods take no arguments. */
ZEND_METHOD(Qor_Graph_DefaultVertex, property);


/* The constructor is listed as private, so new from a script fails, while the accessors stay
   public. The list ends at ZEND_FE_END. */
static const zend_function_entry class_Qor_Graph_DefaultVertex_methods[] = {
	ZEND_ME(Qor_Graph_DefaultVertex, __construct, arginfo_class_Qor_Graph_DefaultVertex___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_DefaultVertex, id, arginfo_class_Qor_Graph_DefaultVertex_id, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertex, label, arginfo_class_Qor_Graph_DefaultVertex_label, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertex, properties, arginfo_class_Qor_Graph_DefaultVertex_properties, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertex, property, arginfo_class_Qor_Graph_DefaultVertex_property, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Expects the entry of the parent class, already registered, and hands back the new entry for the
   caller to keep. */
static zend_class_entry *register_class_Qor_Graph_DefaultVertex(zend_class_entry *class_entry_Qor_Graph_Vertex)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "DefaultVertex", class_Qor_Graph_DefaultVertex_methods);
	/* The second argument makes this a subclass, not an implementer of an interface. An interface
	   would go through zend_class_implements. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Graph_Vertex);
	/* Set after registration, on the engine's entry and not on the local template. Together the
	   flags fix the class's shape: no subclasses, no added properties, no serialized form. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
