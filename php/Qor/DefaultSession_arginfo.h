/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 1b7bcb5bd634ed4667522aff7fee71389a208196 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_execute, 0, 1, Qor\\Rows, 0)
	ZEND_ARG_OBJ_INFO(0, statement, Qor\\Statement, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_executeAsync, 0, 1, Qor\\FutureRows, 0)
	ZEND_ARG_OBJ_INFO(0, statement, Qor\\Statement, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_executeGraph, 0, 1, Qor\\Graph\\ResultSet, 0)
	ZEND_ARG_TYPE_INFO(0, statement, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, options, IS_ARRAY, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_executeGraphAsync, 0, 1, Qor\\Graph\\FutureResultSet, 0)
	ZEND_ARG_TYPE_INFO(0, statement, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, options, IS_ARRAY, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_prepare, 0, 1, Qor\\PreparedStatement, 0)
	ZEND_ARG_TYPE_INFO(0, cql, IS_STRING, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_prepareAsync, 0, 1, Qor\\FuturePreparedStatement, 0)
	ZEND_ARG_TYPE_INFO(0, cql, IS_STRING, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultSession_close, 0, 0, IS_NULL, 1)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timeout, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_closeAsync, 0, 0, Qor\\Future, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultSession_schema, 0, 0, Qor\\DefaultSchema, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_DefaultSession, execute);
/* Each prototype names a C function such as zim_Qor_DefaultSession_execute, whose body must be
   defined under exactly that class and method name or the module fails to link. */
ZEND_METHOD(Qor_DefaultSession, executeAsync);
ZEND_METHOD(Qor_DefaultSession, executeGraph);
/* Takes the same parameters as executeGraph, a mixed statement and a nullable options array, but
   is declared to return a future instead of the result set. */
ZEND_METHOD(Qor_DefaultSession, executeGraphAsync);
ZEND_METHOD(Qor_DefaultSession, prepare);
ZEND_METHOD(Qor_DefaultSession, prepareAsync);
/* Declared with a null return type and an optional timeout. The "null" default in the argument
   info serves reflection, so the method body itself has to handle an omitted timeout. */
ZEND_METHOD(Qor_DefaultSession, close);
ZEND_METHOD(Qor_DefaultSession, closeAsync);
ZEND_METHOD(Qor_DefaultSession, schema);


/* Ties each PHP method name to its C function and its argument info. The engine walks the entries
   until the empty one from ZEND_FE_END, so that entry must stay last. */
static const zend_function_entry class_Qor_DefaultSession_methods[] = {
	ZEND_ME(Qor_DefaultSession, execute, arginfo_class_Qor_DefaultSession_execute, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, executeAsync, arginfo_class_Qor_DefaultSession_executeAsync, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, executeGraph, arginfo_class_Qor_DefaultSession_executeGraph, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, executeGraphAsync, arginfo_class_Qor_DefaultSession_executeGraphAsync, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, prepare, arginfo_class_Qor_DefaultSession_prepare, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, prepareAsync, arginfo_class_Qor_DefaultSession_prepareAsync, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, close, arginfo_class_Qor_DefaultSession_close, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, closeAsync, arginfo_class_Qor_DefaultSession_closeAsync, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSession, schema, arginfo_class_Qor_DefaultSession_schema, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Takes the interface's class entry as a parameter, so Qor\Session has to be registered before
   this runs. */
static zend_class_entry *register_class_Qor_DefaultSession(zend_class_entry *class_entry_Qor_Session)
{
	zend_class_entry ce, *class_entry;

	/* Joins the two literals at compile time into Qor\DefaultSession, 3 + 1 + 14 = 18 characters.
	   The length comes from sizeof, so both names must be string literals. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultSession", class_Qor_DefaultSession_methods);
	/* The engine copies ce into an entry of its own and returns that one; later changes must go
	   through class_entry, since ce is a local that ends with this call. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Scripts can't extend the class, add undeclared properties to its objects or serialize them.
	   The |= keeps the flags that registration has already set. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Session);

	return class_entry;
}
