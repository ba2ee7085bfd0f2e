/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 8b09c3cd808495080dd0bd77d507ef73ed5f81ec */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultIndex_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultIndex_kind arginfo_class_Qor_DefaultIndex_name

#define arginfo_class_Qor_DefaultIndex_target arginfo_class_Qor_DefaultIndex_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_class_Qor_DefaultIndex_option, 0, 1, MAY_BE_STRING|MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultIndex_options, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_class_Qor_DefaultIndex_className, 0, 0, MAY_BE_STRING|MAY_BE_FALSE)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultIndex_isCustom, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_DefaultIndex, name);
ZEND_METHOD(Qor_DefaultIndex, kind);
ZEND_METHOD(Qor_DefaultIndex, target);
ZEND_METHOD(Qor_DefaultIndex, option);
ZEND_METHOD(Qor_DefaultIndex, options);
ZEND_METHOD(Qor_DefaultIndex, className);
ZEND_METHOD(Qor_DefaultIndex, isCustom);


/* The engine reads these entries in order until the empty one written by ZEND_FE_END, so that
   terminator has to stay last. The entries for kind and target end up with the argument info of
   name, because their arginfo names are macros for it: no arguments and a string return. */
static const zend_function_entry class_Qor_DefaultIndex_methods[] = {
	ZEND_ME(Qor_DefaultIndex, name, arginfo_class_Qor_DefaultIndex_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultIndex, kind, arginfo_class_Qor_DefaultIndex_kind, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultIndex, target, arginfo_class_Qor_DefaultIndex_target, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultIndex, option, arginfo_class_Qor_DefaultIndex_option, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultIndex, options, arginfo_class_Qor_DefaultIndex_options, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultIndex, className, arginfo_class_Qor_DefaultIndex_className, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultIndex, isCustom, arginfo_class_Qor_DefaultIndex_isCustom, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The interface entry passed in must already be registered when this runs, since it is linked to
   the new class below. The returned pointer is the live class. */
static zend_class_entry *register_class_Qor_DefaultIndex(zend_class_entry *class_entry_Qor_Index)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultIndex", class_Qor_DefaultIndex_methods);
	/* The engine copies the stack entry into its own allocation, so the flags and the interface
	   have to be applied to the returned pointer, not to ce. NULL means no parent class. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 1 is the number of interface entries that follow and has to match them. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Index);

	return class_entry;
}
