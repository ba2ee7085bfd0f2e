/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 29cfb737de568d095ef68a29ef86f0931203e9f6 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Date___construct, 0, 0, 0)
	ZEND_ARG_TYPE_INFO(0, seconds, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Date_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Date_seconds, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Date_toDateTime, 0, 0, DateTime, 0)
	ZEND_ARG_OBJ_INFO_WITH_DEFAULT_VALUE(0, time, Qor\\Time, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Date_fromDateTime, 0, 1, Qor\\Date, 1)
	ZEND_ARG_OBJ_INFO(0, datetime, DateTime, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Date___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Date, __construct);
/* These lines only declare the handlers. The bodies are defined with the same ZEND_METHOD class
   and method tokens, because the table below takes their addresses under those names. */
ZEND_METHOD(Qor_Date, type);
ZEND_METHOD(Qor_Date, seconds);
ZEND_METHOD(Qor_Date, toDateTime);
ZEND_METHOD(Qor_Date, fromDateTime);
ZEND_METHOD(Qor_Date, __toString);


/* Each row ties a PHP method name to its handler, its argument description and its flags. The
   engine reads rows until ZEND_FE_END, so a new method goes above that row. fromDateTime alone is
   static and so runs without a this-object. */
static const zend_function_entry class_Qor_Date_methods[] = {
	ZEND_ME(Qor_Date, __construct, arginfo_class_Qor_Date___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Date, type, arginfo_class_Qor_Date_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Date, seconds, arginfo_class_Qor_Date_seconds, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Date, toDateTime, arginfo_class_Qor_Date_toDateTime, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Date, fromDateTime, arginfo_class_Qor_Date_fromDateTime, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor_Date, __toString, arginfo_class_Qor_Date___toString, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Qor\Value must be registered before this runs, since its class entry is used here to link the
   interface. */
static zend_class_entry *register_class_Qor_Date(zend_class_entry *class_entry_Qor_Value)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Date", class_Qor_Date_methods);
	/* The local ce is just a template that the engine copies. Flags and interfaces therefore go on
	   the returned entry, which outlives this call. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* PHP code can't extend the class, add properties to its objects or serialize them. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Value);

	return class_entry;
}
