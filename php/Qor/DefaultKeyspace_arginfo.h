/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 3c34a29288ebb2f64f7f968eaa2fe6391718273c */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultKeyspace_name, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultKeyspace_replicationClassName arginfo_class_Qor_DefaultKeyspace_name

#define arginfo_class_Qor_DefaultKeyspace_replicationOptions arginfo_class_Qor_DefaultKeyspace_name

#define arginfo_class_Qor_DefaultKeyspace_hasDurableWrites arginfo_class_Qor_DefaultKeyspace_name

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultKeyspace_table, 0, 1, Qor\\Table, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultKeyspace_tables, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultKeyspace_userType, 0, 1, Qor\\Type\\\125serType, 1)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultKeyspace_userTypes arginfo_class_Qor_DefaultKeyspace_tables

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultKeyspace_materializedView, 0, 1, Qor\\MaterializedView, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultKeyspace_materializedViews arginfo_class_Qor_DefaultKeyspace_tables

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultKeyspace_function, 0, 1, Qor\\Function, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, types, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultKeyspace_functions arginfo_class_Qor_DefaultKeyspace_tables

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultKeyspace_aggregate, 0, 1, Qor\\Aggregate, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, types, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultKeyspace_aggregates arginfo_class_Qor_DefaultKeyspace_tables


ZEND_METHOD(Qor_DefaultKeyspace, name);
/* This method, replicationOptions and hasDurableWrites share the argument info of name: no
   arguments and a mixed return. The mixed type matters because their value comes straight from a
   metadata field and may be null. */
ZEND_METHOD(Qor_DefaultKeyspace, replicationClassName);
ZEND_METHOD(Qor_DefaultKeyspace, replicationOptions);
ZEND_METHOD(Qor_DefaultKeyspace, hasDurableWrites);
/* Needs one string and is declared to return a Qor\Table or false, which matches the RETURN_FALSE
   on a failed lookup. */
ZEND_METHOD(Qor_DefaultKeyspace, table);
/* The array return declared here is reused by userTypes, materializedViews, functions and
   aggregates through macros, so a change to it reaches all five. */
ZEND_METHOD(Qor_DefaultKeyspace, tables);
/* Declared nullable rather than "or false", so the method has to report an unknown name with null. */
ZEND_METHOD(Qor_DefaultKeyspace, userType);
ZEND_METHOD(Qor_DefaultKeyspace, userTypes);
ZEND_METHOD(Qor_DefaultKeyspace, materializedView);
ZEND_METHOD(Qor_DefaultKeyspace, materializedViews);
/* One name is required, then any number of types. They are declared mixed because a type may be a
   string or a Qor\Type object; argument_types_text does the real check and throws for anything
   else. The info for aggregate has the same shape. */
ZEND_METHOD(Qor_DefaultKeyspace, function);
ZEND_METHOD(Qor_DefaultKeyspace, functions);
ZEND_METHOD(Qor_DefaultKeyspace, aggregate);
ZEND_METHOD(Qor_DefaultKeyspace, aggregates);


/* Links each PHP method name to its C++ handler and argument info. A handler that is declared
   above but left out here could not be called from PHP. The closing ZEND_FE_END is what stops the
   engine's walk over the table. */
static const zend_function_entry class_Qor_DefaultKeyspace_methods[] = {
	ZEND_ME(Qor_DefaultKeyspace, name, arginfo_class_Qor_DefaultKeyspace_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, replicationClassName, arginfo_class_Qor_DefaultKeyspace_replicationClassName, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, replicationOptions, arginfo_class_Qor_DefaultKeyspace_replicationOptions, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, hasDurableWrites, arginfo_class_Qor_DefaultKeyspace_hasDurableWrites, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, table, arginfo_class_Qor_DefaultKeyspace_table, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, tables, arginfo_class_Qor_DefaultKeyspace_tables, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, userType, arginfo_class_Qor_DefaultKeyspace_userType, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, userTypes, arginfo_class_Qor_DefaultKeyspace_userTypes, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, materializedView, arginfo_class_Qor_DefaultKeyspace_materializedView, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, materializedViews, arginfo_class_Qor_DefaultKeyspace_materializedViews, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, function, arginfo_class_Qor_DefaultKeyspace_function, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, functions, arginfo_class_Qor_DefaultKeyspace_functions, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, aggregate, arginfo_class_Qor_DefaultKeyspace_aggregate, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultKeyspace, aggregates, arginfo_class_Qor_DefaultKeyspace_aggregates, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Static, so it is reachable only from the source file that includes this header;
   php_driver_define_default_keyspace calls it and stores the result. The Qor\Keyspace interface
   must be registered by then. */
static zend_class_entry *register_class_Qor_DefaultKeyspace(zend_class_entry *class_entry_Qor_Keyspace)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultKeyspace", class_Qor_DefaultKeyspace_methods);
	/* The engine allocates the real entry and copies ce into it, so ce may go out of scope when
	   the function returns. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Scripts cannot extend the class, add properties to its objects or serialize them. The last
	   matters because the record holds raw pointers into a snapshot, which mean nothing in another
	   process. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* Linking the interface makes the engine check that its methods are present, so the method
	   table has to be attached before this call. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Keyspace);

	return class_entry;
}
