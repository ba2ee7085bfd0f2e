/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 6a2244ba9f1a3f61753c7d7c60a2e7f96c1fdef3 */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Aggregate_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Aggregate_simpleName arginfo_class_Qor_Aggregate_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Aggregate_argumentTypes, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Aggregate_finalFunction, 0, 0, Qor\\Function, 1)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Aggregate_stateFunction arginfo_class_Qor_Aggregate_finalFunction

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_Aggregate_initialCondition, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_Aggregate_returnType, 0, 0, Qor\\Type, 1)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_Aggregate_stateType arginfo_class_Qor_Aggregate_returnType

#define arginfo_class_Qor_Aggregate_signature arginfo_class_Qor_Aggregate_name




static const zend_function_entry class_Qor_Aggregate_methods[] = {
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, name, arginfo_class_Qor_Aggregate_name, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, simpleName, arginfo_class_Qor_Aggregate_simpleName, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, argumentTypes, arginfo_class_Qor_Aggregate_argumentTypes, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, finalFunction, arginfo_class_Qor_Aggregate_finalFunction, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, stateFunction, arginfo_class_Qor_Aggregate_stateFunction, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, initialCondition, arginfo_class_Qor_Aggregate_initialCondition, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, returnType, arginfo_class_Qor_Aggregate_returnType, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, stateType, arginfo_class_Qor_Aggregate_stateType, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_ABSTRACT_ME_WITH_FLAGS(Qor_Aggregate, signature, arginfo_class_Qor_Aggregate_signature, ZEND_ACC_PUBLIC|ZEND_ACC_ABSTRACT)
	ZEND_FE_END
};

/* Registers the interface with the engine and returns its class entry. The function and the method
   table are static, so a source file that includes this header gets copies of its own; the header
   belongs in the one file that makes the call, once per module start. */
static zend_class_entry *register_class_Qor_Aggregate(void)
{
	/* ce is only a template on the stack, while class_entry points to the entry that lasts. */
	zend_class_entry ce, *class_entry;

	/* Joins the namespace and the short name into Qor\Aggregate and attaches the method table. The
	   methods in it are abstract, so there are no function bodies to link. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "Aggregate", class_Qor_Aggregate_methods);
	/* The engine copies the template into memory of its own and marks the copy as an interface, so
	   the returned pointer stays valid after ce is gone. */
	class_entry = zend_register_internal_interface(&ce);

	return class_entry;
}
