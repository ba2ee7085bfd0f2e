/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 5b57d17bfb3426b83eb1650cce7a7c7a1409fc9e */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_SimpleStatement___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, query, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_SimpleStatement, __construct);


/* The constructor is public here, so scripts create statements with new. */
static const zend_function_entry class_Qor_Graph_SimpleStatement_methods[] = {
	ZEND_ME(Qor_Graph_SimpleStatement, __construct, arginfo_class_Qor_Graph_SimpleStatement___construct, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Receives the Statement interface's entry, so php_driver_define_graph_statement must have run
   first. */
static zend_class_entry *register_class_Qor_Graph_SimpleStatement(zend_class_entry *class_entry_Qor_Graph_Statement)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "SimpleStatement", class_Qor_Graph_SimpleStatement_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 1 counts the interfaces that follow; Statement is attached here as an interface, not as
	   a parent class. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Graph_Statement);

	return class_entry;
}
