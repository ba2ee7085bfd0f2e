/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 5ceec4ec838a13bef4ee306e47fd9fb04b155965 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_Schema_keyspace, 0, 1, Qor\\Keyspace, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Schema_keyspaces, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Schema_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Schema, keyspace, arginfo_class_Qor_Schema_keyspace, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Schema, keyspaces, arginfo_class_Qor_Schema_keyspaces, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers an interface whose two methods have no body. An implementing class has to accept a
   string name in keyspace and return a Qor\Keyspace or false, and return an array from keyspaces. */
static zend_class_entry *register_class_Qor_Schema(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Schema", class_Qor_Schema_methods);
	/* The interface variant sets the interface flag, so there is no create_object or handler table
	   to install. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
