/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 5426e1a2db956c27d4ec1301bc4c9a590623c627 */




static const zend_function_entry class_Qor_TimestampGenerator_ServerSide_methods[] = {
	ZEND_FE_END
};

/* Takes the interface's entry, which must not be null by then. */
static zend_class_entry *register_class_Qor_TimestampGenerator_ServerSide(zend_class_entry *class_entry_Qor_TimestampGenerator)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\TimestampGenerator", "ServerSide", class_Qor_TimestampGenerator_ServerSide_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* A subclass would fail the exact class test in php_driver_is_timestamp_gen, hence final.
	   Serialization is refused because a generator pointer means nothing outside this process. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_TimestampGenerator);

	return class_entry;
}
