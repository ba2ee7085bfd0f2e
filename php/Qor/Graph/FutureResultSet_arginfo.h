/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: bb66bc0b983f9819572d191f09c77be08909955f */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_FutureResultSet_get, 0, 0, Qor\\Graph\\ResultSet, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timeout, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_FutureResultSet, get);


/* get is the only method in the table. Its timeout is optional and declared mixed, with null as
   the default. */
static const zend_function_entry class_Qor_Graph_FutureResultSet_methods[] = {
	ZEND_ME(Qor_Graph_FutureResultSet, get, arginfo_class_Qor_Graph_FutureResultSet_get, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The future interface must be registered before this call. */
static zend_class_entry *register_class_Qor_Graph_FutureResultSet(zend_class_entry *class_entry_Qor_Future)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "FutureResultSet", class_Qor_Graph_FutureResultSet_methods);
	/* No parent class: the link to the future type is the interface added below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Final, closed to undeclared properties and refused by serialize(), which suits an object
	   tied to a live driver handle. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Future);

	return class_entry;
}
