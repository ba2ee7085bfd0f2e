/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 22a51b22a735ee41c7e3d1b57d2db9dd32531b7b */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Tuple___construct, 0, 0, 1)
	ZEND_ARG_TYPE_INFO(0, type, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Tuple_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tuple_values, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tuple_set, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, index, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tuple_get, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, index, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tuple_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tuple_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Tuple_key arginfo_class_Qor_Tuple_current

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tuple_next, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Tuple_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Tuple_rewind arginfo_class_Qor_Tuple_next


ZEND_METHOD(Qor_Tuple, __construct);
ZEND_METHOD(Qor_Tuple, type);
ZEND_METHOD(Qor_Tuple, values);
ZEND_METHOD(Qor_Tuple, set);
ZEND_METHOD(Qor_Tuple, get);
ZEND_METHOD(Qor_Tuple, count);
ZEND_METHOD(Qor_Tuple, current);
/* Reports the signature of current() through the #define above (mixed, no arguments), so a change
   to the arginfo of current() changes key() too. */
ZEND_METHOD(Qor_Tuple, key);
ZEND_METHOD(Qor_Tuple, next);
ZEND_METHOD(Qor_Tuple, valid);
/* Shares the arginfo of next() in the same way: no arguments, void. */
ZEND_METHOD(Qor_Tuple, rewind);


/* The table the engine reads to attach the methods, walking entry by entry until the empty
   ZEND_FE_END, which therefore has to stay last. Count, current, key, next, valid and rewind must
   be listed for the class to satisfy Countable and Iterator. */
static const zend_function_entry class_Qor_Tuple_methods[] = {
	ZEND_ME(Qor_Tuple, __construct, arginfo_class_Qor_Tuple___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, type, arginfo_class_Qor_Tuple_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, values, arginfo_class_Qor_Tuple_values, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, set, arginfo_class_Qor_Tuple_set, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, get, arginfo_class_Qor_Tuple_get, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, count, arginfo_class_Qor_Tuple_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, current, arginfo_class_Qor_Tuple_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, key, arginfo_class_Qor_Tuple_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, next, arginfo_class_Qor_Tuple_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, valid, arginfo_class_Qor_Tuple_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Tuple, rewind, arginfo_class_Qor_Tuple_rewind, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Static, so it is called from the source file that includes this header. The three interface
   entries must already be registered when they are passed in. */
static zend_class_entry *register_class_Qor_Tuple(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Countable, zend_class_entry *class_entry_Iterator)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Tuple", class_Qor_Tuple_methods);
	/* The engine copies the local ce into a lasting entry and returns that one, so later changes
	   go to class_entry. NULL means the class has no parent. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* No subclass can be declared, writing an undeclared property throws, and serialize() refuses
	   the object. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 3 is the number of interface entries that follow; the variadic call reads exactly that
	   many, so both change together. */
	zend_class_implements(class_entry, 3, class_entry_Qor_Value, class_entry_Countable, class_entry_Iterator);

	return class_entry;
}
