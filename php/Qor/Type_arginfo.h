/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 6b8a22cedef563ea03713b55ce873fb58a18193d */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_name, 0, 0, IS_STRING, 1)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type___toString, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Type_create, 0, 0, IS_MIXED, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_ascii, 0, 0, Qor\\Type\\Scalar, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Type_bigint arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_smallint arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_tinyint arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_blob arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_boolean arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_counter arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_decimal arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_double arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_float arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_int arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_text arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_timestamp arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_date arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_time arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_uuid arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_varchar arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_varint arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_timeuuid arginfo_class_Qor_Type_ascii

#define arginfo_class_Qor_Type_inet arginfo_class_Qor_Type_ascii

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_collection, 0, 1, Qor\\Type\\Collection, 0)
	ZEND_ARG_OBJ_INFO(0, type, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_set, 0, 1, Qor\\Type\\Set, 0)
	ZEND_ARG_OBJ_INFO(0, type, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_map, 0, 2, Qor\\Type\\Map, 0)
	ZEND_ARG_OBJ_INFO(0, keyType, Qor\\Type, 0)
	ZEND_ARG_OBJ_INFO(0, valueType, Qor\\Type, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_tuple, 0, 0, Qor\\Type\\Tuple, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, types, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Type_userType, 0, 0, Qor\\Type\\\125serType, 0)
	ZEND_ARG_VARIADIC_TYPE_INFO(0, types, IS_MIXED, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor_Type, ascii);
/* The scalar factories from here to inet reuse the arginfo of ascii by #define: no arguments and a
   non-null Qor\Type\Scalar. Changing that one block changes all twenty signatures. */
ZEND_METHOD(Qor_Type, bigint);
ZEND_METHOD(Qor_Type, smallint);
ZEND_METHOD(Qor_Type, tinyint);
ZEND_METHOD(Qor_Type, blob);
ZEND_METHOD(Qor_Type, boolean);
ZEND_METHOD(Qor_Type, counter);
ZEND_METHOD(Qor_Type, decimal);
/* A C++ keyword works as a method name here and in the next two declarations, because ZEND_METHOD
   pastes it into a longer identifier and it never stands alone as a token. */
ZEND_METHOD(Qor_Type, double);
ZEND_METHOD(Qor_Type, float);
ZEND_METHOD(Qor_Type, int);
/* This and varchar are separate methods with separate functions, although they have the same
   signature. */
ZEND_METHOD(Qor_Type, text);
ZEND_METHOD(Qor_Type, timestamp);
ZEND_METHOD(Qor_Type, date);
ZEND_METHOD(Qor_Type, time);
ZEND_METHOD(Qor_Type, uuid);
ZEND_METHOD(Qor_Type, varchar);
ZEND_METHOD(Qor_Type, varint);
ZEND_METHOD(Qor_Type, timeuuid);
ZEND_METHOD(Qor_Type, inet);
/* Takes one required Qor\Type for the elements. Arginfo describes the signature to reflection and
   to inheritance checks; the method body still has to parse and check what it receives. */
ZEND_METHOD(Qor_Type, collection);
/* Counterpart of Qor\Type\Set, whose own constructor only throws: a script asks for a set type
   here and then calls create on the result to get a value. */
ZEND_METHOD(Qor_Type, set);
/* Both the key Type and the value Type are required, in that order, so the arginfo asks for two
   arguments where collection and set ask for one. */
ZEND_METHOD(Qor_Type, map);
/* Variadic with no required argument and typed mixed, so neither the number nor the kind of
   arguments is limited by the signature; checks belong in the body. */
ZEND_METHOD(Qor_Type, tuple);
/* Like tuple, it takes a free list of mixed arguments, because names and Types alternate kinds and
   one parameter type cannot describe both. Its return class is also spelled with \125 for the
   letter U. */
ZEND_METHOD(Qor_Type, userType);


/* The first three rows are abstract and carry no function, which is why name, __toString and
   create have no declaration above; each concrete type supplies them. The factories are static and
   final: they are called on the class without an object, and subclasses inherit them but cannot
   replace them. ZEND_FE_END must stay last, since the engine reads rows until it meets it. */
static const zend_function_entry class_Qor_Type_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Type, name, arginfo_class_Qor_Type_name, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Type, __toString, arginfo_class_Qor_Type___toString, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Type, create, arginfo_class_Qor_Type_create, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ME(Qor_Type, ascii, arginfo_class_Qor_Type_ascii, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, bigint, arginfo_class_Qor_Type_bigint, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, smallint, arginfo_class_Qor_Type_smallint, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, tinyint, arginfo_class_Qor_Type_tinyint, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, blob, arginfo_class_Qor_Type_blob, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, boolean, arginfo_class_Qor_Type_boolean, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, counter, arginfo_class_Qor_Type_counter, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, decimal, arginfo_class_Qor_Type_decimal, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, double, arginfo_class_Qor_Type_double, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, float, arginfo_class_Qor_Type_float, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, int, arginfo_class_Qor_Type_int, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, text, arginfo_class_Qor_Type_text, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, timestamp, arginfo_class_Qor_Type_timestamp, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, date, arginfo_class_Qor_Type_date, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, time, arginfo_class_Qor_Type_time, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, uuid, arginfo_class_Qor_Type_uuid, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, varchar, arginfo_class_Qor_Type_varchar, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, varint, arginfo_class_Qor_Type_varint, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, timeuuid, arginfo_class_Qor_Type_timeuuid, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, inet, arginfo_class_Qor_Type_inet, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, collection, arginfo_class_Qor_Type_collection, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, set, arginfo_class_Qor_Type_set, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, map, arginfo_class_Qor_Type_map, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, tuple, arginfo_class_Qor_Type_tuple, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_ME(Qor_Type, userType, arginfo_class_Qor_Type_userType, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC|ZEND_ACC_FINAL)
	ZEND_FE_END
};

/* Takes no parent, unlike the register functions of the concrete types, which receive the entry
   returned here. It therefore has to run before them. */
static zend_class_entry *register_class_Qor_Type(void)
{
	/* ce is only a template on the stack; class_entry points to the lasting entry that callers may
	   store. */
	zend_class_entry ce, *class_entry;

	/* The namespace is just Qor here, giving Qor\Type. The concrete types use Qor\Type as their
	   namespace, so the same words name both a class and a namespace, which PHP allows. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Type", class_Qor_Type_methods);
	/* NULL makes this a root class. Registration also enters the methods of the table into the
	   class. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* ABSTRACT makes new on this class throw an Error, and FINAL is left out because the concrete
	   types must extend it. The other two flags refuse undeclared properties and serialization. */
	class_entry->ce_flags |= ZEND_ACC_ABSTRACT|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;

	return class_entry;
}
