/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 4eff8292779cd4cb7176d685935ea63737df06be */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Time___construct, 0, 0, 0)
	ZEND_ARG_TYPE_INFO(0, nanoseconds, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Time_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Time_seconds, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Time_fromDateTime, 0, 1, Qor\\Time, 1)
	ZEND_ARG_OBJ_INFO(0, datetime, DateTime, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Time___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Time, __construct);
ZEND_METHOD(Qor_Time, type);
ZEND_METHOD(Qor_Time, seconds);
ZEND_METHOD(Qor_Time, fromDateTime);
ZEND_METHOD(Qor_Time, __toString);


static const zend_function_entry class_Qor_Time_methods[] = {
	ZEND_ME(Qor_Time, __construct, arginfo_class_Qor_Time___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Time, type, arginfo_class_Qor_Time_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Time, seconds, arginfo_class_Qor_Time_seconds, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Time, fromDateTime, arginfo_class_Qor_Time_fromDateTime, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor_Time, __toString, arginfo_class_Qor_Time___toString, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Time(zend_class_entry *class_entry_Qor_Value)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Time", class_Qor_Time_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Value);

	return class_entry;
}
