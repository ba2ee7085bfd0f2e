/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 9454df094b14a35313000b06db29d0c412bb7ee9 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Collection___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, type, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Collection_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_values, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_MASK_EX(arginfo_class_Qor_Collection_add, 0, 1, MAY_BE_LONG|MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, values, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_get, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, index, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_find, 0, 1, IS_LONG, 1)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Collection_key arginfo_class_Qor_Collection_current

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_next, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Collection_rewind arginfo_class_Qor_Collection_next

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Collection_remove, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_TYPE_INFO(0, index, IS_LONG, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Collection, __construct);
/* The declared return type is a non-null Qor\Type, which is why an object without a type throws
   here instead of returning null. */
ZEND_METHOD(Qor_Collection, type);
ZEND_METHOD(Qor_Collection, values);
/* Declared as one required value plus a variadic rest, while the method body reads both as a
   single array: add(1, 2, 3) arrives there with a count of 3. */
ZEND_METHOD(Qor_Collection, add);
ZEND_METHOD(Qor_Collection, get);
/* Declared as nullable int. Key 0 is a valid hit, so PHP callers have to test the result with ===
   null and not by truthiness. */
ZEND_METHOD(Qor_Collection, find);
ZEND_METHOD(Qor_Collection, count);
ZEND_METHOD(Qor_Collection, current);
/* Shares current()'s mixed return info, which leaves room for the null given when there is no
   current element. */
ZEND_METHOD(Qor_Collection, key);
ZEND_METHOD(Qor_Collection, next);
ZEND_METHOD(Qor_Collection, valid);
/* Shares next()'s argument info, so a change to that signature changes this one as well. */
ZEND_METHOD(Qor_Collection, rewind);
ZEND_METHOD(Qor_Collection, remove);


/* Ties each PHP method name to its handler, argument info and visibility. The engine walks the
   table up to ZEND_FE_END, so new entries have to go above that end mark. */
static const zend_function_entry class_Qor_Collection_methods[] = {
	ZEND_ME(Qor_Collection, __construct, arginfo_class_Qor_Collection___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, type, arginfo_class_Qor_Collection_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, values, arginfo_class_Qor_Collection_values, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, add, arginfo_class_Qor_Collection_add, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, get, arginfo_class_Qor_Collection_get, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, find, arginfo_class_Qor_Collection_find, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, count, arginfo_class_Qor_Collection_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, current, arginfo_class_Qor_Collection_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, key, arginfo_class_Qor_Collection_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, next, arginfo_class_Qor_Collection_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, valid, arginfo_class_Qor_Collection_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, rewind, arginfo_class_Qor_Collection_rewind, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Collection, remove, arginfo_class_Qor_Collection_remove, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Creates the class and attaches its three interfaces. All three entries must already be
   registered, because they are dereferenced here. */
static zend_class_entry *register_class_Qor_Collection(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Countable, zend_class_entry *class_entry_Iterator)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Collection", class_Qor_Collection_methods);
	/* The parent is NULL because Qor\Value is an interface and is attached below, not extended. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* The flags are or-ed in to keep those set by registration. The type and elements live in C
	   fields and not in declared properties, so plain property serialization would not carry them;
	   serialize() throws instead. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 3 is the length of the variable argument list and must be changed together with it. The
	   method table is in place by now, so the engine can match it against the interfaces' abstract
	   methods. */
	zend_class_implements(class_entry, 3, class_entry_Qor_Value, class_entry_Countable, class_entry_Iterator);

	return class_entry;
}
