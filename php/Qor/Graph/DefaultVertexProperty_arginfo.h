/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 2291245613ca01f665975e739c73c5fe74eb98a8 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_DefaultVertexProperty___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertexProperty_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertexProperty_value, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_DefaultVertexProperty_parent arginfo_class_Qor_Graph_DefaultVertexProperty_value

#define arginfo_class_Qor_Graph_DefaultVertexProperty_id arginfo_class_Qor_Graph_DefaultVertexProperty_value

#define arginfo_class_Qor_Graph_DefaultVertexProperty_label arginfo_class_Qor_Graph_DefaultVertexProperty_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertexProperty_properties, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultVertexProperty_property, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_DefaultVertexProperty, __construct);
ZEND_METHOD(Qor_Graph_DefaultVertexProperty, name);
ZEND_METHOD(Qor_Graph_DefaultVertexProperty, value);
/* Shares value's argument info through a #define, so a change to value's declared mixed return
   changes parent and id as well. */
ZEND_METHOD(Qor_Graph_DefaultVertexProperty, parent);
ZEND_METHOD(Qor_Graph_DefaultVertexProperty, id);
/* Takes its signature from name, so both are declared to return a string. */
ZEND_METHOD(Qor_Graph_DefaultVertexProperty, label);
ZEND_METHOD(Qor_Graph_DefaultVertexProperty, properties);
/* The only method here with a parameter: one required string key. The result is declared mixed. */
ZEND_METHOD(Qor_Graph_DefaultVertexProperty, property);


/* Ties each PHP method name to its C++ handler, argument info and visibility. The private
   constructor keeps scripts from using new on the class. ZEND_FE_END must stay last, as the engine
   reads entries until it meets that empty one. */
static const zend_function_entry class_Qor_Graph_DefaultVertexProperty_methods[] = {
	ZEND_ME(Qor_Graph_DefaultVertexProperty, __construct, arginfo_class_Qor_Graph_DefaultVertexProperty___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_DefaultVertexProperty, name, arginfo_class_Qor_Graph_DefaultVertexProperty_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertexProperty, value, arginfo_class_Qor_Graph_DefaultVertexProperty_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertexProperty, parent, arginfo_class_Qor_Graph_DefaultVertexProperty_parent, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertexProperty, id, arginfo_class_Qor_Graph_DefaultVertexProperty_id, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertexProperty, label, arginfo_class_Qor_Graph_DefaultVertexProperty_label, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertexProperty, properties, arginfo_class_Qor_Graph_DefaultVertexProperty_properties, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultVertexProperty, property, arginfo_class_Qor_Graph_DefaultVertexProperty_property, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The parent entry must be registered before this call. A null one would register the class with
   no parent instead of failing. */
static zend_class_entry *register_class_Qor_Graph_DefaultVertexProperty(zend_class_entry *class_entry_Qor_Graph_VertexProperty)
{
	/* ce is only a template on the stack. The engine makes its own lasting entry from it, and
	   class_entry points to that one. */
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "DefaultVertexProperty", class_Qor_Graph_DefaultVertexProperty_methods);
	/* Inheritance is done inside this call, so the parent's methods are matched against the table
	   above at this point. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Graph_VertexProperty);
	/* Or-ed in, so that flags set during registration stay. The class can't be extended, writing
	   an undeclared property throws, and so does serialize(). */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
