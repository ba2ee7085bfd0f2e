/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 5d5c4d96f015b00a9621e9bbfbfb2b75dac78342 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultSchema_keyspace, 0, 1, Qor\\Keyspace, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultSchema_keyspaces, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultSchema_version, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_DefaultSchema, keyspace);
/* Takes no arguments and is declared to return an array; on a failed listing the pending exception
   stands in for a result. */
ZEND_METHOD(Qor_DefaultSchema, keyspaces);
ZEND_METHOD(Qor_DefaultSchema, version);


/* Holds all the methods PHP can call on the class, ended by the empty entry from ZEND_FE_END. */
static const zend_function_entry class_Qor_DefaultSchema_methods[] = {
	ZEND_ME(Qor_DefaultSchema, keyspace, arginfo_class_Qor_DefaultSchema_keyspace, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSchema, keyspaces, arginfo_class_Qor_DefaultSchema_keyspaces, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultSchema, version, arginfo_class_Qor_DefaultSchema_version, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Called once from php_driver_define_default_schema, with the Qor\Schema interface already
   registered. */
static zend_class_entry *register_class_Qor_DefaultSchema(zend_class_entry *class_entry_Qor_Schema)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultSchema", class_Qor_DefaultSchema_methods);
	/* Returns the engine's own copy of the entry, which is why the following lines change
	   class_entry and not ce. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Schema);

	return class_entry;
}
