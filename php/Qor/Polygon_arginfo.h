/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 3317febb2687a0086e563880de2e059f4a79127f */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Polygon___construct, 0, 0, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, rings, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Polygon_type, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Polygon_rings, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Polygon_exteriorRing, 0, 0, Qor\\LineString, 1)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Polygon_interiorRings arginfo_class_Qor_Polygon_rings

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Polygon_ring, 0, 1, Qor\\LineString, 1)
	ZEND_ARG_TYPE_INFO(0, index, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Polygon_wkt, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Polygon___toString arginfo_class_Qor_Polygon_wkt


ZEND_METHOD(Qor_Polygon, __construct);
/* These prototypes come before the table below because each ZEND_ME entry takes the address of the
   method's handler function. */
ZEND_METHOD(Qor_Polygon, type);
ZEND_METHOD(Qor_Polygon, rings);
ZEND_METHOD(Qor_Polygon, exteriorRing);
ZEND_METHOD(Qor_Polygon, interiorRings);
ZEND_METHOD(Qor_Polygon, ring);
ZEND_METHOD(Qor_Polygon, wkt);
ZEND_METHOD(Qor_Polygon, __toString);


/* ZEND_FE_END must stay last, as the engine reads entries until it meets that terminator.
   interiorRings and __toString use the argument info of rings and wkt through aliases, so a
   changed signature there changes both methods. */
static const zend_function_entry class_Qor_Polygon_methods[] = {
	ZEND_ME(Qor_Polygon, __construct, arginfo_class_Qor_Polygon___construct, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Polygon, type, arginfo_class_Qor_Polygon_type, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Polygon, rings, arginfo_class_Qor_Polygon_rings, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Polygon, exteriorRing, arginfo_class_Qor_Polygon_exteriorRing, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Polygon, interiorRings, arginfo_class_Qor_Polygon_interiorRings, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Polygon, ring, arginfo_class_Qor_Polygon_ring, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Polygon, wkt, arginfo_class_Qor_Polygon_wkt, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Polygon, __toString, arginfo_class_Qor_Polygon___toString, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The parent's class entry must already be registered when this runs, because the new class
   inherits from it on the spot. No create_object handler is set here. */
static zend_class_entry *register_class_Qor_Polygon(zend_class_entry *class_entry_Qor_Custom)
{
	zend_class_entry ce, *class_entry;

	/* ce is only a template on the stack; registration copies it, and the returned class_entry is
	   the lasting pointer. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Polygon", class_Qor_Polygon_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Custom);
	/* Scripts can neither extend the class nor add properties, and serialize() throws for its
	   objects. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
