/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 97d17cf5ed70d78bc2fc4bb97e284b1c96c3d00f */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Blob___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, bytes, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Blob___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Blob_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Blob_bytes arginfo_class_Qor_Blob___toString

#define arginfo_class_Qor_Blob_toBinaryString arginfo_class_Qor_Blob___toString


ZEND_METHOD(Qor_Blob, __construct);
ZEND_METHOD(Qor_Blob, __toString);
ZEND_METHOD(Qor_Blob, type);
ZEND_METHOD(Qor_Blob, bytes);
ZEND_METHOD(Qor_Blob, toBinaryString);


/* Scripts can call exactly what is listed here. ZEND_FE_END stops the engine's walk over the table
   and must remain the last entry. */
static const zend_function_entry class_Qor_Blob_methods[] = {
	ZEND_ME(Qor_Blob, __construct, arginfo_class_Qor_Blob___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Blob, __toString, arginfo_class_Qor_Blob___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Blob, type, arginfo_class_Qor_Blob_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Blob, bytes, arginfo_class_Qor_Blob_bytes, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Blob, toBinaryString, arginfo_class_Qor_Blob_toBinaryString, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Needs the Qor\Value interface entry to be registered already, and returns the permanent class
   entry, on which the caller still has to set create_object. */
static zend_class_entry *register_class_Qor_Blob(zend_class_entry *class_entry_Qor_Value)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Blob", class_Qor_Blob_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* No subclass can be declared, undeclared properties cannot be added, and serialize() throws
	   for these objects. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 1 is the count of interface entries that follow in the variadic call. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Value);

	return class_entry;
}
