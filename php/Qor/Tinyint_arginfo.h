/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 6e763f8401b1b9847c378e856977f44b9318ab84 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Tinyint___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tinyint___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Tinyint_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tinyint_value, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Tinyint_add, 0, 1, Qor\\Tinyint, 0)
	ZEND_ARG_TYPE_INFO(0, num, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Tinyint_sub arginfo_class_Qor_Tinyint_add

#define arginfo_class_Qor_Tinyint_mul arginfo_class_Qor_Tinyint_add

#define arginfo_class_Qor_Tinyint_div arginfo_class_Qor_Tinyint_add

#define arginfo_class_Qor_Tinyint_mod arginfo_class_Qor_Tinyint_add

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Tinyint_abs, 0, 0, Qor\\Tinyint, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Tinyint_neg arginfo_class_Qor_Tinyint_abs

#define arginfo_class_Qor_Tinyint_sqrt arginfo_class_Qor_Tinyint_abs

#define arginfo_class_Qor_Tinyint_toInt arginfo_class_Qor_Tinyint_value

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tinyint_toDouble, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Tinyint_min arginfo_class_Qor_Tinyint_abs

#define arginfo_class_Qor_Tinyint_max arginfo_class_Qor_Tinyint_abs


ZEND_METHOD(Qor_Tinyint, __construct);
/* The definitions come from the PHP_DRIVER_SMALL_INT_METHODS expansion in Tinyint.cpp, so a method
   added here needs one there too. */
ZEND_METHOD(Qor_Tinyint, __toString);
ZEND_METHOD(Qor_Tinyint, type);
ZEND_METHOD(Qor_Tinyint, value);
/* The operand is declared mixed, so the engine lets any type through and the method body has to
   check it. The other four binary operations reuse this argument info. */
ZEND_METHOD(Qor_Tinyint, add);
ZEND_METHOD(Qor_Tinyint, sub);
ZEND_METHOD(Qor_Tinyint, mul);
ZEND_METHOD(Qor_Tinyint, div);
ZEND_METHOD(Qor_Tinyint, mod);
/* Its argument info, no parameters and a Qor\Tinyint result, also serves neg, sqrt, min and max. */
ZEND_METHOD(Qor_Tinyint, abs);
ZEND_METHOD(Qor_Tinyint, neg);
ZEND_METHOD(Qor_Tinyint, sqrt);
/* Reuses the argument info of value, so both are declared to return an int. */
ZEND_METHOD(Qor_Tinyint, toInt);
ZEND_METHOD(Qor_Tinyint, toDouble);
/* Shares its argument info with the instance method abs; what makes it static is the flag in the
   table below. */
ZEND_METHOD(Qor_Tinyint, min);
ZEND_METHOD(Qor_Tinyint, max);


/* Maps the script's method names to functions, argument info and flags. A change to a signature
   has to reach both this table's argument info and the function body, and ZEND_FE_END has to
   remain the last entry because the engine stops there. */
static const zend_function_entry class_Qor_Tinyint_methods[] = {
	ZEND_ME(Qor_Tinyint, __construct, arginfo_class_Qor_Tinyint___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, __toString, arginfo_class_Qor_Tinyint___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, type, arginfo_class_Qor_Tinyint_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, value, arginfo_class_Qor_Tinyint_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, add, arginfo_class_Qor_Tinyint_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, sub, arginfo_class_Qor_Tinyint_sub, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, mul, arginfo_class_Qor_Tinyint_mul, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, div, arginfo_class_Qor_Tinyint_div, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, mod, arginfo_class_Qor_Tinyint_mod, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, abs, arginfo_class_Qor_Tinyint_abs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, neg, arginfo_class_Qor_Tinyint_neg, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, sqrt, arginfo_class_Qor_Tinyint_sqrt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, toInt, arginfo_class_Qor_Tinyint_toInt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, toDouble, arginfo_class_Qor_Tinyint_toDouble, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tinyint, min, arginfo_class_Qor_Tinyint_min, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor_Tinyint, max, arginfo_class_Qor_Tinyint_max, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_FE_END
};

/* Called once the Qor\Value and Qor\Numeric interfaces are registered, since their entries are
   used below. The result is what php_driver_define_tinyint stores and hands to the template. */
static zend_class_entry *register_class_Qor_Tinyint(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_Numeric)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Tinyint", class_Qor_Tinyint_methods);
	/* Makes a lasting copy of the local ce, so flags and interfaces go on class_entry and not on
	   ce. NULL stands for no parent. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* The number is a field of the C record, which property-based serialization would not see, so
	   serialize() is refused. Scripts can neither extend the class nor attach properties of their
	   own. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 2 counts the entries after it; the call is variadic, so the compiler does not catch a
	   mismatch. */
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_Numeric);

	return class_entry;
}
