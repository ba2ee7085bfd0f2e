/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: cb00ffe005ac8cb04ae47a21bd76c3a2029d590e */




static const zend_function_entry class_Qor_RetryPolicy_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_RetryPolicy(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "RetryPolicy", class_Qor_RetryPolicy_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
