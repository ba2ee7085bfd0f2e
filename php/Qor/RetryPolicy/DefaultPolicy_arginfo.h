/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: abfb9bcc6d2d7ae3cec722a42228411ca4472e36 */




static const zend_function_entry class_Qor_RetryPolicy_DefaultPolicy_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_RetryPolicy_DefaultPolicy(zend_class_entry *class_entry_Qor_RetryPolicy)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\RetryPolicy", "DefaultPolicy", class_Qor_RetryPolicy_DefaultPolicy_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_RetryPolicy);

	return class_entry;
}
