/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 5fffcde24038a7fb7d55f4fc37977ce0edbf57bc */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Inet___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, address, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Inet___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Inet_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Inet_address arginfo_class_Qor_Inet___toString


ZEND_METHOD(Qor_Inet, __construct);
/* Shares its argument info with address, and both give the same text. */
ZEND_METHOD(Qor_Inet, __toString);
ZEND_METHOD(Qor_Inet, type);
ZEND_METHOD(Qor_Inet, address);


static const zend_function_entry class_Qor_Inet_methods[] = {
	ZEND_ME(Qor_Inet, __construct, arginfo_class_Qor_Inet___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Inet, __toString, arginfo_class_Qor_Inet___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Inet, type, arginfo_class_Qor_Inet_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Inet, address, arginfo_class_Qor_Inet_address, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The Qor\Value interface has to be registered before this call, because its entry is used at
   once. */
static zend_class_entry *register_class_Qor_Inet(zend_class_entry *class_entry_Qor_Value)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Inet", class_Qor_Inet_methods);
	/* NULL means no parent class, as Qor\Value is an interface and is attached separately below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Scripts can neither extend the class nor add properties to it, and serialize() refuses its
	   objects. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The number is the count of interface entries that follow and must grow with them, since the
	   call reads a variable argument list. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Value);

	return class_entry;
}
