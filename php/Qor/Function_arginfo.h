/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 6ae366404f47d15f8bfdcfdc30d277b63fe8f410 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Function__name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Function__simpleName arginfo_class_Qor_Function__name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Function__arguments, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Function__returnType, 0, 0, Qor\\Type, 1)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Function__signature arginfo_class_Qor_Function__name

#define arginfo_class_Qor_Function__language arginfo_class_Qor_Function__name

#define arginfo_class_Qor_Function__body arginfo_class_Qor_Function__name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Function__isCalledOnNullInput, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Function__methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, name, arginfo_class_Qor_Function__name, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, simpleName, arginfo_class_Qor_Function__simpleName, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, arguments, arginfo_class_Qor_Function__arguments, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, returnType, arginfo_class_Qor_Function__returnType, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, signature, arginfo_class_Qor_Function__signature, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, language, arginfo_class_Qor_Function__language, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, body, arginfo_class_Qor_Function__body, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Function_, isCalledOnNullInput, arginfo_class_Qor_Function__isCalledOnNullInput, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers the interface under its stub name, Qor\Function_. php_driver_define_function builds
   its own entry from the same method table to get the name Qor\Function, so a method added to the
   table shows up there as well. */
static zend_class_entry *register_class_Qor_Function_(void)
{
	/* A stack template is enough, because registration copies it and returns the lasting entry. */
	zend_class_entry ce, *class_entry;

	/* The table holds abstract entries only, with no C function behind them, so no ZEND_METHOD
	   definitions are needed; the implementing classes supply the bodies. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Function_", class_Qor_Function__methods);
	/* Unlike the class registration call, this one marks the entry as an interface, so that
	   classes can implement it and it cannot be instantiated. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
