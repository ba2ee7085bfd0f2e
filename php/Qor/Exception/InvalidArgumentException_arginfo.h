/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 4c9bad9e7370316df95938f5325f22c95fb06d1e */




static const zend_function_entry class_Qor_Exception_InvalidArgumentException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_InvalidArgumentException(zend_class_entry *class_entry_InvalidArgumentException, zend_class_entry *class_entry_Qor_Exception)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "InvalidArgumentException", class_Qor_Exception_InvalidArgumentException_methods);
	/* The engine makes its own lasting entry from ce, so the returned pointer outlives this local. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_InvalidArgumentException);
	/* The parent is PHP's own class and lacks the interface, so it is added here; subclasses would
	   inherit it. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Exception);

	return class_entry;
}
