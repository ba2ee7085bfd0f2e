/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 4ae740fa5aab1971d80f56251a21cda2f080455a */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UuidInterface_uuid, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_UuidInterface_version, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_UuidInterface_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_UuidInterface, uuid, arginfo_class_Qor_UuidInterface_uuid, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_UuidInterface, version, arginfo_class_Qor_UuidInterface_version, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Being static in a header, this is compiled into each source that includes it; a second call
   would try to register the same name again. */
static zend_class_entry *register_class_Qor_UuidInterface(void)
{
	zend_class_entry ce, *class_entry;

	/* Joins both parts to the full name Qor\UuidInterface. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "UuidInterface", class_Qor_UuidInterface_methods);
	/* The engine copies the stack entry, so only the returned pointer stays valid after this
	   function. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
