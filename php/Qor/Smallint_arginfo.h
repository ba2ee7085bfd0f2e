/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: b3bbceee3eac325700a274180b6cb3892a3e5d78 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Smallint___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Smallint___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Smallint_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Smallint_value, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Smallint_add, 0, 1, Qor\\Smallint, 0)
	ZEND_ARG_TYPE_INFO(0, num, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Smallint_sub arginfo_class_Qor_Smallint_add

#define arginfo_class_Qor_Smallint_mul arginfo_class_Qor_Smallint_add

#define arginfo_class_Qor_Smallint_div arginfo_class_Qor_Smallint_add

#define arginfo_class_Qor_Smallint_mod arginfo_class_Qor_Smallint_add

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Smallint_abs, 0, 0, Qor\\Smallint, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Smallint_neg arginfo_class_Qor_Smallint_abs

#define arginfo_class_Qor_Smallint_sqrt arginfo_class_Qor_Smallint_abs

#define arginfo_class_Qor_Smallint_toInt arginfo_class_Qor_Smallint_value

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Smallint_toDouble, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Smallint_min arginfo_class_Qor_Smallint_abs

#define arginfo_class_Qor_Smallint_max arginfo_class_Qor_Smallint_abs


ZEND_METHOD(Qor_Smallint, __construct);
ZEND_METHOD(Qor_Smallint, __toString);
ZEND_METHOD(Qor_Smallint, type);
ZEND_METHOD(Qor_Smallint, value);
ZEND_METHOD(Qor_Smallint, add);
ZEND_METHOD(Qor_Smallint, sub);
ZEND_METHOD(Qor_Smallint, mul);
ZEND_METHOD(Qor_Smallint, div);
ZEND_METHOD(Qor_Smallint, mod);
ZEND_METHOD(Qor_Smallint, abs);
ZEND_METHOD(Qor_Smallint, neg);
ZEND_METHOD(Qor_Smallint, sqrt);
ZEND_METHOD(Qor_Smallint, toInt);
ZEND_METHOD(Qor_Smallint, toDouble);
ZEND_METHOD(Qor_Smallint, min);
ZEND_METHOD(Qor_Smallint, max);


static const zend_function_entry class_Qor_Smallint_methods[] = {
	ZEND_ME(Qor_Smallint, __construct, arginfo_class_Qor_Smallint___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, __toString, arginfo_class_Qor_Smallint___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, type, arginfo_class_Qor_Smallint_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, value, arginfo_class_Qor_Smallint_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, add, arginfo_class_Qor_Smallint_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, sub, arginfo_class_Qor_Smallint_sub, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, mul, arginfo_class_Qor_Smallint_mul, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, div, arginfo_class_Qor_Smallint_div, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, mod, arginfo_class_Qor_Smallint_mod, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, abs, arginfo_class_Qor_Smallint_abs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, neg, arginfo_class_Qor_Smallint_neg, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, sqrt, arginfo_class_Qor_Smallint_sqrt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, toInt, arginfo_class_Qor_Smallint_toInt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, toDouble, arginfo_class_Qor_Smallint_toDouble, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Smallint, min, arginfo_class_Qor_Smallint_min, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor_Smallint, max, arginfo_class_Qor_Smallint_max, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Smallint(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_Numeric)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Smallint", class_Qor_Smallint_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_Numeric);

	return class_entry;
}
