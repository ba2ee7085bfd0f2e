/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: a489e3819d2d9b8b9060c2b4f10cb9e9a13aed1e */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Timestamp___construct, 0, 0, 0)
	ZEND_ARG_TYPE_INFO(0, seconds, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, microseconds, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Timestamp_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Timestamp_time, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_class_Qor_Timestamp_microtime, 0, 0, MAY_BE_STRING|MAY_BE_DOUBLE)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, get_as_float, _IS_BOOL, 0, "false")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Timestamp_toDateTime, 0, 0, DateTime, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Timestamp___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Timestamp, __construct);
/* These declarations let the table below take the addresses of functions that Timestamp.cpp
   defines. */
ZEND_METHOD(Qor_Timestamp, type);
ZEND_METHOD(Qor_Timestamp, time);
ZEND_METHOD(Qor_Timestamp, microtime);
ZEND_METHOD(Qor_Timestamp, toDateTime);
ZEND_METHOD(Qor_Timestamp, __toString);


/* Pairs each method with its argument info. ZEND_FE_END must stay last, since the engine reads
   entries until it meets that mark. */
static const zend_function_entry class_Qor_Timestamp_methods[] = {
	ZEND_ME(Qor_Timestamp, __construct, arginfo_class_Qor_Timestamp___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timestamp, type, arginfo_class_Qor_Timestamp_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timestamp, time, arginfo_class_Qor_Timestamp_time, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timestamp, microtime, arginfo_class_Qor_Timestamp_microtime, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timestamp, toDateTime, arginfo_class_Qor_Timestamp_toDateTime, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Timestamp, __toString, arginfo_class_Qor_Timestamp___toString, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Needs the registered Qor\Value interface and returns the entry on which the caller then sets the
   create hook. */
static zend_class_entry *register_class_Qor_Timestamp(zend_class_entry *class_entry_Qor_Value)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Timestamp", class_Qor_Timestamp_methods);
	/* Registration copies the local ce, so later changes must go to the returned class_entry. NULL
	   means no parent class. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* The milliseconds live in the C record and not in declared properties, so serialize() is
	   refused instead of losing them; scripts cannot add properties or extend the class. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 1 is the number of interface entries that follow and must match the argument list. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Value);

	return class_entry;
}
