/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 30c08e9f0a5321b026db524f5bb5835ec62cffc8 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_DefaultElement___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultElement_id, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultElement_label, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultElement_properties, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultElement_property, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_DefaultElement, __construct);
/* An id can have any PHP type, hence the mixed return; label by contrast is declared as a string
   that cannot be null. */
ZEND_METHOD(Qor_Graph_DefaultElement, id);
ZEND_METHOD(Qor_Graph_DefaultElement, label);
/* Returns the whole set as an array, while property looks up a single entry by its required string
   key. */
ZEND_METHOD(Qor_Graph_DefaultElement, properties);
ZEND_METHOD(Qor_Graph_DefaultElement, property);


/* The private constructor keeps outside code from using new. The closing ZEND_FE_END marks the end
   of the table for the engine, so new entries go above it. */
static const zend_function_entry class_Qor_Graph_DefaultElement_methods[] = {
	ZEND_ME(Qor_Graph_DefaultElement, __construct, arginfo_class_Qor_Graph_DefaultElement___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_DefaultElement, id, arginfo_class_Qor_Graph_DefaultElement_id, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultElement, label, arginfo_class_Qor_Graph_DefaultElement_label, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultElement, properties, arginfo_class_Qor_Graph_DefaultElement_properties, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultElement, property, arginfo_class_Qor_Graph_DefaultElement_property, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Needs the entry of the element interface, which must be registered first. */
static zend_class_entry *register_class_Qor_Graph_DefaultElement(zend_class_entry *class_entry_Qor_Graph_Element)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "DefaultElement", class_Qor_Graph_DefaultElement_methods);
	/* No parent class is given, because the element type is an interface; it is attached after the
	   flags are set. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Subclassing, undeclared properties and serialization are all refused, so the native element
	   part is the object's whole state. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Graph_Element);

	return class_entry;
}
