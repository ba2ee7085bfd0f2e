/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: ad5d6ab55bbae3417293870cf3f7dc79113bdd21 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Future_get, 0, 0, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timeout, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Future_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Future, get, arginfo_class_Qor_Future_get, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers Qor\Future as an interface with one abstract method, get. Concrete futures pass the
   returned entry to zend_class_implements, so this has to run before their own registration. */
static zend_class_entry *register_class_Qor_Future(void)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Future", class_Qor_Future_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
