/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: a98958c10d28c196cab5f4bbee2f4a7e4ef7a650 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Keyspace_name, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Keyspace_replicationClassName arginfo_class_Qor_Keyspace_name

#define arginfo_class_Qor_Keyspace_replicationOptions arginfo_class_Qor_Keyspace_name

#define arginfo_class_Qor_Keyspace_hasDurableWrites arginfo_class_Qor_Keyspace_name

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_Keyspace_table, 0, 1, Qor\\Table, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Keyspace_tables, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Keyspace_userType, 0, 1, Qor\\Type\\\125serType, 1)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Keyspace_userTypes arginfo_class_Qor_Keyspace_tables

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_Keyspace_materializedView, 0, 1, Qor\\MaterializedView, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Keyspace_materializedViews arginfo_class_Qor_Keyspace_tables

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_Keyspace_function, 0, 1, Qor\\Function, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, types, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Keyspace_functions arginfo_class_Qor_Keyspace_tables

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_Keyspace_aggregate, 0, 1, Qor\\Aggregate, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, types, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Keyspace_aggregates arginfo_class_Qor_Keyspace_tables




static const zend_function_entry class_Qor_Keyspace_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, name, arginfo_class_Qor_Keyspace_name, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, replicationClassName, arginfo_class_Qor_Keyspace_replicationClassName, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, replicationOptions, arginfo_class_Qor_Keyspace_replicationOptions, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, hasDurableWrites, arginfo_class_Qor_Keyspace_hasDurableWrites, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, table, arginfo_class_Qor_Keyspace_table, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, tables, arginfo_class_Qor_Keyspace_tables, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, userType, arginfo_class_Qor_Keyspace_userType, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, userTypes, arginfo_class_Qor_Keyspace_userTypes, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, materializedView, arginfo_class_Qor_Keyspace_materializedView, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, materializedViews, arginfo_class_Qor_Keyspace_materializedViews, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, function, arginfo_class_Qor_Keyspace_function, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, functions, arginfo_class_Qor_Keyspace_functions, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, aggregate, arginfo_class_Qor_Keyspace_aggregate, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Keyspace, aggregates, arginfo_class_Qor_Keyspace_aggregates, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers the interface that a keyspace object has to satisfy. The single lookups differ in how
   they report a miss: table, materializedView, function and aggregate are declared to return an
   object or false, but userType an object or null. Their plural forms are declared to return
   arrays. An implementation with an incompatible signature is refused by the engine when its class
   is linked, so a change to the argument info has to be matched in the implementing classes. */
static zend_class_entry *register_class_Qor_Keyspace(void)
{
	/* ce only carries the name and the method table into the registration. It dies with this call,
	   so a pointer to it must not be kept. */
	zend_class_entry ce, *class_entry;

	/* The table passed here ends with ZEND_FE_END, the mark at which the engine stops reading
	   entries. function and aggregate take a name and then any number of types, since overloads
	   can share a name and differ only in their arguments. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Keyspace", class_Qor_Keyspace_methods);
	/* An interface has no create_object handler to set and no instances of its own, so this call
	   completes the registration and the caller only has to store the result. */
	class_entry = zend_register_internal_interface(&ce);

	/* The entry belongs to the engine, and the caller borrows it. */
	return class_entry;
}
