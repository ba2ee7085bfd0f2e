/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 85c5fe6eed923a2199dced18a8038b53639bfd1c */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Timeuuid___construct, 0, 0, 0)
	ZEND_ARG_TYPE_INFO(0, timestamp, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Timeuuid___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Timeuuid_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Timeuuid_uuid arginfo_class_Qor_Timeuuid___toString

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Timeuuid_version, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Timeuuid_time arginfo_class_Qor_Timeuuid_version

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Timeuuid_toDateTime, 0, 0, DateTime, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Timeuuid, __construct);
/* Declared here for the table below and defined in Timeuuid.cpp. */
ZEND_METHOD(Qor_Timeuuid, __toString);
ZEND_METHOD(Qor_Timeuuid, type);
/* Shares the argument info of __toString: no parameters, a string result. */
ZEND_METHOD(Qor_Timeuuid, uuid);
ZEND_METHOD(Qor_Timeuuid, version);
/* Shares the argument info of version: no parameters, an int result. */
ZEND_METHOD(Qor_Timeuuid, time);
ZEND_METHOD(Qor_Timeuuid, toDateTime);


/* The link between script-visible names and C functions; the closing ZEND_FE_END tells the engine
   where to stop. */
static const zend_function_entry class_Qor_Timeuuid_methods[] = {
	ZEND_ME(Qor_Timeuuid, __construct, arginfo_class_Qor_Timeuuid___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timeuuid, __toString, arginfo_class_Qor_Timeuuid___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timeuuid, type, arginfo_class_Qor_Timeuuid_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timeuuid, uuid, arginfo_class_Qor_Timeuuid_uuid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timeuuid, version, arginfo_class_Qor_Timeuuid_version, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timeuuid, time, arginfo_class_Qor_Timeuuid_time, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timeuuid, toDateTime, arginfo_class_Qor_Timeuuid_toDateTime, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Both interface entries must be registered before this call. The caller still has to set the
   create hook on the returned entry. */
static zend_class_entry *register_class_Qor_Timeuuid(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_UuidInterface)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Timeuuid", class_Qor_Timeuuid_methods);
	/* The engine copies the local ce, which ends with this function; class_entry is the lasting
	   one. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* The UUID sits in the C record, out of reach of property-based serialization, so serializing
	   is refused. Final keeps scripts from extending the class. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The count 2 must match the interface entries listed after it. */
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_UuidInterface);

	return class_entry;
}
