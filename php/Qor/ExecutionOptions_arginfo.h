/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: f1bd251af6d4553bd1d791a2b7273104a78f7dae */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_ExecutionOptions___construct, 0, 0, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, options, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_ExecutionOptions___get, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_ExecutionOptions, __construct);
/* The class and method names given here form the C function's name, so the prototype, the table
   entry and the definition must agree. */
ZEND_METHOD(Qor_ExecutionOptions, __get);


/* The engine reads entries until the empty one that ZEND_FE_END adds, so new methods go above it. */
static const zend_function_entry class_Qor_ExecutionOptions_methods[] = {
	ZEND_ME(Qor_ExecutionOptions, __construct, arginfo_class_Qor_ExecutionOptions___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_ExecutionOptions, __get, arginfo_class_Qor_ExecutionOptions___get, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Creates the class entry but sets no create_object; the caller adds that through the returned
   pointer. */
static zend_class_entry *register_class_Qor_ExecutionOptions(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "ExecutionOptions", class_Qor_ExecutionOptions_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* No subclasses, no undeclared properties and no serialize(); the flags are or-ed in to keep
	   those that registration has set. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
