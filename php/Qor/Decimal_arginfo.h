/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 3eef5adb8c2a6baad7fe9a8b666f9b88f61854ba */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Decimal___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Decimal___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Decimal_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Decimal_value arginfo_class_Qor_Decimal___toString

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Decimal_scale, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Decimal_add, 0, 1, Qor\\Decimal, 0)
	ZEND_ARG_TYPE_INFO(0, num, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Decimal_sub arginfo_class_Qor_Decimal_add

#define arginfo_class_Qor_Decimal_mul arginfo_class_Qor_Decimal_add

#define arginfo_class_Qor_Decimal_div arginfo_class_Qor_Decimal_add

#define arginfo_class_Qor_Decimal_mod arginfo_class_Qor_Decimal_add

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Decimal_abs, 0, 0, Qor\\Decimal, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Decimal_neg arginfo_class_Qor_Decimal_abs

#define arginfo_class_Qor_Decimal_sqrt arginfo_class_Qor_Decimal_abs

#define arginfo_class_Qor_Decimal_toInt arginfo_class_Qor_Decimal_scale

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Decimal_toDouble, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Decimal, __construct);
/* As forward declarations these let the table below refer to handlers whose bodies come later, in
   the source that includes this header. A handler renamed there has to be renamed here and in its
   table row too. */
ZEND_METHOD(Qor_Decimal, __toString);
ZEND_METHOD(Qor_Decimal, type);
ZEND_METHOD(Qor_Decimal, value);
ZEND_METHOD(Qor_Decimal, scale);
ZEND_METHOD(Qor_Decimal, add);
ZEND_METHOD(Qor_Decimal, sub);
ZEND_METHOD(Qor_Decimal, mul);
ZEND_METHOD(Qor_Decimal, div);
ZEND_METHOD(Qor_Decimal, mod);
ZEND_METHOD(Qor_Decimal, abs);
ZEND_METHOD(Qor_Decimal, neg);
ZEND_METHOD(Qor_Decimal, sqrt);
ZEND_METHOD(Qor_Decimal, toInt);
ZEND_METHOD(Qor_Decimal, toDouble);


/* Several argument descriptions named here are aliases: sub, mul, div and mod use the one of add,
   neg and sqrt that of abs, value that of __toString, and toInt that of scale. Changing a shared
   description changes each method that uses it. The operand is described as mixed, so it is the
   handler that has to insist on a Qor\Decimal. The engine walks the rows up to ZEND_FE_END, which
   must stay last. */
static const zend_function_entry class_Qor_Decimal_methods[] = {
	ZEND_ME(Qor_Decimal, __construct, arginfo_class_Qor_Decimal___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, __toString, arginfo_class_Qor_Decimal___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, type, arginfo_class_Qor_Decimal_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, value, arginfo_class_Qor_Decimal_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, scale, arginfo_class_Qor_Decimal_scale, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, add, arginfo_class_Qor_Decimal_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, sub, arginfo_class_Qor_Decimal_sub, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, mul, arginfo_class_Qor_Decimal_mul, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, div, arginfo_class_Qor_Decimal_div, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, mod, arginfo_class_Qor_Decimal_mod, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, abs, arginfo_class_Qor_Decimal_abs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, neg, arginfo_class_Qor_Decimal_neg, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, sqrt, arginfo_class_Qor_Decimal_sqrt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, toInt, arginfo_class_Qor_Decimal_toInt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Decimal, toDouble, arginfo_class_Qor_Decimal_toDouble, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Both interfaces must already be registered, because their class entries are linked into the new
   class here. The caller keeps the returned pointer, which is later needed to create decimals and
   to recognise them. */
static zend_class_entry *register_class_Qor_Decimal(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_Numeric)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Decimal", class_Qor_Decimal_methods);
	/* Copies the template into a lasting entry; NULL means that there is no parent class.
	   Everything set from here on goes on that copy. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Being final, the class has no subclasses, so its handlers meet only plain decimals. Objects
	   take no undeclared properties, and serializing one throws. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The count must match the number of interfaces that follow, since the variable arguments
	   carry no length of their own. */
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_Numeric);

	return class_entry;
}
