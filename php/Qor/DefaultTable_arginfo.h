/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 7ad4850b3dc20fb8b737040d2697af90d9a4ceee */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultTable_name, 0, 0, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultTable_option, 0, 1, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultTable_options, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_class_Qor_DefaultTable_comment, 0, 0, IS_MIXED, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultTable_readRepairChance arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_localReadRepairChance arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_gcGraceSeconds arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_caching arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_bloomFilterFPChance arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_memtableFlushPeriodMs arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_defaultTTL arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_speculativeRetry arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_indexInterval arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_compactionStrategyClassName arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_compactionStrategyOptions arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_compressionParameters arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_populateIOCacheOnFlush arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_replicateOnWrite arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_maxIndexInterval arginfo_class_Qor_DefaultTable_comment

#define arginfo_class_Qor_DefaultTable_minIndexInterval arginfo_class_Qor_DefaultTable_comment

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultTable_column, 0, 1, Qor\\Column, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultTable_columns arginfo_class_Qor_DefaultTable_options

#define arginfo_class_Qor_DefaultTable_partitionKey arginfo_class_Qor_DefaultTable_options

#define arginfo_class_Qor_DefaultTable_primaryKey arginfo_class_Qor_DefaultTable_options

#define arginfo_class_Qor_DefaultTable_clusteringKey arginfo_class_Qor_DefaultTable_options

#define arginfo_class_Qor_DefaultTable_clusteringOrder arginfo_class_Qor_DefaultTable_options

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultTable_index, 0, 1, Qor\\Index, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultTable_indexes arginfo_class_Qor_DefaultTable_options

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_TYPE_MASK_EX(arginfo_class_Qor_DefaultTable_materializedView, 0, 1, Qor\\MaterializedView, MAY_BE_FALSE)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_class_Qor_DefaultTable_materializedViews arginfo_class_Qor_DefaultTable_options


ZEND_METHOD(Qor_DefaultTable, name);
/* The bodies follow in DefaultTable.cpp, which includes this header first; the prototypes let the
   method table below take the functions' addresses before they are defined. */
ZEND_METHOD(Qor_DefaultTable, option);
/* Its argument info, no parameters and a non-null array, is also used through #define aliases by
   seven other methods, from columns to materializedViews. A change to that signature reaches them
   as well. */
ZEND_METHOD(Qor_DefaultTable, options);
ZEND_METHOD(Qor_DefaultTable, comment);
/* From here to minIndexInterval, sixteen methods alias the argument info of comment: no parameters
   and a mixed result. Mixed is needed because an option's value may have different types, and
   false also occurs, as the fallback in compactionStrategyClassName shows. */
ZEND_METHOD(Qor_DefaultTable, readRepairChance);
ZEND_METHOD(Qor_DefaultTable, localReadRepairChance);
ZEND_METHOD(Qor_DefaultTable, gcGraceSeconds);
ZEND_METHOD(Qor_DefaultTable, caching);
ZEND_METHOD(Qor_DefaultTable, bloomFilterFPChance);
ZEND_METHOD(Qor_DefaultTable, memtableFlushPeriodMs);
ZEND_METHOD(Qor_DefaultTable, defaultTTL);
ZEND_METHOD(Qor_DefaultTable, speculativeRetry);
ZEND_METHOD(Qor_DefaultTable, indexInterval);
/* The mixed return type covers both outcomes of the body: the value under the first option name,
   or the result of the second lookup. */
ZEND_METHOD(Qor_DefaultTable, compactionStrategyClassName);
ZEND_METHOD(Qor_DefaultTable, compactionStrategyOptions);
ZEND_METHOD(Qor_DefaultTable, compressionParameters);
ZEND_METHOD(Qor_DefaultTable, populateIOCacheOnFlush);
ZEND_METHOD(Qor_DefaultTable, replicateOnWrite);
ZEND_METHOD(Qor_DefaultTable, maxIndexInterval);
ZEND_METHOD(Qor_DefaultTable, minIndexInterval);
/* Requires one string and is declared to return a Qor\Column or false, so PHP callers must test
   for false before using the result. */
ZEND_METHOD(Qor_DefaultTable, column);
ZEND_METHOD(Qor_DefaultTable, columns);
ZEND_METHOD(Qor_DefaultTable, partitionKey);
ZEND_METHOD(Qor_DefaultTable, primaryKey);
ZEND_METHOD(Qor_DefaultTable, clusteringKey);
ZEND_METHOD(Qor_DefaultTable, clusteringOrder);
/* The declared Qor\Index or false matches the body, which returns false when the driver finds no
   index of that name. */
ZEND_METHOD(Qor_DefaultTable, index);
/* Declared to return an array and not null, which the body meets by creating the array before it
   asks for an iterator. */
ZEND_METHOD(Qor_DefaultTable, indexes);
/* Has the same shape as index, with Qor\MaterializedView or false as its result. */
ZEND_METHOD(Qor_DefaultTable, materializedView);
ZEND_METHOD(Qor_DefaultTable, materializedViews);


/* The third column uses one argument info name per method, even where the name is a #define alias,
   so a method can get a signature of its own without a change to its row. The table needs static
   storage because registration reads it through a pointer kept in the class entry, and the
   argument info it refers to stays in use while the class exists. */
static const zend_function_entry class_Qor_DefaultTable_methods[] = {
	ZEND_ME(Qor_DefaultTable, name, arginfo_class_Qor_DefaultTable_name, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, option, arginfo_class_Qor_DefaultTable_option, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, options, arginfo_class_Qor_DefaultTable_options, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, comment, arginfo_class_Qor_DefaultTable_comment, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, readRepairChance, arginfo_class_Qor_DefaultTable_readRepairChance, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, localReadRepairChance, arginfo_class_Qor_DefaultTable_localReadRepairChance, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, gcGraceSeconds, arginfo_class_Qor_DefaultTable_gcGraceSeconds, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, caching, arginfo_class_Qor_DefaultTable_caching, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, bloomFilterFPChance, arginfo_class_Qor_DefaultTable_bloomFilterFPChance, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, memtableFlushPeriodMs, arginfo_class_Qor_DefaultTable_memtableFlushPeriodMs, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, defaultTTL, arginfo_class_Qor_DefaultTable_defaultTTL, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, speculativeRetry, arginfo_class_Qor_DefaultTable_speculativeRetry, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, indexInterval, arginfo_class_Qor_DefaultTable_indexInterval, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, compactionStrategyClassName, arginfo_class_Qor_DefaultTable_compactionStrategyClassName, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, compactionStrategyOptions, arginfo_class_Qor_DefaultTable_compactionStrategyOptions, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, compressionParameters, arginfo_class_Qor_DefaultTable_compressionParameters, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, populateIOCacheOnFlush, arginfo_class_Qor_DefaultTable_populateIOCacheOnFlush, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, replicateOnWrite, arginfo_class_Qor_DefaultTable_replicateOnWrite, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, maxIndexInterval, arginfo_class_Qor_DefaultTable_maxIndexInterval, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, minIndexInterval, arginfo_class_Qor_DefaultTable_minIndexInterval, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, column, arginfo_class_Qor_DefaultTable_column, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, columns, arginfo_class_Qor_DefaultTable_columns, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, partitionKey, arginfo_class_Qor_DefaultTable_partitionKey, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, primaryKey, arginfo_class_Qor_DefaultTable_primaryKey, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, clusteringKey, arginfo_class_Qor_DefaultTable_clusteringKey, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, clusteringOrder, arginfo_class_Qor_DefaultTable_clusteringOrder, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, index, arginfo_class_Qor_DefaultTable_index, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, indexes, arginfo_class_Qor_DefaultTable_indexes, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, materializedView, arginfo_class_Qor_DefaultTable_materializedView, ZEND_ACC_PUBLIC)
	ZEND_ME(Qor_DefaultTable, materializedViews, arginfo_class_Qor_DefaultTable_materializedViews, ZEND_ACC_PUBLIC)
	ZEND_FE_END
};

/* Being static, it can be called just from the source file that includes this header;
   php_driver_define_default_table does so and keeps the returned entry. The parameter must be the
   registered Qor\Table interface, not a null pointer. */
static zend_class_entry *register_class_Qor_DefaultTable(zend_class_entry *class_entry_Qor_Table)
{
	/* ce is a temporary template on the stack, while class_entry will point to the engine's
	   lasting copy. */
	zend_class_entry ce, *class_entry;

	/* Clears the template and sets its name and method table; the name becomes Qor\DefaultTable, 3
	   + 1 + 12 = 16 characters. It has to run before registration, which reads both. */
	INIT_NS_CLASS_ENTRY(ce, "Qor", "DefaultTable", class_Qor_DefaultTable_methods);
	/* NULL means there is no parent class; the link to Qor\Table is made below as an interface.
	   The methods are registered in this call, so they exist when the interface is attached. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);
	/* Final keeps scripts from subclassing, and serialize() on a table throws. An object depends
	   on pointers into a live schema snapshot, which could not be restored from a serialized
	   string. */
	class_entry->ce_flags |= ZEND_ACC_FINAL|ZEND_ACC_NO_DYNAMIC_PROPERTIES|ZEND_ACC_NOT_SERIALIZABLE;
	/* The 1 is the number of interface entries that follow in the variable argument list; adding
	   an interface means raising it too, or the extra one is ignored. */
	zend_class_implements(class_entry, 1, class_entry_Qor_Table);

	/* The caller stores this pointer in php_driver_default_table_ce, from which new table objects
	   are made. */
	return class_entry;
}
