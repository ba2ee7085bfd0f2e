/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: d40f0044ca8cfb74cee4284f603cc7499a2ce18f */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Uuid___construct, 0, 0, 0)
	ZEND_ARG_TYPE_INFO(0, uuid, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Uuid___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Uuid_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Uuid_uuid arginfo_class_Qor_Uuid___toString

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Uuid_version, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Uuid, __construct);
/* Has the same signature as uuid(), so both share one arginfo. */
ZEND_METHOD(Qor_Uuid, __toString);
ZEND_METHOD(Qor_Uuid, type);
ZEND_METHOD(Qor_Uuid, uuid);
ZEND_METHOD(Qor_Uuid, version);


/* The engine reads entries until ZEND_FE_END; a method added after it would not exist for PHP. */
static const zend_function_entry class_Qor_Uuid_methods[] = {
	ZEND_ME(Qor_Uuid, __construct, arginfo_class_Qor_Uuid___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Uuid, __toString, arginfo_class_Qor_Uuid___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Uuid, type, arginfo_class_Qor_Uuid_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Uuid, uuid, arginfo_class_Qor_Uuid_uuid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Uuid, version, arginfo_class_Qor_Uuid_version, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Both interface entries must already be registered when they are passed in. */
static zend_class_entry *register_class_Qor_Uuid(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_UuidInterface)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Uuid", class_Qor_Uuid_methods);
	/* The NULL parent means the class extends nothing; its contracts come from the interfaces
	   below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* OR-ing keeps the flags that registration set. Final also means that create_object never has
	   to serve a subclass. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 2 must equal the number of entries that follow, as a variadic call can't check it. */
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_UuidInterface);

	return class_entry;
}
