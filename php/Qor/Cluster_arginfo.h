/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: e2c59f8db890fcc4d87ff4182dadc73c99bfc34d */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_connect, 0, 0, Qor\\Session, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, keyspace, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Cluster_connectAsync, 0, 0, Qor\\Future, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, keyspace, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Cluster_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Cluster, connect, arginfo_class_Qor_Cluster_connect, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Cluster, connectAsync, arginfo_class_Qor_Cluster_connectAsync, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers Qor\Cluster as an interface. The table above marks both methods abstract and gives
   them no C++ body, so a concrete class that implements it has to supply both connect and
   connectAsync. */
static zend_class_entry *register_class_Qor_Cluster(void)
{
	zend_class_entry ce, *class_entry;

	/* ce is only a template on the stack. Registration copies it into permanent storage, so the
	   pointer it returns is the one to keep, not &ce. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Cluster", class_Qor_Cluster_methods);
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
