/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 593b5001f7f2e06278c04355528de3416772aee6 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Type_Map___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_Map_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_Map_keyType, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Type_Map_valueType arginfo_class_Qor_Type_Map_keyType

#define arginfo_class_Qor_Type_Map___toString arginfo_class_Qor_Type_Map_name

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_Map_create, 0, 0, Qor\\Map, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Type_Map, __construct);
ZEND_METHOD(Qor_Type_Map, name);
ZEND_METHOD(Qor_Type_Map, keyType);
/* Uses the arginfo of keyType() through a #define, as __toString() uses that of name(); changing
   one signature changes its partner. */
ZEND_METHOD(Qor_Type_Map, valueType);
ZEND_METHOD(Qor_Type_Map, __toString);
ZEND_METHOD(Qor_Type_Map, create);


/* The constructor is listed as private, so code outside the class cannot call it. The closing
   ZEND_FE_END marks the end for the engine. */
static const zend_function_entry class_Qor_Type_Map_methods[] = {
	ZEND_ME(Qor_Type_Map, __construct, arginfo_class_Qor_Type_Map___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Type_Map, name, arginfo_class_Qor_Type_Map_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Map, keyType, arginfo_class_Qor_Type_Map_keyType, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Map, valueType, arginfo_class_Qor_Type_Map_valueType, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Map, __toString, arginfo_class_Qor_Type_Map___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Map, create, arginfo_class_Qor_Type_Map_create, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Needs the registered Qor\Type entry as its argument. Being static, it is called by the source
   file that includes this header, which then sets create_object on the result. */
static zend_class_entry *register_class_Qor_Type_Map(zend_class_entry *class_entry_Qor_Type)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Type", "Map", class_Qor_Type_Map_methods);
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Type);
	/* Set on the returned entry, since the local ce was only a template that registration copied.
	   The flags rule out subclasses, undeclared properties and serialization. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
