/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 12add1e316ea40f7f4e3be4fabc09879df19565b */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Rows___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_rewind, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Rows_key arginfo_class_Qor_Rows_current

#define arginfo_class_Qor_Rows_next arginfo_class_Qor_Rows_rewind

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_offsetExists, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_offsetGet, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_offsetSet, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_offsetUnset, 0, 1, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Rows_isLastPage arginfo_class_Qor_Rows_valid

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Rows_nextPage, 0, 0, Qor\\Rows, 1)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timeout, IS_MIXED, 0, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Rows_nextPageAsync, 0, 0, Qor\\Future, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_pagingStateToken, 0, 0, IS_STRING, 1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Rows_first, 0, 0, IS_ARRAY, 1)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Rows, __construct);
/* Countable is not among the interfaces registered below, so as far as the registration goes this
   is an ordinary method, declared to return a non-null int. */
ZEND_METHOD(Qor_Rows, count);
/* Uses the same arginfo as next: no parameters and a void return, so a change to one signature
   changes the other. */
ZEND_METHOD(Qor_Rows, rewind);
/* Declared to return mixed, and key borrows the same arginfo, so neither signature narrows what a
   position may yield. */
ZEND_METHOD(Qor_Rows, current);
ZEND_METHOD(Qor_Rows, key);
ZEND_METHOD(Qor_Rows, next);
/* isLastPage is an alias of this arginfo, so both stay parameterless and return bool. */
ZEND_METHOD(Qor_Rows, valid);
ZEND_METHOD(Qor_Rows, offsetExists);
/* The offset is declared mixed in all four offset methods, so the engine passes it on without
   coercion and the method body has to deal with each type itself. */
ZEND_METHOD(Qor_Rows, offsetGet);
/* ArrayAccess demands this method and offsetUnset even of a class that is meant to be read, so
   neither can be dropped from the table. */
ZEND_METHOD(Qor_Rows, offsetSet);
ZEND_METHOD(Qor_Rows, offsetUnset);
ZEND_METHOD(Qor_Rows, isLastPage);
/* The timeout is optional, mixed and null by default, and the return type is nullable, so a caller
   has to be ready for null in place of a page. */
ZEND_METHOD(Qor_Rows, nextPage);
/* Unlike nextPage it takes no timeout and its return type is not nullable: a Qor\Future is
   promised in each case that does not throw. */
ZEND_METHOD(Qor_Rows, nextPageAsync);
/* Declared as a nullable string, so null is a legal answer beside a token. */
ZEND_METHOD(Qor_Rows, pagingStateToken);
/* Declared as a nullable array, which lets a caller tell a missing row (null) from a row. */
ZEND_METHOD(Qor_Rows, first);


/* The engine walks this table until ZEND_FE_END, so a new entry has to go above that terminator,
   and it needs both a ZEND_METHOD declaration and an arginfo symbol. */
static const zend_function_entry class_Qor_Rows_methods[] = {
	ZEND_ME(Qor_Rows, __construct, arginfo_class_Qor_Rows___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, count, arginfo_class_Qor_Rows_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, rewind, arginfo_class_Qor_Rows_rewind, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, current, arginfo_class_Qor_Rows_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, key, arginfo_class_Qor_Rows_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, next, arginfo_class_Qor_Rows_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, valid, arginfo_class_Qor_Rows_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, offsetExists, arginfo_class_Qor_Rows_offsetExists, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, offsetGet, arginfo_class_Qor_Rows_offsetGet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, offsetSet, arginfo_class_Qor_Rows_offsetSet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, offsetUnset, arginfo_class_Qor_Rows_offsetUnset, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, isLastPage, arginfo_class_Qor_Rows_isLastPage, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, nextPage, arginfo_class_Qor_Rows_nextPage, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, nextPageAsync, arginfo_class_Qor_Rows_nextPageAsync, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, pagingStateToken, arginfo_class_Qor_Rows_pagingStateToken, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Rows, first, arginfo_class_Qor_Rows_first, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Both interface entries must already be registered when this runs, because they are linked into
   the class here. The caller keeps the returned pointer and still has to install create_object and
   the handlers. */
static zend_class_entry *register_class_Qor_Rows(zend_class_entry *class_entry_Iterator, zend_class_entry *class_entry_ArrayAccess)
{
	zend_class_entry ce, *class_entry;

	/* The struct on the stack is only a template; registration copies it into an entry that lives
	   on, and that entry is the one to change and return. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Rows", class_Qor_Rows_methods);
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Instances carry native boxes that a serialized string could not restore, so serialize is
	   refused; the class also cannot be extended or given undeclared properties. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* Comes after registration because linking an interface checks and completes the function
	   table that registration has filled; the 2 must match the number of entries that follow it. */
	zend_class_implements(class_entry, 2, class_entry_Iterator, class_entry_ArrayAccess);

	return class_entry;
}
