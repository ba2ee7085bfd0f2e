/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 129be738cd8026e8bfd3d667845a5e5691da7402 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Bigint___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Bigint___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Bigint_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Bigint_value arginfo_class_Qor_Bigint___toString

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Bigint_add, 0, 1, Qor\\Bigint, 0)
	ZEND_ARG_TYPE_INFO(0, num, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Bigint_sub arginfo_class_Qor_Bigint_add

#define arginfo_class_Qor_Bigint_mul arginfo_class_Qor_Bigint_add

#define arginfo_class_Qor_Bigint_div arginfo_class_Qor_Bigint_add

#define arginfo_class_Qor_Bigint_mod arginfo_class_Qor_Bigint_add

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Bigint_abs, 0, 0, Qor\\Bigint, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Bigint_neg arginfo_class_Qor_Bigint_abs

#define arginfo_class_Qor_Bigint_sqrt arginfo_class_Qor_Bigint_abs

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Bigint_toInt, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Bigint_toDouble, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Bigint_min arginfo_class_Qor_Bigint_abs

#define arginfo_class_Qor_Bigint_max arginfo_class_Qor_Bigint_abs


ZEND_METHOD(Qor_Bigint, __construct);
/* These declarations have to come before the method table, which takes the address of each
   handler. A handler without a matching ZEND_METHOD body elsewhere in the program makes linking
   fail. */
ZEND_METHOD(Qor_Bigint, __toString);
ZEND_METHOD(Qor_Bigint, type);
ZEND_METHOD(Qor_Bigint, value);
ZEND_METHOD(Qor_Bigint, add);
ZEND_METHOD(Qor_Bigint, sub);
ZEND_METHOD(Qor_Bigint, mul);
ZEND_METHOD(Qor_Bigint, div);
ZEND_METHOD(Qor_Bigint, mod);
ZEND_METHOD(Qor_Bigint, abs);
ZEND_METHOD(Qor_Bigint, neg);
ZEND_METHOD(Qor_Bigint, sqrt);
ZEND_METHOD(Qor_Bigint, toInt);
ZEND_METHOD(Qor_Bigint, toDouble);
/* Registered as static in the table below, so the engine calls these two without an object and
   their bodies have no ZEND_THIS to read. */
ZEND_METHOD(Qor_Bigint, min);
ZEND_METHOD(Qor_Bigint, max);


/* Pairs each handler with its argument info and flags. The engine walks the table until it meets
   ZEND_FE_END, so that entry must stay last. */
static const zend_function_entry class_Qor_Bigint_methods[] = {
	ZEND_ME(Qor_Bigint, __construct, arginfo_class_Qor_Bigint___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, __toString, arginfo_class_Qor_Bigint___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, type, arginfo_class_Qor_Bigint_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, value, arginfo_class_Qor_Bigint_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, add, arginfo_class_Qor_Bigint_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, sub, arginfo_class_Qor_Bigint_sub, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, mul, arginfo_class_Qor_Bigint_mul, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, div, arginfo_class_Qor_Bigint_div, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, mod, arginfo_class_Qor_Bigint_mod, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, abs, arginfo_class_Qor_Bigint_abs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, neg, arginfo_class_Qor_Bigint_neg, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, sqrt, arginfo_class_Qor_Bigint_sqrt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, toInt, arginfo_class_Qor_Bigint_toInt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, toDouble, arginfo_class_Qor_Bigint_toDouble, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Bigint, min, arginfo_class_Qor_Bigint_min, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor_Bigint, max, arginfo_class_Qor_Bigint_max, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_FE_END
};

/* Registers the class and hands back its permanent entry. Both interface entries must already be
   registered, since they are passed in and linked here; the caller keeps the returned pointer to
   hook up object creation. */
static zend_class_entry *register_class_Qor_Bigint(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_Numeric)
{
	/* ce is a stack template that lives for this call; class_entry points to the lasting copy the
	   engine makes of it. */
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Bigint", class_Qor_Bigint_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Final rules out subclasses, writing an undeclared property throws, and serialize() refuses
	   the objects. The flags are added with |= so that those set during registration stay. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The number 2 tells the variadic call how many interface entries follow, so it has to change
	   together with the list. */
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_Numeric);

	return class_entry;
}
