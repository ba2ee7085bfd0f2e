/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 94e7748ba3ae038a94397efac34c97148874bade */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_RetryPolicy_Logging___construct, 0, 0, 1)
	ZEND_ARG_OBJ_INFO(0, childPolicy, Qor\\RetryPolicy, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_RetryPolicy_Logging, __construct);


/* The constructor is the one method listed, because the interface declares none that the class
   would have to implement. */
static const zend_function_entry class_Qor_RetryPolicy_Logging_methods[] = {
	ZEND_ME(Qor_RetryPolicy_Logging, __construct, arginfo_class_Qor_RetryPolicy_Logging___construct, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_RetryPolicy_Logging(zend_class_entry *class_entry_Qor_RetryPolicy)
{
	zend_class_entry ce, *class_entry;

	/* Namespace and name join to Qor\RetryPolicy\Logging, so the interface's full name also serves
	   as the namespace of its implementation. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\RetryPolicy", "Logging", class_Qor_RetryPolicy_Logging_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The interface entry must be registered before this call. */
	zend_class_implements(class_entry, 1, class_entry_Qor_RetryPolicy);

	return class_entry;
}
