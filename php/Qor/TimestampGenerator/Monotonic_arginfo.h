/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 221f90554ef6101a00c690548f9dcddbdc64b19d */




static const zend_function_entry class_Qor_TimestampGenerator_Monotonic_methods[] = {
	ZEND_FE_END
};

/* The interface entry must already be registered when this is called. */
static zend_class_entry *register_class_Qor_TimestampGenerator_Monotonic(zend_class_entry *class_entry_Qor_TimestampGenerator)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\TimestampGenerator", "Monotonic", class_Qor_TimestampGenerator_Monotonic_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Final matters to php_driver_is_timestamp_gen, which compares class entries exactly and would
	   not recognise a subclass. The generator is a C pointer, so serialization is refused. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_TimestampGenerator);

	return class_entry;
}
