/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 8f28f8a5d251e91815f86d5dc307c7f7c8321ae9 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultCluster_connect, 0, 0, Qor\\Session, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, keyspace, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timeout, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultCluster_connectAsync, 0, 0, Qor\\Future, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, keyspace, IS_STRING, 1, "null")
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_DefaultCluster, connect);
/* The method parses "|S!" itself, which must agree with the optional nullable keyspace declared
   above. */
ZEND_METHOD(Qor_DefaultCluster, connectAsync);


/* Read by the engine up to ZEND_FE_END, so new rows go before that mark. */
static const zend_function_entry class_Qor_DefaultCluster_methods[] = {
	ZEND_ME(Qor_DefaultCluster, connect, arginfo_class_Qor_DefaultCluster_connect, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultCluster, connectAsync, arginfo_class_Qor_DefaultCluster_connectAsync, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Needs the entry of Qor\Cluster to be registered already. The caller sets create_object on the
   returned entry. */
static zend_class_entry *register_class_Qor_DefaultCluster(zend_class_entry *class_entry_Qor_Cluster)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultCluster", class_Qor_DefaultCluster_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* None of these flags forbids new Qor\DefaultCluster, which is why the methods test for a
	   missing cluster before they use it. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Cluster);

	return class_entry;
}
