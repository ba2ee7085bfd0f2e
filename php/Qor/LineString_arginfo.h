/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 2ccb20e3402a2db98392484f04eb50b453ce1b2e */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_LineString___construct, 0, 0, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, points, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_LineString_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_LineString_points, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_LineString_point, 0, 1, Qor\\Point, 1)
	ZEND_ARG_TYPE_INFO(0, index, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_LineString_wkt, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_LineString___toString arginfo_class_Qor_LineString_wkt


ZEND_METHOD(Qor_LineString, __construct);
/* The declared return type is Qor\Type, without null. */
ZEND_METHOD(Qor_LineString, type);
ZEND_METHOD(Qor_LineString, points);
/* The question of a missing index is settled by the nullable return type: null, not false. */
ZEND_METHOD(Qor_LineString, point);
ZEND_METHOD(Qor_LineString, wkt);
/* Uses the argument info of wkt because both return a plain string, although the two texts differ. */
ZEND_METHOD(Qor_LineString, __toString);


/* Pairs each script-visible method with its body and its argument info; reflection and argument
   names come from the latter, so it has to agree with what the body parses. */
static const zend_function_entry class_Qor_LineString_methods[] = {
	ZEND_ME(Qor_LineString, __construct, arginfo_class_Qor_LineString___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_LineString, type, arginfo_class_Qor_LineString_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_LineString, points, arginfo_class_Qor_LineString_points, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_LineString, point, arginfo_class_Qor_LineString_point, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_LineString, wkt, arginfo_class_Qor_LineString_wkt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_LineString, __toString, arginfo_class_Qor_LineString___toString, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_LineString(zend_class_entry *class_entry_Qor_Custom)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "LineString", class_Qor_LineString_methods);
	/* The parent entry makes the class inherit from Qor\Custom and whatever that class implements,
	   so no interface is attached here. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Custom);
	/* The class is final, so the constructor's exact class checks and the fixed record layout meet
	   no script subclass, and serialize() refuses its objects. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
