/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 86245c31a6bac7f60eb78b1b3a09b44ed042ce3c */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Point___construct, 0, 0, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, pointData, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Point_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Point_x, 0, 0, IS_DOUBLE, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Point_y arginfo_class_Qor_Point_x

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Point_wkt, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Point___toString arginfo_class_Qor_Point_wkt


ZEND_METHOD(Qor_Point, __construct);
/* Declared so that the method table below can refer to the functions; Point.cpp defines them. */
ZEND_METHOD(Qor_Point, type);
ZEND_METHOD(Qor_Point, x);
ZEND_METHOD(Qor_Point, y);
ZEND_METHOD(Qor_Point, wkt);
ZEND_METHOD(Qor_Point, __toString);


/* The closing ZEND_FE_END marks the end for the engine and has to stay last. */
static const zend_function_entry class_Qor_Point_methods[] = {
	ZEND_ME(Qor_Point, __construct, arginfo_class_Qor_Point___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Point, type, arginfo_class_Qor_Point_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Point, x, arginfo_class_Qor_Point_x, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Point, y, arginfo_class_Qor_Point_y, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Point, wkt, arginfo_class_Qor_Point_wkt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Point, __toString, arginfo_class_Qor_Point___toString, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The parent's entry must be registered already: with NULL here the class would silently get no
   parent. */
static zend_class_entry *register_class_Qor_Point(zend_class_entry *class_entry_Qor_Custom)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "Point", class_Qor_Point_methods);
	/* Inherits from Qor\Custom as a real parent class, so instanceof Qor\Custom holds for points. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Custom);
	/* Scripts can't subclass a point, add undeclared properties to it or serialize it. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	/* create_object is left to the caller, which sets it right after this returns. */
	return class_entry;
}
