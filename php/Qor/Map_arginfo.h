/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 86406eb641378d7d3dd3aa66fb9b8a30b92bf587 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Map___construct, 0, 0, 2)
	ZEND_ARG_TYPE_INFO(0, keyType, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, valueType, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Map_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_keys, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Map_values arginfo_class_Qor_Map_keys

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_set, 0, 2, _IS_BOOL, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_get, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_remove, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Map_has arginfo_class_Qor_Map_remove

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Map_key arginfo_class_Qor_Map_current

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_next, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Map_rewind arginfo_class_Qor_Map_next

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_offsetSet, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Map_offsetGet arginfo_class_Qor_Map_get

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Map_offsetUnset, 0, 1, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Map_offsetExists arginfo_class_Qor_Map_remove


ZEND_METHOD(Qor_Map, __construct);
/* The declarations from here give the table below its function addresses. They expand to plain
   functions in the engine's calling form, so a method added to the table needs its own declaration
   here and a body elsewhere, or the build fails. */
ZEND_METHOD(Qor_Map, type);
ZEND_METHOD(Qor_Map, keys);
ZEND_METHOD(Qor_Map, values);
/* Shares its parameters with offsetSet but not its return type: set reports a bool, while
   offsetSet is void because ArrayAccess has no use for a result. */
ZEND_METHOD(Qor_Map, set);
ZEND_METHOD(Qor_Map, get);
ZEND_METHOD(Qor_Map, remove);
ZEND_METHOD(Qor_Map, has);
/* Serves PHP's count($map) through Countable. */
ZEND_METHOD(Qor_Map, count);
/* From here to rewind is the Iterator protocol. A foreach calls rewind once, then valid before
   each pass, current for the value, key only when the loop asks for it, and next after the pass. */
ZEND_METHOD(Qor_Map, current);
ZEND_METHOD(Qor_Map, key);
ZEND_METHOD(Qor_Map, next);
ZEND_METHOD(Qor_Map, valid);
ZEND_METHOD(Qor_Map, rewind);
/* The four offset methods are what the engine calls for bracket syntax: $map[$k] = $v, a read of
   $map[$k], unset($map[$k]) and isset($map[$k]), in this order. */
ZEND_METHOD(Qor_Map, offsetSet);
ZEND_METHOD(Qor_Map, offsetGet);
ZEND_METHOD(Qor_Map, offsetUnset);
ZEND_METHOD(Qor_Map, offsetExists);


/* Each row ties a PHP method name to its function, its argument info and its flags. The engine
   reads rows until ZEND_FE_END, so that row has to stay last. */
static const zend_function_entry class_Qor_Map_methods[] = {
	ZEND_ME(Qor_Map, __construct, arginfo_class_Qor_Map___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, type, arginfo_class_Qor_Map_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, keys, arginfo_class_Qor_Map_keys, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, values, arginfo_class_Qor_Map_values, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, set, arginfo_class_Qor_Map_set, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, get, arginfo_class_Qor_Map_get, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, remove, arginfo_class_Qor_Map_remove, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, has, arginfo_class_Qor_Map_has, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, count, arginfo_class_Qor_Map_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, current, arginfo_class_Qor_Map_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, key, arginfo_class_Qor_Map_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, next, arginfo_class_Qor_Map_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, valid, arginfo_class_Qor_Map_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, rewind, arginfo_class_Qor_Map_rewind, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, offsetSet, arginfo_class_Qor_Map_offsetSet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, offsetGet, arginfo_class_Qor_Map_offsetGet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, offsetUnset, arginfo_class_Qor_Map_offsetUnset, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Map, offsetExists, arginfo_class_Qor_Map_offsetExists, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The four interface entries are passed in, so all of them have to be registered before this runs. */
static zend_class_entry *register_class_Qor_Map(zend_class_entry *class_entry_Qor_Value, zend_class_entry *class_entry_Countable, zend_class_entry *class_entry_Iterator, zend_class_entry *class_entry_ArrayAccess)
{
	/* ce is only a template on the stack. Registration copies it into a lasting entry, and
	   class_entry points to that copy. */
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Map", class_Qor_Map_methods);
	/* NULL means no parent class: Qor\Value is attached below as an interface, not inherited. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* The class can't be extended, setting an undeclared property on it throws, and so does
	   serialize(). */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 4 counts the variable arguments after it and must change together with them, since the
	   callee can't detect a missing or extra entry. */
	zend_class_implements(class_entry, 4, class_entry_Qor_Value, class_entry_Countable, class_entry_Iterator, class_entry_ArrayAccess);

	/* No create_object is set on this entry yet; the caller has to install it before a script can
	   make a map. */
	return class_entry;
}
