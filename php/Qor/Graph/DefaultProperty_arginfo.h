/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 0493ca32c833274ac6ec4a73730ebcce2f499068 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_DefaultProperty___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultProperty_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_DefaultProperty_value, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_DefaultProperty_parent arginfo_class_Qor_Graph_DefaultProperty_value


ZEND_METHOD(Qor_Graph_DefaultProperty, __construct);
/* Declared as a string that cannot be null. */
ZEND_METHOD(Qor_Graph_DefaultProperty, name);
/* A property can hold any PHP type, so the return is mixed. */
ZEND_METHOD(Qor_Graph_DefaultProperty, value);
/* Reuses the argument info of value, since both take nothing and return mixed. */
ZEND_METHOD(Qor_Graph_DefaultProperty, parent);


/* The engine reads entries until ZEND_FE_END, so that stays last. The constructor is the one
   private entry, which stops outside code from using new. */
static const zend_function_entry class_Qor_Graph_DefaultProperty_methods[] = {
	ZEND_ME(Qor_Graph_DefaultProperty, __construct, arginfo_class_Qor_Graph_DefaultProperty___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_DefaultProperty, name, arginfo_class_Qor_Graph_DefaultProperty_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultProperty, value, arginfo_class_Qor_Graph_DefaultProperty_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_DefaultProperty, parent, arginfo_class_Qor_Graph_DefaultProperty_parent, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Graph_DefaultProperty(zend_class_entry *class_entry_Qor_Graph_Property)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "DefaultProperty", class_Qor_Graph_DefaultProperty_methods);
	/* The property type is an interface: it cannot be passed as the parent here and is attached
	   with zend_class_implements below. Its entry must exist before this function is called. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Closes the class to subclasses, undeclared properties and serialization. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Graph_Property);

	return class_entry;
}
