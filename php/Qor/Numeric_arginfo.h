/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 8c783e940ccd8e4cf39fe5951cb853b5f4a52600 */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Numeric_add, 0, 1, Qor\\\116umeric, 0)
	ZEND_ARG_TYPE_INFO(0, num, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Numeric_sub arginfo_class_Qor_Numeric_add

#define arginfo_class_Qor_Numeric_mul arginfo_class_Qor_Numeric_add

#define arginfo_class_Qor_Numeric_div arginfo_class_Qor_Numeric_add

#define arginfo_class_Qor_Numeric_mod arginfo_class_Qor_Numeric_add

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Numeric_abs, 0, 0, Qor\\\116umeric, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Numeric_neg arginfo_class_Qor_Numeric_abs

#define arginfo_class_Qor_Numeric_sqrt arginfo_class_Qor_Numeric_abs

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Numeric_toInt, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Numeric_toDouble, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()




static const zend_function_entry class_Qor_Numeric_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, add, arginfo_class_Qor_Numeric_add, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, sub, arginfo_class_Qor_Numeric_sub, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, mul, arginfo_class_Qor_Numeric_mul, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, div, arginfo_class_Qor_Numeric_div, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, mod, arginfo_class_Qor_Numeric_mod, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, abs, arginfo_class_Qor_Numeric_abs, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, neg, arginfo_class_Qor_Numeric_neg, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, sqrt, arginfo_class_Qor_Numeric_sqrt, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, toInt, arginfo_class_Qor_Numeric_toInt, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Numeric, toDouble, arginfo_class_Qor_Numeric_toDouble, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Takes no parent or interface entries, so it depends on no other class of the extension being
   registered first. */
static zend_class_entry *register_class_Qor_Numeric(void)
{
	/* ce is a temporary template; the engine copies it, and the pointer that comes back is the one
	   to keep. */
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Numeric", class_Qor_Numeric_methods);
	/* Registering as an interface sets the interface flag, so the entry can be passed to
	   zend_class_implements but never instantiated. */
	class_entry = zend_register_internal_interface(&ce);

	/* The caller has to store this pointer: number classes need it to declare that they implement
	   the interface. */
	return class_entry;
}
