/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: cf5f0762437acfc0d970444041d443941ef9992c */




static const zend_function_entry class_Qor_TimestampGenerator_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_TimestampGenerator(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "TimestampGenerator", class_Qor_TimestampGenerator_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
