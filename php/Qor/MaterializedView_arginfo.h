/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: a4389bdc066e123ec82faff975ba441f2a6ac0d2 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_MaterializedView_baseTable, 0, 0, Qor\\Table, 1)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_MaterializedView_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_MaterializedView, baseTable, arginfo_class_Qor_MaterializedView_baseTable, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Needs the entry of Qor\Table registered beforehand, as it is linked in as an interface. */
static zend_class_entry *register_class_Qor_MaterializedView(zend_class_entry *class_entry_Qor_Table)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "MaterializedView", class_Qor_MaterializedView_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Abstract, so new on this class throws; a concrete subclass has to supply baseTable. */
	class_entry->ce_flags |= ZEND_ACC_ABSTRACT;
	/* The 1 is the number of interface entries that follow. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Table);

	return class_entry;
}
