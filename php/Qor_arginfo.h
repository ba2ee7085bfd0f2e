/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: 543a91ddfb254f35b95663484e8953dfded6d8ea */

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_cluster, 0, 0, Qor\\Cluster\\Builder, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_ssl, 0, 0, Qor\\SSLOptions\\Builder, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_class_Qor_graphOptions, 0, 0, Qor\\Graph\\Options\\Builder, 0)
ZEND_END_ARG_INFO()


ZEND_METHOD(Qor, cluster);
/* Declared ahead of the table, which needs the address of each method. */
ZEND_METHOD(Qor, ssl);
ZEND_METHOD(Qor, graphOptions);


/* All three entries are static and take no arguments, so scripts reach the builders as
   Qor::cluster() and the like, without an instance. */
static const zend_function_entry class_Qor_methods[] = {
	ZEND_ME(Qor, cluster, arginfo_class_Qor_cluster, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor, ssl, arginfo_class_Qor_ssl, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_ME(Qor, graphOptions, arginfo_class_Qor_graphOptions, ZEND_ACC_PUBLIC|ZEND_ACC_STATIC)
	ZEND_FE_END
};

/* Registers the global class Qor, then adds its constants one by one. The integer groups for
   consistency, verification, batch and log each start again at 0, so a number has meaning only
   together with its group. */
static zend_class_entry *register_class_Qor(void)
{
	zend_class_entry ce, *class_entry;

	/* Uses no namespace: this is the class \Qor itself, which PHP keeps apart from the namespace
	   Qor that holds classes such as Qor\Uuid. */
	INIT_CLASS_ENTRY(ce, "Qor", class_Qor_methods);
	/* No flags are added afterwards, so unlike Qor\Uuid and Qor\Varint this class is not final. */
	class_entry = zend_register_internal_class_ex(&ce, NULL);

	/* The zval may live on the stack, because declaring the constant copies its contents into the
	   class entry. */
	zval const_CONSISTENCY_ANY_value;
	/* The consistency values 0 to 10 are the codes of the CQL native protocol, so they can't be
	   renumbered freely. */
	ZVAL_LONG(&const_CONSISTENCY_ANY_value, 0);
	/* The size less one leaves out the closing NUL, giving 15 characters for CONSISTENCY_ANY. The
	   last argument asks for persistent memory, as the class outlives a single request. */
	zend_string *const_CONSISTENCY_ANY_name = zend_string_init_interned("CONSISTENCY_ANY", sizeof("CONSISTENCY_ANY") - 1, 1);
	/* The final NULL means that the constant carries no doc comment. */
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_ANY_name, &const_CONSISTENCY_ANY_value, ZEND_ACC_PUBLIC, NULL);
	/* Gives up this function's hold on the name. The constant table keeps its own, and for an
	   interned string the call does nothing. */
	zend_string_release(const_CONSISTENCY_ANY_name);

	zval const_CONSISTENCY_ONE_value;
	/* One replica's answer is enough, whichever data center it is in; LOCAL_ONE below adds that
	   limit. */
	ZVAL_LONG(&const_CONSISTENCY_ONE_value, 1);
	zend_string *const_CONSISTENCY_ONE_name = zend_string_init_interned("CONSISTENCY_ONE", sizeof("CONSISTENCY_ONE") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_ONE_name, &const_CONSISTENCY_ONE_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_ONE_name);

	zval const_CONSISTENCY_TWO_value;
	/* A fixed count that doesn't grow with the replication factor: with 3 replicas it equals a
	   quorum, with 5 it falls short of the 3 needed. */
	ZVAL_LONG(&const_CONSISTENCY_TWO_value, 2);
	zend_string *const_CONSISTENCY_TWO_name = zend_string_init_interned("CONSISTENCY_TWO", sizeof("CONSISTENCY_TWO") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_TWO_name, &const_CONSISTENCY_TWO_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_TWO_name);

	zval const_CONSISTENCY_THREE_value;
	/* Also a fixed count: with a replication factor of 2 it can't be met, even when all nodes are
	   up. */
	ZVAL_LONG(&const_CONSISTENCY_THREE_value, 3);
	zend_string *const_CONSISTENCY_THREE_name = zend_string_init_interned("CONSISTENCY_THREE", sizeof("CONSISTENCY_THREE") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_THREE_name, &const_CONSISTENCY_THREE_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_THREE_name);

	zval const_CONSISTENCY_QUORUM_value;
	/* A majority of all replicas, rounded down and plus one: 2 of 3, or 3 of 5. Quorum writes and
	   quorum reads therefore overlap in at least one replica. */
	ZVAL_LONG(&const_CONSISTENCY_QUORUM_value, 4);
	zend_string *const_CONSISTENCY_QUORUM_name = zend_string_init_interned("CONSISTENCY_QUORUM", sizeof("CONSISTENCY_QUORUM") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_QUORUM_name, &const_CONSISTENCY_QUORUM_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_QUORUM_name);

	zval const_CONSISTENCY_ALL_value;
	/* Needs every replica, so a single one being down fails the request. */
	ZVAL_LONG(&const_CONSISTENCY_ALL_value, 5);
	zend_string *const_CONSISTENCY_ALL_name = zend_string_init_interned("CONSISTENCY_ALL", sizeof("CONSISTENCY_ALL") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_ALL_name, &const_CONSISTENCY_ALL_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_ALL_name);

	zval const_CONSISTENCY_LOCAL_QUORUM_value;
	/* The majority is counted in the coordinator's data center alone: with 3 replicas in each of
	   two centers it takes 2, where QUORUM takes 4 of 6. */
	ZVAL_LONG(&const_CONSISTENCY_LOCAL_QUORUM_value, 6);
	zend_string *const_CONSISTENCY_LOCAL_QUORUM_name = zend_string_init_interned("CONSISTENCY_LOCAL_QUORUM", sizeof("CONSISTENCY_LOCAL_QUORUM") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_LOCAL_QUORUM_name, &const_CONSISTENCY_LOCAL_QUORUM_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_LOCAL_QUORUM_name);

	zval const_CONSISTENCY_EACH_QUORUM_value;
	/* Needs a majority in each data center separately: with two centers of 3 replicas that is 2
	   and 2, and 3 and 1 would not do. */
	ZVAL_LONG(&const_CONSISTENCY_EACH_QUORUM_value, 7);
	zend_string *const_CONSISTENCY_EACH_QUORUM_name = zend_string_init_interned("CONSISTENCY_EACH_QUORUM", sizeof("CONSISTENCY_EACH_QUORUM") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_EACH_QUORUM_name, &const_CONSISTENCY_EACH_QUORUM_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_EACH_QUORUM_name);

	zval const_CONSISTENCY_SERIAL_value;
	/* Concerns the Paxos phase of conditional statements, so it is no stronger step after
	   EACH_QUORUM; the numbers don't rank the levels by strength. */
	ZVAL_LONG(&const_CONSISTENCY_SERIAL_value, 8);
	zend_string *const_CONSISTENCY_SERIAL_name = zend_string_init_interned("CONSISTENCY_SERIAL", sizeof("CONSISTENCY_SERIAL") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_SERIAL_name, &const_CONSISTENCY_SERIAL_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_SERIAL_name);

	zval const_CONSISTENCY_LOCAL_SERIAL_value;
	/* The same phase kept to one data center, as LOCAL_QUORUM is to QUORUM. */
	ZVAL_LONG(&const_CONSISTENCY_LOCAL_SERIAL_value, 9);
	zend_string *const_CONSISTENCY_LOCAL_SERIAL_name = zend_string_init_interned("CONSISTENCY_LOCAL_SERIAL", sizeof("CONSISTENCY_LOCAL_SERIAL") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_LOCAL_SERIAL_name, &const_CONSISTENCY_LOCAL_SERIAL_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_LOCAL_SERIAL_name);

	zval const_CONSISTENCY_LOCAL_ONE_value;
	/* Comes last with 10 although it asks for little, one more reason not to compare levels with <
	   or >. */
	ZVAL_LONG(&const_CONSISTENCY_LOCAL_ONE_value, 10);
	zend_string *const_CONSISTENCY_LOCAL_ONE_name = zend_string_init_interned("CONSISTENCY_LOCAL_ONE", sizeof("CONSISTENCY_LOCAL_ONE") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CONSISTENCY_LOCAL_ONE_name, &const_CONSISTENCY_LOCAL_ONE_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CONSISTENCY_LOCAL_ONE_name);

	zval const_VERIFY_NONE_value;
	/* The verification values are bit flags; this one has no bit set and so turns the peer checks
	   off. */
	ZVAL_LONG(&const_VERIFY_NONE_value, 0);
	zend_string *const_VERIFY_NONE_name = zend_string_init_interned("VERIFY_NONE", sizeof("VERIFY_NONE") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_VERIFY_NONE_name, &const_VERIFY_NONE_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_VERIFY_NONE_name);

	zval const_VERIFY_PEER_CERT_value;
	/* Bit 0: the peer's certificate has to be present and valid. */
	ZVAL_LONG(&const_VERIFY_PEER_CERT_value, 1);
	zend_string *const_VERIFY_PEER_CERT_name = zend_string_init_interned("VERIFY_PEER_CERT", sizeof("VERIFY_PEER_CERT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_VERIFY_PEER_CERT_name, &const_VERIFY_PEER_CERT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_VERIFY_PEER_CERT_name);

	zval const_VERIFY_PEER_IDENTITY_value;
	/* Bit 1, independent of bit 0, so both checks together are 1 | 2 = 3. A further flag would
	   have to be 4, since 3 is already taken by the combination. */
	ZVAL_LONG(&const_VERIFY_PEER_IDENTITY_value, 2);
	zend_string *const_VERIFY_PEER_IDENTITY_name = zend_string_init_interned("VERIFY_PEER_IDENTITY", sizeof("VERIFY_PEER_IDENTITY") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_VERIFY_PEER_IDENTITY_name, &const_VERIFY_PEER_IDENTITY_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_VERIFY_PEER_IDENTITY_name);

	zval const_BATCH_LOGGED_value;
	/* Batch types are alternatives, not flags, so they must not be combined with |. Zero is a real
	   choice here and doesn't mean "unset". */
	ZVAL_LONG(&const_BATCH_LOGGED_value, 0);
	zend_string *const_BATCH_LOGGED_name = zend_string_init_interned("BATCH_LOGGED", sizeof("BATCH_LOGGED") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_BATCH_LOGGED_name, &const_BATCH_LOGGED_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_BATCH_LOGGED_name);

	zval const_BATCH_UNLOGGED_value;
	/* Skips the batch log, which saves work but gives up the promise that all statements are
	   applied in the end. */
	ZVAL_LONG(&const_BATCH_UNLOGGED_value, 1);
	zend_string *const_BATCH_UNLOGGED_name = zend_string_init_interned("BATCH_UNLOGGED", sizeof("BATCH_UNLOGGED") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_BATCH_UNLOGGED_name, &const_BATCH_UNLOGGED_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_BATCH_UNLOGGED_name);

	zval const_BATCH_COUNTER_value;
	/* Counter updates need a type of their own, because CQL doesn't let them share a batch with
	   other statements. */
	ZVAL_LONG(&const_BATCH_COUNTER_value, 2);
	zend_string *const_BATCH_COUNTER_name = zend_string_init_interned("BATCH_COUNTER", sizeof("BATCH_COUNTER") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_BATCH_COUNTER_name, &const_BATCH_COUNTER_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_BATCH_COUNTER_name);

	zval const_LOG_DISABLED_value;
	/* Log levels grow with the amount of output, and 0 lies below all of them, so no message
	   qualifies. */
	ZVAL_LONG(&const_LOG_DISABLED_value, 0);
	zend_string *const_LOG_DISABLED_name = zend_string_init_interned("LOG_DISABLED", sizeof("LOG_DISABLED") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_LOG_DISABLED_name, &const_LOG_DISABLED_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_LOG_DISABLED_name);

	zval const_LOG_CRITICAL_value;
	/* The lowest level that lets anything through. A message passes when its own level is not
	   above the chosen one. */
	ZVAL_LONG(&const_LOG_CRITICAL_value, 1);
	zend_string *const_LOG_CRITICAL_name = zend_string_init_interned("LOG_CRITICAL", sizeof("LOG_CRITICAL") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_LOG_CRITICAL_name, &const_LOG_CRITICAL_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_LOG_CRITICAL_name);

	zval const_LOG_ERROR_value;
	/* Includes critical messages too: at 2, levels 1 and 2 pass. */
	ZVAL_LONG(&const_LOG_ERROR_value, 2);
	zend_string *const_LOG_ERROR_name = zend_string_init_interned("LOG_ERROR", sizeof("LOG_ERROR") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_LOG_ERROR_name, &const_LOG_ERROR_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_LOG_ERROR_name);

	zval const_LOG_WARN_value;
	/* At 3, warnings join errors and critical messages, while information at 4 is still held back. */
	ZVAL_LONG(&const_LOG_WARN_value, 3);
	zend_string *const_LOG_WARN_name = zend_string_init_interned("LOG_WARN", sizeof("LOG_WARN") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_LOG_WARN_name, &const_LOG_WARN_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_LOG_WARN_name);

	zval const_LOG_INFO_value;
	/* The order runs opposite to severity, so a larger number means a less serious message. */
	ZVAL_LONG(&const_LOG_INFO_value, 4);
	zend_string *const_LOG_INFO_name = zend_string_init_interned("LOG_INFO", sizeof("LOG_INFO") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_LOG_INFO_name, &const_LOG_INFO_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_LOG_INFO_name);

	zval const_LOG_DEBUG_value;
	/* Takes in the five levels from 1 to 5 and leaves out only trace. */
	ZVAL_LONG(&const_LOG_DEBUG_value, 5);
	zend_string *const_LOG_DEBUG_name = zend_string_init_interned("LOG_DEBUG", sizeof("LOG_DEBUG") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_LOG_DEBUG_name, &const_LOG_DEBUG_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_LOG_DEBUG_name);

	zval const_LOG_TRACE_value;
	/* The highest value, so every level passes; a new, more detailed level would have to be 7. */
	ZVAL_LONG(&const_LOG_TRACE_value, 6);
	zend_string *const_LOG_TRACE_name = zend_string_init_interned("LOG_TRACE", sizeof("LOG_TRACE") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_LOG_TRACE_name, &const_LOG_TRACE_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_LOG_TRACE_name);

	zval const_TYPE_TEXT_value;
	/* Unlike the integers, a string value needs memory of its own. It is made persistent because
	   the constant stays after the request ends. */
	zend_string *const_TYPE_TEXT_value_str = zend_string_init("text", strlen("text"), 1);
	/* The zval takes over the only reference and hands it to the constant, which is why the name
	   is released below but the value is not. */
	ZVAL_STR(&const_TYPE_TEXT_value, const_TYPE_TEXT_value_str);
	zend_string *const_TYPE_TEXT_name = zend_string_init_interned("TYPE_TEXT", sizeof("TYPE_TEXT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_TEXT_name, &const_TYPE_TEXT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_TEXT_name);

	zval const_TYPE_ASCII_value;
	/* These type constants hold the CQL type name itself in lower case, so they can be compared
	   with names as CQL writes them. */
	zend_string *const_TYPE_ASCII_value_str = zend_string_init("ascii", strlen("ascii"), 1);
	ZVAL_STR(&const_TYPE_ASCII_value, const_TYPE_ASCII_value_str);
	zend_string *const_TYPE_ASCII_name = zend_string_init_interned("TYPE_ASCII", sizeof("TYPE_ASCII") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_ASCII_name, &const_TYPE_ASCII_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_ASCII_name);

	zval const_TYPE_VARCHAR_value;
	/* CQL treats varchar and text as the same type, yet the two constants hold different strings:
	   TYPE_VARCHAR === TYPE_TEXT is false. */
	zend_string *const_TYPE_VARCHAR_value_str = zend_string_init("varchar", strlen("varchar"), 1);
	ZVAL_STR(&const_TYPE_VARCHAR_value, const_TYPE_VARCHAR_value_str);
	zend_string *const_TYPE_VARCHAR_name = zend_string_init_interned("TYPE_VARCHAR", sizeof("TYPE_VARCHAR") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_VARCHAR_name, &const_TYPE_VARCHAR_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_VARCHAR_name);

	zval const_TYPE_BIGINT_value;
	/* A signed 64-bit integer, a range that a PHP int covers only on 64-bit builds. */
	zend_string *const_TYPE_BIGINT_value_str = zend_string_init("bigint", strlen("bigint"), 1);
	ZVAL_STR(&const_TYPE_BIGINT_value, const_TYPE_BIGINT_value_str);
	zend_string *const_TYPE_BIGINT_name = zend_string_init_interned("TYPE_BIGINT", sizeof("TYPE_BIGINT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_BIGINT_name, &const_TYPE_BIGINT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_BIGINT_name);

	zval const_TYPE_SMALLINT_value;
	/* A signed 16-bit integer, from -32768 to 32767. */
	zend_string *const_TYPE_SMALLINT_value_str = zend_string_init("smallint", strlen("smallint"), 1);
	ZVAL_STR(&const_TYPE_SMALLINT_value, const_TYPE_SMALLINT_value_str);
	zend_string *const_TYPE_SMALLINT_name = zend_string_init_interned("TYPE_SMALLINT", sizeof("TYPE_SMALLINT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_SMALLINT_name, &const_TYPE_SMALLINT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_SMALLINT_name);

	zval const_TYPE_TINYINT_value;
	/* A signed 8-bit integer, from -128 to 127; 200 does not fit, as CQL has no unsigned form. */
	zend_string *const_TYPE_TINYINT_value_str = zend_string_init("tinyint", strlen("tinyint"), 1);
	ZVAL_STR(&const_TYPE_TINYINT_value, const_TYPE_TINYINT_value_str);
	zend_string *const_TYPE_TINYINT_name = zend_string_init_interned("TYPE_TINYINT", sizeof("TYPE_TINYINT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_TINYINT_name, &const_TYPE_TINYINT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_TINYINT_name);

	zval const_TYPE_BLOB_value;
	/* Raw bytes without a character set, where text and ascii restrict what the bytes may be. */
	zend_string *const_TYPE_BLOB_value_str = zend_string_init("blob", strlen("blob"), 1);
	ZVAL_STR(&const_TYPE_BLOB_value, const_TYPE_BLOB_value_str);
	zend_string *const_TYPE_BLOB_name = zend_string_init_interned("TYPE_BLOB", sizeof("TYPE_BLOB") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_BLOB_name, &const_TYPE_BLOB_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_BLOB_name);

	zval const_TYPE_BOOLEAN_value;
	/* Spelled out in full as in CQL; PHP's short form bool would not match this string. */
	zend_string *const_TYPE_BOOLEAN_value_str = zend_string_init("boolean", strlen("boolean"), 1);
	ZVAL_STR(&const_TYPE_BOOLEAN_value, const_TYPE_BOOLEAN_value_str);
	zend_string *const_TYPE_BOOLEAN_name = zend_string_init_interned("TYPE_BOOLEAN", sizeof("TYPE_BOOLEAN") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_BOOLEAN_name, &const_TYPE_BOOLEAN_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_BOOLEAN_name);

	zval const_TYPE_COUNTER_value;
	/* Has 64 bits like bigint but is a separate type, because a counter column is changed by
	   adding to it and not by setting it. */
	zend_string *const_TYPE_COUNTER_value_str = zend_string_init("counter", strlen("counter"), 1);
	ZVAL_STR(&const_TYPE_COUNTER_value, const_TYPE_COUNTER_value_str);
	zend_string *const_TYPE_COUNTER_name = zend_string_init_interned("TYPE_COUNTER", sizeof("TYPE_COUNTER") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_COUNTER_name, &const_TYPE_COUNTER_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_COUNTER_name);

	zval const_TYPE_DECIMAL_value;
	/* An unlimited integer with a scale, so 1.25 is stored exactly as 125 with scale 2. */
	zend_string *const_TYPE_DECIMAL_value_str = zend_string_init("decimal", strlen("decimal"), 1);
	ZVAL_STR(&const_TYPE_DECIMAL_value, const_TYPE_DECIMAL_value_str);
	zend_string *const_TYPE_DECIMAL_name = zend_string_init_interned("TYPE_DECIMAL", sizeof("TYPE_DECIMAL") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_DECIMAL_name, &const_TYPE_DECIMAL_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_DECIMAL_name);

	zval const_TYPE_DOUBLE_value;
	/* A 64-bit binary fraction, the same format as PHP's float. */
	zend_string *const_TYPE_DOUBLE_value_str = zend_string_init("double", strlen("double"), 1);
	ZVAL_STR(&const_TYPE_DOUBLE_value, const_TYPE_DOUBLE_value_str);
	zend_string *const_TYPE_DOUBLE_name = zend_string_init_interned("TYPE_DOUBLE", sizeof("TYPE_DOUBLE") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_DOUBLE_name, &const_TYPE_DOUBLE_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_DOUBLE_name);

	zval const_TYPE_FLOAT_value;
	/* CQL's float has 32 bits, so this is not PHP's float, which matches double above. A value
	   such as 0.1 changes slightly when it is narrowed. */
	zend_string *const_TYPE_FLOAT_value_str = zend_string_init("float", strlen("float"), 1);
	ZVAL_STR(&const_TYPE_FLOAT_value, const_TYPE_FLOAT_value_str);
	zend_string *const_TYPE_FLOAT_name = zend_string_init_interned("TYPE_FLOAT", sizeof("TYPE_FLOAT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_FLOAT_name, &const_TYPE_FLOAT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_FLOAT_name);

	zval const_TYPE_INT_value;
	/* CQL's int has 32 bits, the same limits that Qor\Varint applies in toInt, while a PHP int
	   usually has 64. */
	zend_string *const_TYPE_INT_value_str = zend_string_init("int", strlen("int"), 1);
	ZVAL_STR(&const_TYPE_INT_value, const_TYPE_INT_value_str);
	zend_string *const_TYPE_INT_name = zend_string_init_interned("TYPE_INT", sizeof("TYPE_INT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_INT_name, &const_TYPE_INT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_INT_name);

	zval const_TYPE_TIMESTAMP_value;
	/* Counts milliseconds since 1970, so a PHP time() value has to be multiplied by 1000: 5
	   seconds are 5000. */
	zend_string *const_TYPE_TIMESTAMP_value_str = zend_string_init("timestamp", strlen("timestamp"), 1);
	ZVAL_STR(&const_TYPE_TIMESTAMP_value, const_TYPE_TIMESTAMP_value_str);
	zend_string *const_TYPE_TIMESTAMP_name = zend_string_init_interned("TYPE_TIMESTAMP", sizeof("TYPE_TIMESTAMP") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_TIMESTAMP_name, &const_TYPE_TIMESTAMP_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_TIMESTAMP_name);

	zval const_TYPE_UUID_value;
	/* The type that Qor\Uuid reports; any UUID version fits in it. */
	zend_string *const_TYPE_UUID_value_str = zend_string_init("uuid", strlen("uuid"), 1);
	ZVAL_STR(&const_TYPE_UUID_value, const_TYPE_UUID_value_str);
	zend_string *const_TYPE_UUID_name = zend_string_init_interned("TYPE_UUID", sizeof("TYPE_UUID") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_UUID_name, &const_TYPE_UUID_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_UUID_name);

	zval const_TYPE_VARINT_value;
	/* The type of Qor\Varint, without an upper limit, where bigint stops at 64 bits. */
	zend_string *const_TYPE_VARINT_value_str = zend_string_init("varint", strlen("varint"), 1);
	ZVAL_STR(&const_TYPE_VARINT_value, const_TYPE_VARINT_value_str);
	zend_string *const_TYPE_VARINT_name = zend_string_init_interned("TYPE_VARINT", sizeof("TYPE_VARINT") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_VARINT_name, &const_TYPE_VARINT_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_VARINT_name);

	zval const_TYPE_TIMEUUID_value;
	/* Accepts version 1 UUIDs only, so a random version 4 UUID belongs in a uuid column instead. */
	zend_string *const_TYPE_TIMEUUID_value_str = zend_string_init("timeuuid", strlen("timeuuid"), 1);
	ZVAL_STR(&const_TYPE_TIMEUUID_value, const_TYPE_TIMEUUID_value_str);
	zend_string *const_TYPE_TIMEUUID_name = zend_string_init_interned("TYPE_TIMEUUID", sizeof("TYPE_TIMEUUID") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_TIMEUUID_name, &const_TYPE_TIMEUUID_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_TIMEUUID_name);

	zval const_TYPE_INET_value;
	/* Holds an IPv4 or an IPv6 address under one type name, so the name alone doesn't tell the
	   length: 4 or 16 bytes. */
	zend_string *const_TYPE_INET_value_str = zend_string_init("inet", strlen("inet"), 1);
	ZVAL_STR(&const_TYPE_INET_value, const_TYPE_INET_value_str);
	zend_string *const_TYPE_INET_name = zend_string_init_interned("TYPE_INET", sizeof("TYPE_INET") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_TYPE_INET_name, &const_TYPE_INET_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_TYPE_INET_name);

	zval const_VERSION_value;
	/* The version constants are strings. Compare them with version_compare, since a plain string
	   comparison puts a part of 10 before 9. */
	zend_string *const_VERSION_value_str = zend_string_init("1.0.0", strlen("1.0.0"), 1);
	ZVAL_STR(&const_VERSION_value, const_VERSION_value_str);
	zend_string *const_VERSION_name = zend_string_init_interned("VERSION", sizeof("VERSION") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_VERSION_name, &const_VERSION_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_VERSION_name);

	zval const_CPP_DRIVER_VERSION_value;
	/* Fixed when the extension is built: it is a literal here and isn't asked of the library
	   loaded at run time. */
	zend_string *const_CPP_DRIVER_VERSION_value_str = zend_string_init("2.5.0", strlen("2.5.0"), 1);
	ZVAL_STR(&const_CPP_DRIVER_VERSION_value, const_CPP_DRIVER_VERSION_value_str);
	zend_string *const_CPP_DRIVER_VERSION_name = zend_string_init_interned("CPP_DRIVER_VERSION", sizeof("CPP_DRIVER_VERSION") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CPP_DRIVER_VERSION_name, &const_CPP_DRIVER_VERSION_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CPP_DRIVER_VERSION_name);

	zval const_CPP_DRIVER_QOR_VERSION_value;
	/* A separate literal from the one above, so an update of one doesn't carry over to the other. */
	zend_string *const_CPP_DRIVER_QOR_VERSION_value_str = zend_string_init("1.1.0", strlen("1.1.0"), 1);
	ZVAL_STR(&const_CPP_DRIVER_QOR_VERSION_value, const_CPP_DRIVER_QOR_VERSION_value_str);
	zend_string *const_CPP_DRIVER_QOR_VERSION_name = zend_string_init_interned("CPP_DRIVER_QOR_VERSION", sizeof("CPP_DRIVER_QOR_VERSION") - 1, 1);
	zend_declare_class_constant_ex(class_entry, const_CPP_DRIVER_QOR_VERSION_name, &const_CPP_DRIVER_QOR_VERSION_value, ZEND_ACC_PUBLIC, NULL);
	zend_string_release(const_CPP_DRIVER_QOR_VERSION_name);

	/* The caller gets the engine's own entry with all constants in place; nothing in this function
	   has stored it. */
	return class_entry;
}
