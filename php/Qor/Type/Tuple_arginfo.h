/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: eca86e5f7915a60adbdb4dc9e43a605f247b9d77 */

ZEND_BEGIN_ARG_INFO_EX(arginfo_class_Qor_Type_Tuple___construct, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_Tuple_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Type_Tuple___toString arginfo_class_Qor_Type_Tuple_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_Tuple_types, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_Tuple_create, 0, 0, Qor\\Tuple, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Type_Tuple, __construct);
ZEND_METHOD(Qor_Type_Tuple, name);
ZEND_METHOD(Qor_Type_Tuple, __toString);
/* Declared as a plain array, since arginfo cannot say that the elements are Types. */
ZEND_METHOD(Qor_Type_Tuple, types);
/* The variadic mixed parameter accepts any number of values here; the count and the member types
   are checked in the method body. */
ZEND_METHOD(Qor_Type_Tuple, create);


/* A method is visible to PHP only through its row here. The constructor's row is private, so new
   from a script fails before the body is entered. */
static const zend_function_entry class_Qor_Type_Tuple_methods[] = {
	ZEND_ME(Qor_Type_Tuple, __construct, arginfo_class_Qor_Type_Tuple___construct, ZEND_ACC_PRIVATE)
	ZEND_ME(Qor_Type_Tuple, name, arginfo_class_Qor_Type_Tuple_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Tuple, __toString, arginfo_class_Qor_Type_Tuple___toString, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Tuple, types, arginfo_class_Qor_Type_Tuple_types, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_Type_Tuple, create, arginfo_class_Qor_Type_Tuple_create, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

static zend_class_entry *register_class_Qor_Type_Tuple(zend_class_entry *class_entry_Qor_Type)
{
	zend_class_entry ce, *class_entry;

	/* Joins the namespace and the short name with a backslash, giving Qor\Type\Tuple, and attaches
	   the method table. */
	INIT_NS_CLASS_ENTRY(ce, "Qor\\Type", "Tuple", class_Qor_Type_Tuple_methods);
	/* Inheritance from Qor\Type happens inside this call, so the parent must be a finished class
	   entry by now. */
	class_entry = zend_register_internal_class_ex(&ce, class_entry_Qor_Type);
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
