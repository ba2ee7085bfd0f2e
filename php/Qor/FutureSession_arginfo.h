/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: baa1a066c55258400949bea0a3ae418636ce4dff */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_FutureSession_get, 0, 0, Qor\\Session, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timeout, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_FutureSession, get);


static const zend_function_entry class_Qor_FutureSession_methods[] = {
	ZEND_ME(Qor_FutureSession, get, arginfo_class_Qor_FutureSession_get, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_FutureSession(zend_class_entry *class_entry_Qor_Future)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "FutureSession", class_Qor_FutureSession_methods);
	/* Qor\Future is an interface, so the parent is NULL and the interface is attached by
	   zend_class_implements below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* The object's state is native pointers that mean nothing outside this process, so serializing
	   is refused; undeclared properties and subclasses are refused too. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Future);

	return class_entry;
}
