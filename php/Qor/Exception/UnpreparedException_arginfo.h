/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 688b9bc8d1dea440c260f83b25b289a7ad392b2d */




static const zend_function_entry class_Qor_Exception_UnpreparedException_methods[] = {
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Exception_UnpreparedException(zend_class_entry *class_entry_Qor_Exception_ValidationException)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Exception", "UnpreparedException", class_Qor_Exception_UnpreparedException_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Exception_ValidationException);

	return class_entry;
}
