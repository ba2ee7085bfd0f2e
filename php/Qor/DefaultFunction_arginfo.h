/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: b5bb4d7ba564ecd365b2bc94d45eff9d03c3a14a */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultFunction_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultFunction_simpleName arginfo_class_Qor_DefaultFunction_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultFunction_arguments, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultFunction_returnType, 0, 0, Qor\\Type, 1)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultFunction_signature arginfo_class_Qor_DefaultFunction_name

#define arginfo_class_Qor_DefaultFunction_language arginfo_class_Qor_DefaultFunction_name

#define arginfo_class_Qor_DefaultFunction_body arginfo_class_Qor_DefaultFunction_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultFunction_isCalledOnNullInput, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_DefaultFunction, name);
ZEND_METHOD(Qor_DefaultFunction, simpleName);
/* Declared to return an array and never null; a function without arguments gives an empty one. */
ZEND_METHOD(Qor_DefaultFunction, arguments);
/* The only nullable return in this class, used when the driver reports no return type. */
ZEND_METHOD(Qor_DefaultFunction, returnType);
ZEND_METHOD(Qor_DefaultFunction, signature);
ZEND_METHOD(Qor_DefaultFunction, language);
ZEND_METHOD(Qor_DefaultFunction, body);
/* Has its own bool arginfo, shared with no other method. */
ZEND_METHOD(Qor_DefaultFunction, isCalledOnNullInput);


/* One string arginfo serves name, simpleName, signature, language and body, so changing it changes
   all five. The engine stops reading at ZEND_FE_END, and rows placed after it would be ignored. */
static const zend_function_entry class_Qor_DefaultFunction_methods[] = {
	ZEND_ME(Qor_DefaultFunction, name, arginfo_class_Qor_DefaultFunction_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultFunction, simpleName, arginfo_class_Qor_DefaultFunction_simpleName, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultFunction, arguments, arginfo_class_Qor_DefaultFunction_arguments, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultFunction, returnType, arginfo_class_Qor_DefaultFunction_returnType, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultFunction, signature, arginfo_class_Qor_DefaultFunction_signature, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultFunction, language, arginfo_class_Qor_DefaultFunction_language, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultFunction, body, arginfo_class_Qor_DefaultFunction_body, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultFunction, isCalledOnNullInput, arginfo_class_Qor_DefaultFunction_isCalledOnNullInput, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Expects the registered entry of Qor\Function and returns the new class entry, which the caller
   stores in its global. */
static zend_class_entry *register_class_Qor_DefaultFunction(zend_class_entry *class_entry_Qor_Function)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultFunction", class_Qor_DefaultFunction_methods);
	/* NULL gives the class no parent; its contract comes from the interface linked below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* These bits are added to those set by registration, so the class is final, takes no
	   undeclared properties and cannot be serialized. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* Done after registration, because the interface's methods are checked against the methods
	   already in the class. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Function);

	return class_entry;
}
