/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 14ced92f7f82f30aa998c9dc9e57d97671e37b67 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_ResultSet___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_rewind, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_ResultSet_key arginfo_class_Qor_Graph_ResultSet_current

#define arginfo_class_Qor_Graph_ResultSet_next arginfo_class_Qor_Graph_ResultSet_rewind

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_offsetExists, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_offsetGet, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_offsetSet, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_ResultSet_offsetUnset, 0, 1, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_ResultSet_first, 0, 0, Qor\\Graph\\Result, 1)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Graph_ResultSet, __construct);
/* The bodies of these methods are in ResultSet.cpp. Declaring them here lets the method table
   below take their addresses first. */
ZEND_METHOD(Qor_Graph_ResultSet, count);
ZEND_METHOD(Qor_Graph_ResultSet, rewind);
ZEND_METHOD(Qor_Graph_ResultSet, current);
/* Shares current's argument info: no arguments and a mixed result, which covers both the row keys
   and the null past the end. */
ZEND_METHOD(Qor_Graph_ResultSet, key);
/* Shares rewind's argument info, so it is declared void. */
ZEND_METHOD(Qor_Graph_ResultSet, next);
ZEND_METHOD(Qor_Graph_ResultSet, valid);
/* The offset is declared mixed, so a wrong type gets as far as the method body, where read_offset
   throws the driver's exception. */
ZEND_METHOD(Qor_Graph_ResultSet, offsetExists);
ZEND_METHOD(Qor_Graph_ResultSet, offsetGet);
ZEND_METHOD(Qor_Graph_ResultSet, offsetSet);
ZEND_METHOD(Qor_Graph_ResultSet, offsetUnset);
/* Declared to return a nullable Qor\Graph\Result, null being the answer for an empty set. */
ZEND_METHOD(Qor_Graph_ResultSet, first);


/* Ties each method name to its body, argument info and visibility. The private constructor makes
   PHP refuse new from a script before the body runs. ZEND_FE_END must stay last because it ends
   the engine's scan of the table. */
static const zend_function_entry class_Qor_Graph_ResultSet_methods[] = {
	ZEND_ME(Qor_Graph_ResultSet, __construct, arginfo_class_Qor_Graph_ResultSet___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_ResultSet, count, arginfo_class_Qor_Graph_ResultSet_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, rewind, arginfo_class_Qor_Graph_ResultSet_rewind, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, current, arginfo_class_Qor_Graph_ResultSet_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, key, arginfo_class_Qor_Graph_ResultSet_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, next, arginfo_class_Qor_Graph_ResultSet_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, valid, arginfo_class_Qor_Graph_ResultSet_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, offsetExists, arginfo_class_Qor_Graph_ResultSet_offsetExists, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, offsetGet, arginfo_class_Qor_Graph_ResultSet_offsetGet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, offsetSet, arginfo_class_Qor_Graph_ResultSet_offsetSet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, offsetUnset, arginfo_class_Qor_Graph_ResultSet_offsetUnset, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_ResultSet, first, arginfo_class_Qor_Graph_ResultSet_first, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Graph_ResultSet(zend_class_entry *class_entry_Iterator, zend_class_entry *class_entry_ArrayAccess)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "ResultSet", class_Qor_Graph_ResultSet_methods);
	/* The local ce is only a template: the engine copies it and returns the lasting entry, so
	   later changes must go to class_entry. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Rules out subclasses, undeclared properties, and both serialize and unserialize. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 2 must match the number of interfaces passed, as the list is variadic. The methods are
	   already on the class here, so the interfaces' abstract methods find their bodies. */
	zend_class_implements(class_entry, 2, class_entry_Iterator, class_entry_ArrayAccess);

	return class_entry;
}
