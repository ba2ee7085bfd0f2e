/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 13907a86a1131478a6a642add702d1beaf104cc0 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_DefaultEdge___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultEdge_id, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultEdge_label, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultEdge_properties, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultEdge_property, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_DefaultEdge_inV arginfo_class_Qor_Graph_DefaultEdge_id

#define arginfo_class_Qor_Graph_DefaultEdge_inVLabel arginfo_class_Qor_Graph_DefaultEdge_label

#define arginfo_class_Qor_Graph_DefaultEdge_outV arginfo_class_Qor_Graph_DefaultEdge_id

#define arginfo_class_Qor_Graph_DefaultEdge_outVLabel arginfo_class_Qor_Graph_DefaultEdge_label


ZEND_METHOD(Qor_Graph_DefaultEdge, __construct);
/* Declared mixed with no arguments. inV and outV have the same signature and reuse this argument
   info through a #define. */
ZEND_METHOD(Qor_Graph_DefaultEdge, id);
ZEND_METHOD(Qor_Graph_DefaultEdge, label);
ZEND_METHOD(Qor_Graph_DefaultEdge, properties);
/* The one method here that takes an argument: key is required and typed as string. */
ZEND_METHOD(Qor_Graph_DefaultEdge, property);
ZEND_METHOD(Qor_Graph_DefaultEdge, inV);
/* The return type is string without null, so an edge with no label still has to produce a string.
   It reuses the argument info of label. */
ZEND_METHOD(Qor_Graph_DefaultEdge, inVLabel);
ZEND_METHOD(Qor_Graph_DefaultEdge, outV);
ZEND_METHOD(Qor_Graph_DefaultEdge, outVLabel);


/* Ties each PHP method name to its C handler. ZEND_FE_END must stay last, because the engine walks
   the table until it meets that empty entry. The constructor is private, so outside code cannot
   create an edge with new. */
static const zend_function_entry class_Qor_Graph_DefaultEdge_methods[] = {
	ZEND_ME(Qor_Graph_DefaultEdge, __construct, arginfo_class_Qor_Graph_DefaultEdge___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_DefaultEdge, id, arginfo_class_Qor_Graph_DefaultEdge_id, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultEdge, label, arginfo_class_Qor_Graph_DefaultEdge_label, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultEdge, properties, arginfo_class_Qor_Graph_DefaultEdge_properties, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultEdge, property, arginfo_class_Qor_Graph_DefaultEdge_property, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultEdge, inV, arginfo_class_Qor_Graph_DefaultEdge_inV, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultEdge, inVLabel, arginfo_class_Qor_Graph_DefaultEdge_inVLabel, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultEdge, outV, arginfo_class_Qor_Graph_DefaultEdge_outV, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultEdge, outVLabel, arginfo_class_Qor_Graph_DefaultEdge_outVLabel, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The parent entry has to be registered already when it is passed in. The caller still has to set
   create_object on the entry returned here. */
static zend_class_entry *register_class_Qor_Graph_DefaultEdge(zend_class_entry *class_entry_Qor_Graph_Edge)
{
	zend_class_entry ce, *class_entry;

	/* Namespace and name are joined with a backslash, giving Qor\Graph\DefaultEdge. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "DefaultEdge", class_Qor_Graph_DefaultEdge_methods);
	/* The edge type is a parent class here, not an interface, so its methods are inherited and no
	   zend_class_implements call follows. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Graph_Edge);
	/* Added with OR so that flags set during registration survive. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
