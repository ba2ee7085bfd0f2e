/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: f948f772d0b0f323a461fc86cf7ebc3e6fa958ee */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Options_Builder_build, 0, 0, Qor\\Graph\\Options, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Options_Builder_withGraphLanguage, 0, 1, Qor\\Graph\\Options\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, language, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Options_Builder_withGraphSource, 0, 1, Qor\\Graph\\Options\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, source, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Options_Builder_withGraphName, 0, 1, Qor\\Graph\\Options\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Options_Builder_withReadConsistency, 0, 1, Qor\\Graph\\Options\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, consistency, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Options_Builder_withWriteConsistency arginfo_class_Qor_Graph_Options_Builder_withReadConsistency

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Options_Builder_withRequestTimeout, 0, 1, Qor\\Graph\\Options\\Builder, 0)
	ZEND_ARG_TYPE_INFO(0, request_timeout, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_Options_Builder, build);
/* The three text setters each require one string, converted or refused by PHP's usual rules before
   it is stored. */
ZEND_METHOD(Qor_Graph_Options_Builder, withGraphLanguage);
ZEND_METHOD(Qor_Graph_Options_Builder, withGraphSource);
ZEND_METHOD(Qor_Graph_Options_Builder, withGraphName);
/* The parameter is declared mixed, so the signature refuses no type. The check is made in the
   method body. */
ZEND_METHOD(Qor_Graph_Options_Builder, withReadConsistency);
/* Reuses the read setter's argument info, so both have the same parameter name, consistency, for
   named arguments. */
ZEND_METHOD(Qor_Graph_Options_Builder, withWriteConsistency);
/* Named arguments must use request_timeout, the name in the argument info. The C++ variable's name
   plays no part. */
ZEND_METHOD(Qor_Graph_Options_Builder, withRequestTimeout);


/* Has no constructor entry, so a script can create a builder with new and no arguments. Each
   setter is declared to return the builder class, and build to return the options class. */
static const zend_function_entry class_Qor_Graph_Options_Builder_methods[] = {
	ZEND_ME(Qor_Graph_Options_Builder, build, arginfo_class_Qor_Graph_Options_Builder_build, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Options_Builder, withGraphLanguage, arginfo_class_Qor_Graph_Options_Builder_withGraphLanguage, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Options_Builder, withGraphSource, arginfo_class_Qor_Graph_Options_Builder_withGraphSource, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Options_Builder, withGraphName, arginfo_class_Qor_Graph_Options_Builder_withGraphName, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Options_Builder, withReadConsistency, arginfo_class_Qor_Graph_Options_Builder_withReadConsistency, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Options_Builder, withWriteConsistency, arginfo_class_Qor_Graph_Options_Builder_withWriteConsistency, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Options_Builder, withRequestTimeout, arginfo_class_Qor_Graph_Options_Builder_withRequestTimeout, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Needs no other entry, as the class has neither parent nor interface. */
static zend_class_entry *register_class_Qor_Graph_Options_Builder(void)
{
	zend_class_entry ce, *class_entry;

	/* The namespace part is Qor\Graph\Options, which is also the full name of a class. PHP keeps
	   the two apart, so the names don't clash. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph\\Options", "Builder", class_Qor_Graph_Options_Builder_methods);
	/* The engine copies what it needs from ce and returns the lasting entry; the local template
	   ends with this function. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* No undeclared properties means that a misspelt setting written as a property throws instead
	   of being ignored. A builder can't be extended or serialized either. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
