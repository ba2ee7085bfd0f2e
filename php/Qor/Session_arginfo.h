/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 952e1abadf3b7cb2d820b8b34186545285f156f2 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_execute, 0, 1, Qor\\Rows, 0)
	ZEND_ARG_OBJ_INFO(0, statement, Qor\\Statement, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_executeAsync, 0, 1, Qor\\FutureRows, 0)
	ZEND_ARG_OBJ_INFO(0, statement, Qor\\Statement, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_executeGraph, 0, 1, Qor\\Graph\\ResultSet, 0)
	ZEND_ARG_TYPE_INFO(0, statement, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, options, IS_ARRAY, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_executeGraphAsync, 0, 1, Qor\\Graph\\FutureResultSet, 0)
	ZEND_ARG_TYPE_INFO(0, statement, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, options, IS_ARRAY, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_prepare, 0, 1, Qor\\PreparedStatement, 0)
	ZEND_ARG_TYPE_INFO(0, cql, IS_STRING, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_prepareAsync, 0, 1, Qor\\FuturePreparedStatement, 0)
	ZEND_ARG_TYPE_INFO(0, cql, IS_STRING, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, options, Qor\\ExecutionOptions, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Session_close, 0, 0, IS_NULL, 1)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timeout, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_closeAsync, 0, 0, Qor\\Future, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Session_schema, 0, 0, Qor\\DefaultSchema, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Session_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, execute, arginfo_class_Qor_Session_execute, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, executeAsync, arginfo_class_Qor_Session_executeAsync, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, executeGraph, arginfo_class_Qor_Session_executeGraph, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, executeGraphAsync, arginfo_class_Qor_Session_executeGraphAsync, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, prepare, arginfo_class_Qor_Session_prepare, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, prepareAsync, arginfo_class_Qor_Session_prepareAsync, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, close, arginfo_class_Qor_Session_close, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, closeAsync, arginfo_class_Qor_Session_closeAsync, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Session, schema, arginfo_class_Qor_Session_schema, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers the contract that a session class has to meet. Its methods come mostly in pairs:
   execute, executeGraph, prepare and close each have an Async twin that is declared to return a
   future. The twins of the first three take the same parameters, while closeAsync drops the
   timeout that close accepts. A changed arginfo above changes what each implementing class must
   declare, so the two have to be edited together. */
static zend_class_entry *register_class_Qor_Session(void)
{
	/* Only the template lives on the stack; the engine copies it, so later changes must go through
	   class_entry. */
	zend_class_entry ce, *class_entry;

	/* The table holds abstract entries without C handlers, so nothing can be called until a class
	   implements them. The types in their arginfo, such as Qor\Rows or Qor\Statement, are given by
	   name, so those classes need not be registered before this interface. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Session", class_Qor_Session_methods);
	/* Takes no parent and yields an entry flagged as an interface, which cannot be instantiated. */
	class_entry = zend_register_internal_interface(&ce);

	/* The entry belongs to the engine; the caller stores the pointer for use when implementing
	   classes are registered. */
	return class_entry;
}
