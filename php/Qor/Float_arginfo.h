/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 2253bb50d19eb88a048399aa0e26f50f8a04a486 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Float___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Float___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Float_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Float_value, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Float_isInfinite, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Float_isFinite arginfo_class_Qor_Float_isInfinite

#define arginfo_class_Qor_Float_isNaN arginfo_class_Qor_Float_isInfinite

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Float_add, 0, 1, Qor\\Float, 0)
	ZEND_ARG_TYPE_INFO(0, num, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Float_sub arginfo_class_Qor_Float_add

#define arginfo_class_Qor_Float_mul arginfo_class_Qor_Float_add

#define arginfo_class_Qor_Float_div arginfo_class_Qor_Float_add

#define arginfo_class_Qor_Float_mod arginfo_class_Qor_Float_add

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Float_abs, 0, 0, Qor\\Float, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Float_neg arginfo_class_Qor_Float_abs

#define arginfo_class_Qor_Float_sqrt arginfo_class_Qor_Float_abs

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Float_toInt, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Float_toDouble arginfo_class_Qor_Float_value

#define arginfo_class_Qor_Float_min arginfo_class_Qor_Float_abs

#define arginfo_class_Qor_Float_max arginfo_class_Qor_Float_abs


ZEND_METHOD(Qor_Float, __construct);
/* ZEND_METHOD builds the C function's name from the class and the method, so each prototype has to
   match a definition in Float.cpp; a method declared and listed but not defined fails when the
   module is linked or loaded. */
ZEND_METHOD(Qor_Float, __toString);
ZEND_METHOD(Qor_Float, type);
ZEND_METHOD(Qor_Float, value);
ZEND_METHOD(Qor_Float, isInfinite);
ZEND_METHOD(Qor_Float, isFinite);
ZEND_METHOD(Qor_Float, isNaN);
ZEND_METHOD(Qor_Float, add);
ZEND_METHOD(Qor_Float, sub);
ZEND_METHOD(Qor_Float, mul);
ZEND_METHOD(Qor_Float, div);
ZEND_METHOD(Qor_Float, mod);
ZEND_METHOD(Qor_Float, abs);
ZEND_METHOD(Qor_Float, neg);
ZEND_METHOD(Qor_Float, sqrt);
ZEND_METHOD(Qor_Float, toInt);
ZEND_METHOD(Qor_Float, toDouble);
/* Being static shows only in the flags of the table below; these two prototypes look like those of
   instance methods. */
ZEND_METHOD(Qor_Float, min);
ZEND_METHOD(Qor_Float, max);


/* Links each PHP method name to its C function, argument info and flags, up to the empty entry of
   ZEND_FE_END. Methods with the same signature share one argument info: sub, mul, div and mod use
   that of add, with one required num. num is declared mixed, so the engine lets any value through
   and the class check is left to operand in Float.cpp. min and max are static and are called as
   Qor\Float::max(), without an object. */
static const zend_function_entry class_Qor_Float_methods[] = {
	ZEND_ME(Qor_Float, __construct, arginfo_class_Qor_Float___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, __toString, arginfo_class_Qor_Float___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, type, arginfo_class_Qor_Float_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, value, arginfo_class_Qor_Float_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, isInfinite, arginfo_class_Qor_Float_isInfinite, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, isFinite, arginfo_class_Qor_Float_isFinite, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, isNaN, arginfo_class_Qor_Float_isNaN, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, add, arginfo_class_Qor_Float_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, sub, arginfo_class_Qor_Float_sub, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, mul, arginfo_class_Qor_Float_mul, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, div, arginfo_class_Qor_Float_div, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, mod, arginfo_class_Qor_Float_mod, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, abs, arginfo_class_Qor_Float_abs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, neg, arginfo_class_Qor_Float_neg, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, sqrt, arginfo_class_Qor_Float_sqrt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, toInt, arginfo_class_Qor_Float_toInt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, toDouble, arginfo_class_Qor_Float_toDouble, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Float, min, arginfo_class_Qor_Float_min, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor_Float, max, arginfo_class_Qor_Float_max, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_FE_END
};

/* Both arguments must be interfaces that are already registered, since they are linked to the
   class here. Object creation and handlers are not set up; php_driver_define_float does that on
   the returned entry. */
static zend_class_entry *register_class_Qor_Float(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_Numeric)
{
	/* ce is only a template on the stack: registration copies it into a lasting entry, and
	   class_entry points to that one. */
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Float", class_Qor_Float_methods);
	/* NULL means no parent class; the types come from the interfaces alone. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Forbids subclasses, undeclared properties and serialize(). */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 2 is the number of interface entries that follow; the variadic call reads that many, so
	   both must change together. */
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_Numeric);

	return class_entry;
}
