/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 45b45b27df1f03ef8426c753d73fc2a7e4b34cfd */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Graph_Result___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_count, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_rewind, 0, 0, IS_VOID, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_current, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Result_key arginfo_class_Qor_Graph_Result_current

#define arginfo_class_Qor_Graph_Result_next arginfo_class_Qor_Graph_Result_rewind

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_valid, 0, 0, _IS_BOOL, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_offsetExists, 0, 1, _IS_BOOL, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_offsetGet, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_offsetSet, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_offsetUnset, 0, 1, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, offset, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Result_isNull arginfo_class_Qor_Graph_Result_valid

#define arginfo_class_Qor_Graph_Result_isValue arginfo_class_Qor_Graph_Result_valid

#define arginfo_class_Qor_Graph_Result_isArray arginfo_class_Qor_Graph_Result_valid

#define arginfo_class_Qor_Graph_Result_isObject arginfo_class_Qor_Graph_Result_valid

#define arginfo_class_Qor_Graph_Result_isBool arginfo_class_Qor_Graph_Result_valid

#define arginfo_class_Qor_Graph_Result_isNumber arginfo_class_Qor_Graph_Result_valid

#define arginfo_class_Qor_Graph_Result_isString arginfo_class_Qor_Graph_Result_valid

#define arginfo_class_Qor_Graph_Result_value arginfo_class_Qor_Graph_Result_current

#define arginfo_class_Qor_Graph_Result_asInt arginfo_class_Qor_Graph_Result_count

#define arginfo_class_Qor_Graph_Result_asBool arginfo_class_Qor_Graph_Result_valid

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Graph_Result_asDouble, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Result_asString arginfo_class_Qor_Graph_Result___toString

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Result_asEdge, 0, 0, Qor\\Graph\\Edge, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Result_asPath, 0, 0, Qor\\Graph\\Path, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Graph_Result_asVertex, 0, 0, Qor\\Graph\\Vertex, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Graph_Result_asPoint arginfo_class_Qor_Graph_Result_current

#define arginfo_class_Qor_Graph_Result_asLineString arginfo_class_Qor_Graph_Result_current

#define arginfo_class_Qor_Graph_Result_asPolygon arginfo_class_Qor_Graph_Result_current


ZEND_METHOD(Qor_Graph_Result, __construct);
/* PHP 8 itself adds the Stringable interface to a class with __toString, which is why it need not
   be passed to zend_class_implements below. */
ZEND_METHOD(Qor_Graph_Result, __toString);
/* Its argument info, no arguments and an int result, is also used by asInt. */
ZEND_METHOD(Qor_Graph_Result, count);
ZEND_METHOD(Qor_Graph_Result, rewind);
/* The mixed result declared for this method is reused by key, value, asPoint, asLineString and
   asPolygon, so editing its argument info alters the signatures of those five as well. */
ZEND_METHOD(Qor_Graph_Result, current);
ZEND_METHOD(Qor_Graph_Result, key);
ZEND_METHOD(Qor_Graph_Result, next);
/* Its bool argument info also serves asBool and the seven type tests from isNull to isString.
   Giving one of them a parameter means giving it an argument info block of its own. */
ZEND_METHOD(Qor_Graph_Result, valid);
/* The offset is mixed, so the engine lets every type through and checking it is left to the method
   body. */
ZEND_METHOD(Qor_Graph_Result, offsetExists);
ZEND_METHOD(Qor_Graph_Result, offsetGet);
/* Both arguments are required. Appending with empty brackets passes null as the offset, which
   mixed admits. */
ZEND_METHOD(Qor_Graph_Result, offsetSet);
ZEND_METHOD(Qor_Graph_Result, offsetUnset);
ZEND_METHOD(Qor_Graph_Result, isNull);
ZEND_METHOD(Qor_Graph_Result, isValue);
ZEND_METHOD(Qor_Graph_Result, isArray);
ZEND_METHOD(Qor_Graph_Result, isObject);
ZEND_METHOD(Qor_Graph_Result, isBool);
ZEND_METHOD(Qor_Graph_Result, isNumber);
ZEND_METHOD(Qor_Graph_Result, isString);
/* Declared mixed, so the signature promises no particular type, unlike the int, bool, float and
   string accessors that follow. */
ZEND_METHOD(Qor_Graph_Result, value);
ZEND_METHOD(Qor_Graph_Result, asInt);
ZEND_METHOD(Qor_Graph_Result, asBool);
ZEND_METHOD(Qor_Graph_Result, asDouble);
/* Shares __toString's argument info, whose string result is not nullable, so null is outside the
   declared contract. */
ZEND_METHOD(Qor_Graph_Result, asString);
/* asEdge, asPath and asVertex each declare a specific class as their result and do not allow null,
   in contrast to the nullable Result declared for ResultSet's first. */
ZEND_METHOD(Qor_Graph_Result, asEdge);
ZEND_METHOD(Qor_Graph_Result, asPath);
ZEND_METHOD(Qor_Graph_Result, asVertex);
/* Together with asLineString and asPolygon this is declared mixed, so reflection shows no result
   class for the three. */
ZEND_METHOD(Qor_Graph_Result, asPoint);
ZEND_METHOD(Qor_Graph_Result, asLineString);
ZEND_METHOD(Qor_Graph_Result, asPolygon);


/* Method names are looked up without regard to case, so two rows must not differ in case alone.
   The order of the rows does not affect lookup, but the ZEND_FE_END row has to close the table. As
   the constructor is private, scripts cannot use new on this class. */
static const zend_function_entry class_Qor_Graph_Result_methods[] = {
	ZEND_ME(Qor_Graph_Result, __construct, arginfo_class_Qor_Graph_Result___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Graph_Result, __toString, arginfo_class_Qor_Graph_Result___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, count, arginfo_class_Qor_Graph_Result_count, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, rewind, arginfo_class_Qor_Graph_Result_rewind, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, current, arginfo_class_Qor_Graph_Result_current, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, key, arginfo_class_Qor_Graph_Result_key, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, next, arginfo_class_Qor_Graph_Result_next, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, valid, arginfo_class_Qor_Graph_Result_valid, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, offsetExists, arginfo_class_Qor_Graph_Result_offsetExists, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, offsetGet, arginfo_class_Qor_Graph_Result_offsetGet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, offsetSet, arginfo_class_Qor_Graph_Result_offsetSet, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, offsetUnset, arginfo_class_Qor_Graph_Result_offsetUnset, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, isNull, arginfo_class_Qor_Graph_Result_isNull, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, isValue, arginfo_class_Qor_Graph_Result_isValue, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, isArray, arginfo_class_Qor_Graph_Result_isArray, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, isObject, arginfo_class_Qor_Graph_Result_isObject, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, isBool, arginfo_class_Qor_Graph_Result_isBool, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, isNumber, arginfo_class_Qor_Graph_Result_isNumber, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, isString, arginfo_class_Qor_Graph_Result_isString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, value, arginfo_class_Qor_Graph_Result_value, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asInt, arginfo_class_Qor_Graph_Result_asInt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asBool, arginfo_class_Qor_Graph_Result_asBool, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asDouble, arginfo_class_Qor_Graph_Result_asDouble, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asString, arginfo_class_Qor_Graph_Result_asString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asEdge, arginfo_class_Qor_Graph_Result_asEdge, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asPath, arginfo_class_Qor_Graph_Result_asPath, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asVertex, arginfo_class_Qor_Graph_Result_asVertex, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asPoint, arginfo_class_Qor_Graph_Result_asPoint, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asLineString, arginfo_class_Qor_Graph_Result_asLineString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Graph_Result, asPolygon, arginfo_class_Qor_Graph_Result_asPolygon, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Being static in a header, this is copied into each source file that includes it, and calling two
   copies would register the same class name twice. Both interface entries must exist before the
   call. */
static zend_class_entry *register_class_Qor_Graph_Result(zend_class_entry *class_entry_Iterator, zend_class_entry *class_entry_ArrayAccess)
{
	zend_class_entry ce, *class_entry;

	/* Joins the namespace and short name into Qor\Graph\Result at compile time and takes the
	   length with sizeof, so both must be string literals. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\Graph", "Result", class_Qor_Graph_Result_methods);
	/* NULL means no parent class; what the class gains from Iterator and ArrayAccess is attached
	   separately below. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* With these flags the class cannot be extended, given undeclared properties or serialized. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* Iterator makes foreach drive rewind, valid, current, key and next, and ArrayAccess routes
	   bracket syntax to the offset methods. The count of 2 must change with the list. */
	zend_class_implements(class_entry, 2, class_entry_Iterator, class_entry_ArrayAccess);

	/* Handing back the entry lets the caller keep it and set hooks such as create_object on it. */
	return class_entry;
}
