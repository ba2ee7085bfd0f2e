/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: ab450aeee5f854f277ee9413e141b999158fd847 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Index_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Index_kind arginfo_class_Qor_Index_name

#define arginfo_class_Qor_Index_target arginfo_class_Qor_Index_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_class_Qor_Index_option, 0, 1, MAY_BE_STRING|MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Index_options, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_class_Qor_Index_className, 0, 0, MAY_BE_STRING|MAY_BE_FALSE)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Index_isCustom, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Index_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Index, name, arginfo_class_Qor_Index_name, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Index, kind, arginfo_class_Qor_Index_kind, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Index, target, arginfo_class_Qor_Index_target, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Index, option, arginfo_class_Qor_Index_option, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Index, options, arginfo_class_Qor_Index_options, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Index, className, arginfo_class_Qor_Index_className, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Index, isCustom, arginfo_class_Qor_Index_isCustom, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers a pure contract: the method table marks its entries public and abstract, so no C++
   body stands behind them here and an implementing class must supply all of them. option takes one
   required string and answers a string or false, and className likewise has false for the case
   without a name. */
static zend_class_entry *register_class_Qor_Index(void)
{
	/* ce is a stack template for the call below. The engine copies it into an entry of its own, so
	   only class_entry may outlive this function. */
	zend_class_entry ce, *class_entry;

	/* Joins the two parts with a backslash, so scripts see Qor\Index. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Index", class_Qor_Index_methods);
	/* Registering it as an interface is what stops scripts from instantiating it. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
