/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: cfba4488cdeaa521e4655739a452d0311d1ad5e7 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Column_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Column_type, 0, 0, Qor\\Type, 1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Column_isReversed, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Column_isStatic arginfo_class_Qor_Column_isReversed

#define arginfo_class_Qor_Column_isFrozen arginfo_class_Qor_Column_isReversed

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Column_indexName, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Column_indexOptions arginfo_class_Qor_Column_indexName




static const zend_function_entry class_Qor_Column_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Column, name, arginfo_class_Qor_Column_name, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Column, type, arginfo_class_Qor_Column_type, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Column, isReversed, arginfo_class_Qor_Column_isReversed, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Column, isStatic, arginfo_class_Qor_Column_isStatic, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Column, isFrozen, arginfo_class_Qor_Column_isFrozen, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Column, indexName, arginfo_class_Qor_Column_indexName, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Column, indexOptions, arginfo_class_Qor_Column_indexOptions, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers Qor\Column as an interface with seven public abstract methods, so a concrete
   implementing class has to define all of them. type() may return null, while name() may not.
   isStatic and isFrozen reuse the argument info of isReversed, and indexOptions that of indexName,
   so editing one of these signatures changes its partners too. */
static zend_class_entry *register_class_Qor_Column(void)
{
	zend_class_entry ce, *class_entry;

	/* Joins namespace and name to Qor\Column and points the template at the method table. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Column", class_Qor_Column_methods);
	/* Returns the permanent copy of the template and marks it as an interface, so PHP code can
	   implement it but not instantiate it. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
