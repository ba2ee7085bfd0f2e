/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 4813f800abfbeb4f9ee624ea68971c6aa5060533 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Type_Set___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_Set_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_Set_valueType, 0, 0, Qor\\Type, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Type_Set___toString arginfo_class_Qor_Type_Set_name

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_Set_create, 0, 0, Qor\\Set, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Type_Set, __construct);
ZEND_METHOD(Qor_Type_Set, name);
ZEND_METHOD(Qor_Type_Set, valueType);
/* Shares the arginfo of name by #define, so a change to the return type of name changes this one
   too. */
ZEND_METHOD(Qor_Type_Set, __toString);
/* Returns Qor\Set where the parent declares mixed; PHP lets an overriding method narrow its return
   type. */
ZEND_METHOD(Qor_Type_Set, create);


/* The table stores the address of each method, so the declarations must precede it, and
   ZEND_FE_END ends the engine's walk over it. */
static const zend_function_entry class_Qor_Type_Set_methods[] = {
	ZEND_ME(Qor_Type_Set, __construct, arginfo_class_Qor_Type_Set___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Type_Set, name, arginfo_class_Qor_Type_Set_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Set, valueType, arginfo_class_Qor_Type_Set_valueType, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Set, __toString, arginfo_class_Qor_Type_Set___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Set, create, arginfo_class_Qor_Type_Set_create, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Type_Set(zend_class_entry *class_entry_Qor_Type)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor\\Type", "Set", class_Qor_Type_Set_methods);
	/* Registration copies ce into memory the engine keeps, so later changes must go through the
	   returned pointer and not the local. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Type);
	/* These flags refuse subclasses, undeclared properties and serialize(); the |= keeps whatever
	   flags registration has set. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
