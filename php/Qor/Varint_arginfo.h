/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: b56d0fea60f123c29f7d05d67902f7800b41f690 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Varint___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Varint___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Varint_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Varint_value arginfo_class_Qor_Varint___toString

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Varint_add, 0, 1, Qor\\Varint, 0)
	ZEND_ARG_TYPE_INFO(0, num, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Varint_sub arginfo_class_Qor_Varint_add

#define arginfo_class_Qor_Varint_mul arginfo_class_Qor_Varint_add

#define arginfo_class_Qor_Varint_div arginfo_class_Qor_Varint_add

#define arginfo_class_Qor_Varint_mod arginfo_class_Qor_Varint_add

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Varint_abs, 0, 0, Qor\\Varint, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Varint_neg arginfo_class_Qor_Varint_abs

#define arginfo_class_Qor_Varint_sqrt arginfo_class_Qor_Varint_abs

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Varint_toInt, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Varint_toDouble, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Varint, __construct);
/* Shares its arginfo with value(); both promise a string. */
ZEND_METHOD(Qor_Varint, __toString);
ZEND_METHOD(Qor_Varint, type);
ZEND_METHOD(Qor_Varint, value);
/* The five operations from here to mod share one arginfo: a single required num and a Qor\Varint
   result. The argument is declared mixed, so the engine lets any type through and the check in
   operand decides. */
ZEND_METHOD(Qor_Varint, add);
ZEND_METHOD(Qor_Varint, sub);
ZEND_METHOD(Qor_Varint, mul);
ZEND_METHOD(Qor_Varint, div);
ZEND_METHOD(Qor_Varint, mod);
/* abs, neg and sqrt take no argument and share one arginfo that promises a Qor\Varint. */
ZEND_METHOD(Qor_Varint, abs);
ZEND_METHOD(Qor_Varint, neg);
ZEND_METHOD(Qor_Varint, sqrt);
/* Declared to return a plain int, so a number beyond 32 bits can only end in an exception, not in
   a float or null. */
ZEND_METHOD(Qor_Varint, toInt);
ZEND_METHOD(Qor_Varint, toDouble);


/* Maps each PHP name to its C function and arginfo. A new method needs an entry here as well as
   its declaration above, or scripts can't call it. */
static const zend_function_entry class_Qor_Varint_methods[] = {
	ZEND_ME(Qor_Varint, __construct, arginfo_class_Qor_Varint___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, __toString, arginfo_class_Qor_Varint___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, type, arginfo_class_Qor_Varint_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, value, arginfo_class_Qor_Varint_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, add, arginfo_class_Qor_Varint_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, sub, arginfo_class_Qor_Varint_sub, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, mul, arginfo_class_Qor_Varint_mul, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, div, arginfo_class_Qor_Varint_div, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, mod, arginfo_class_Qor_Varint_mod, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, abs, arginfo_class_Qor_Varint_abs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, neg, arginfo_class_Qor_Varint_neg, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, sqrt, arginfo_class_Qor_Varint_sqrt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, toInt, arginfo_class_Qor_Varint_toInt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Varint, toDouble, arginfo_class_Qor_Varint_toDouble, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Takes the interface entries as parameters, so the caller decides the order: Qor\Value and
   Qor\Numeric first, then this class. */
static zend_class_entry *register_class_Qor_Varint(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Qor_Numeric)
{
	zend_class_entry ce, *class_entry;

	/* Fills a temporary entry on the stack with the name Qor\Varint and the method table. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Varint", class_Qor_Varint_methods);
	/* Returns the engine's permanent entry; the flags and interfaces below must be set on that
	   one, not on the temporary. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Blocks subclasses, undeclared properties and serialize(), which would not see the GMP
	   number. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The interfaces are linked after registration, when the class's own methods are in place to
	   satisfy their abstract ones. */
	zend_class_implements(class_entry, 2, class_entry_Qor_Value, class_entry_Qor_Numeric);

	return class_entry;
}
