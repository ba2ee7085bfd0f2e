/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 8f9d00ed9199d56054a6869129658f99a64f676c */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultAggregate_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultAggregate_simpleName arginfo_class_Qor_DefaultAggregate_name

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultAggregate_argumentTypes, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultAggregate_stateFunction, 0, 0, Qor\\Function, 1)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultAggregate_finalFunction arginfo_class_Qor_DefaultAggregate_stateFunction

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultAggregate_initialCondition, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_DefaultAggregate_stateType, 0, 0, Qor\\Type, 1)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultAggregate_returnType arginfo_class_Qor_DefaultAggregate_stateType

#define arginfo_class_Qor_DefaultAggregate_signature arginfo_class_Qor_DefaultAggregate_name


ZEND_METHOD(Qor_DefaultAggregate, name);
ZEND_METHOD(Qor_DefaultAggregate, simpleName);
ZEND_METHOD(Qor_DefaultAggregate, argumentTypes);
ZEND_METHOD(Qor_DefaultAggregate, stateFunction);
/* Shares the arginfo of stateFunction, so both are declared to return a Qor\Function or null. */
ZEND_METHOD(Qor_DefaultAggregate, finalFunction);
/* Declared as mixed, a type that already includes null, so no separate nullable mark is needed. */
ZEND_METHOD(Qor_DefaultAggregate, initialCondition);
ZEND_METHOD(Qor_DefaultAggregate, stateType);
ZEND_METHOD(Qor_DefaultAggregate, returnType);
ZEND_METHOD(Qor_DefaultAggregate, signature);


/* The engine walks this table up to ZEND_FE_END, so a new row must stand before it. Methods of
   equal shape reuse one arginfo through the defines above: simpleName and signature use that of
   name, finalFunction that of stateFunction, returnType that of stateType. A change to a shared
   arginfo changes all its users. */
static const zend_function_entry class_Qor_DefaultAggregate_methods[] = {
	ZEND_ME(Qor_DefaultAggregate, name, arginfo_class_Qor_DefaultAggregate_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, simpleName, arginfo_class_Qor_DefaultAggregate_simpleName, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, argumentTypes, arginfo_class_Qor_DefaultAggregate_argumentTypes, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, stateFunction, arginfo_class_Qor_DefaultAggregate_stateFunction, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, finalFunction, arginfo_class_Qor_DefaultAggregate_finalFunction, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, initialCondition, arginfo_class_Qor_DefaultAggregate_initialCondition, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, stateType, arginfo_class_Qor_DefaultAggregate_stateType, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, returnType, arginfo_class_Qor_DefaultAggregate_returnType, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultAggregate, signature, arginfo_class_Qor_DefaultAggregate_signature, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* The interface entry must be registered before this call, because the class is linked to it here. */
static zend_class_entry *register_class_Qor_DefaultAggregate(zend_class_entry *class_entry_Qor_Aggregate)
{
	zend_class_entry ce, *class_entry;

	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultAggregate", class_Qor_DefaultAggregate_methods);
	/* Registration copies ce into an entry of the engine's own, so the later steps work on
	   class_entry and ce may end with this call. NULL means no parent class. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Or-ed in to keep the flags that registration has set. Subclassing, undeclared properties and
	   serialize() are refused. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	zend_class_implements(class_entry, 1, class_entry_Qor_Aggregate);

	return class_entry;
}
