/* This is a generated file, edit the .stub.php file instead.
 * Stub hash: c380595cef0fc654ff99e43e4a9fe890824ebc3b */

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_log, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, level, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, message, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, fromOtherThread, _IS_BOOL, 0, "false")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_logFromThreads, 0, 3, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, threads, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, lines, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, message, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, paths, IS_ARRAY, 0, "[]")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_logLevel, 0, 0, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_throwError, 0, 1, IS_NEVER, 0)
	ZEND_ARG_TYPE_INFO(0, code, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, message, IS_STRING, 1, "null")
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, length, IS_LONG, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_throwBadArgument, 0, 3, IS_NEVER, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, name, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, expected, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_hexFromBytes, 0, 1, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, bytes, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_makeUuid, 0, 1, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, version, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, timestamp, IS_LONG, 1, "null")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_addPersistentEntry, 0, 2, IS_VOID, 0)
	ZEND_ARG_TYPE_INFO(0, kind, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, key, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_Qor_Testing_rows, 0, 1, Qor\\Rows, 0)
	ZEND_ARG_TYPE_INFO(0, rows, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_Qor_Testing_connectFutureRows, 0, 3, Qor\\FutureRows, 0)
	ZEND_ARG_TYPE_INFO(0, host, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, port, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, connectTimeoutMs, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_Qor_Testing_closeUnconnected, 0, 0, Qor\\FutureClose, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_parseValidator, 0, 1, IS_ARRAY, 0)
	ZEND_ARG_TYPE_INFO(0, validator, IS_STRING, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_typeCacheSlots, 0, 0, IS_ARRAY, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_Qor_Testing_typeFromDriver, 0, 1, Qor\\Type, 1)
	ZEND_ARG_OBJ_INFO(0, type, Qor\\Type, 1)
	ZEND_ARG_TYPE_INFO_WITH_DEFAULT_VALUE(0, case, IS_STRING, 0, "\"\"")
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_OBJ_INFO_EX(arginfo_Qor_Testing_scalarFromDriver, 0, 2, Qor\\Value, 0)
	ZEND_ARG_TYPE_INFO(0, kind, IS_STRING, 0)
	ZEND_ARG_TYPE_MASK(0, value, MAY_BE_LONG|MAY_BE_STRING, NULL)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_valueHash, 0, 1, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_compareValues, 0, 2, IS_LONG, 0)
	ZEND_ARG_TYPE_INFO(0, a, IS_MIXED, 0)
	ZEND_ARG_TYPE_INFO(0, b, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_varintToBytes, 0, 1, IS_STRING, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_STRING, 0)
ZEND_END_ARG_INFO()

#define arginfo_Qor_Testing_varintFromBytes arginfo_Qor_Testing_hexFromBytes

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_encodeValue, 0, 2, IS_STRING, 1)
	ZEND_ARG_OBJ_INFO(0, type, Qor\\Type, 0)
	ZEND_ARG_TYPE_INFO(0, value, IS_MIXED, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_decodeValue, 0, 3, IS_MIXED, 0)
	ZEND_ARG_OBJ_INFO(0, type, Qor\\Type, 0)
	ZEND_ARG_TYPE_INFO(0, bytes, IS_STRING, 1)
	ZEND_ARG_TYPE_INFO(0, protocolVersion, IS_LONG, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_WITH_RETURN_TYPE_INFO_EX(arginfo_Qor_Testing_decodeRows, 0, 3, IS_ARRAY, 0)
	ZEND_ARG_TYPE_INFO(0, columns, IS_ARRAY, 0)
	ZEND_ARG_TYPE_INFO(0, rows, IS_ARRAY, 0)
	ZEND_ARG_TYPE_INFO(0, protocolVersion, IS_LONG, 0)
ZEND_END_ARG_INFO()


ZEND_FUNCTION(Qor_Testing_log);
/* The arginfo makes level and message required and fromOtherThread optional. The "false" there
   serves reflection and skipped named arguments, so the function body has to start its own
   variable at the same value. */
ZEND_FUNCTION(Qor_Testing_logFromThreads);
/* The paths argument may be left out. Its default is written as the text "[]", which the engine
   evaluates only when a call skips the argument by name. */
ZEND_FUNCTION(Qor_Testing_logLevel);
ZEND_FUNCTION(Qor_Testing_throwError);
/* Declared never, so the body must leave with an exception pending on every path; a plain return
   breaks the declared type. Both message and length accept null, which is also their default. */
ZEND_FUNCTION(Qor_Testing_throwBadArgument);
/* Also never returning. The value is mixed, so a script can hand over any type as the offending
   argument, while name and expected must be strings. */
ZEND_FUNCTION(Qor_Testing_hexFromBytes);
ZEND_FUNCTION(Qor_Testing_makeUuid);
/* The timestamp is a nullable integer, so the body has to tell null apart from 0, which is an
   ordinary integer argument. */
ZEND_FUNCTION(Qor_Testing_addPersistentEntry);
ZEND_FUNCTION(Qor_Testing_rows);
/* The array is turned into an object: the declared result is a Qor\Rows and never null, so a
   failure has to be reported by an exception. */
ZEND_FUNCTION(Qor_Testing_connectFutureRows);
ZEND_FUNCTION(Qor_Testing_closeUnconnected);
/* Takes no arguments and must hand back a Qor\FutureClose object, not null. */
ZEND_FUNCTION(Qor_Testing_parseValidator);
ZEND_FUNCTION(Qor_Testing_typeCacheSlots);
ZEND_FUNCTION(Qor_Testing_typeFromDriver);
/* The type may be null but must still be passed, as it has no default; only case can be left out.
   The result may be null too. */
ZEND_FUNCTION(Qor_Testing_scalarFromDriver);
/* The value is an int|string union, so the body must look at the type it received before reading
   it. */
ZEND_FUNCTION(Qor_Testing_valueHash);
ZEND_FUNCTION(Qor_Testing_compareValues);
ZEND_FUNCTION(Qor_Testing_varintToBytes);
/* The number comes in as a string, which is not bounded by the range of a PHP integer. */
ZEND_FUNCTION(Qor_Testing_varintFromBytes);
/* Shares the arginfo of hexFromBytes through a #define, since both take one string named bytes and
   return a string. A changed signature for one of them needs its own arginfo block. */
ZEND_FUNCTION(Qor_Testing_encodeValue);
/* Checks the value against the Type, encodes it as the only item of a tuple and strips the item's
   4-byte big-endian length. An int 1 is encoded as 00 00 00 04 00 00 00 01 and returns the last
   four bytes; a negative length marks null and returns null. */
ZEND_FUNCTION(Qor_Testing_decodeValue);
/* Builds a one-row result with a single column "v" and returns that cell. Null bytes are written
   as length -1 and come back as null, whereas an empty string is written as length 0. A
   protocolVersion outside 1 to 4 is refused before anything is decoded. */
ZEND_FUNCTION(Qor_Testing_decodeRows);


/* Maps each script name in the Qor\Testing namespace to its C handler and arginfo, so
   Qor\Testing\log runs Qor_Testing_log. The engine checks declared names and counts from the
   arginfo, but the body parses its own arguments, so the two must agree. The table is static,
   giving each source file that includes this header its own copy. ZEND_FE_END must stay last,
   because registration walks the entries until it meets that empty one. */
static const zend_function_entry ext_functions[] = {
	ZEND_NS_FALIAS("Qor\\Testing", log, Qor_Testing_log, arginfo_Qor_Testing_log)
	ZEND_NS_FALIAS("Qor\\Testing", logFromThreads, Qor_Testing_logFromThreads, arginfo_Qor_Testing_logFromThreads)
	ZEND_NS_FALIAS("Qor\\Testing", logLevel, Qor_Testing_logLevel, arginfo_Qor_Testing_logLevel)
	ZEND_NS_FALIAS("Qor\\Testing", throwError, Qor_Testing_throwError, arginfo_Qor_Testing_throwError)
	ZEND_NS_FALIAS("Qor\\Testing", throwBadArgument, Qor_Testing_throwBadArgument, arginfo_Qor_Testing_throwBadArgument)
	ZEND_NS_FALIAS("Qor\\Testing", hexFromBytes, Qor_Testing_hexFromBytes, arginfo_Qor_Testing_hexFromBytes)
	ZEND_NS_FALIAS("Qor\\Testing", makeUuid, Qor_Testing_makeUuid, arginfo_Qor_Testing_makeUuid)
	ZEND_NS_FALIAS("Qor\\Testing", addPersistentEntry, Qor_Testing_addPersistentEntry, arginfo_Qor_Testing_addPersistentEntry)
	ZEND_NS_FALIAS("Qor\\Testing", rows, Qor_Testing_rows, arginfo_Qor_Testing_rows)
	ZEND_NS_FALIAS("Qor\\Testing", connectFutureRows, Qor_Testing_connectFutureRows, arginfo_Qor_Testing_connectFutureRows)
	ZEND_NS_FALIAS("Qor\\Testing", closeUnconnected, Qor_Testing_closeUnconnected, arginfo_Qor_Testing_closeUnconnected)
	ZEND_NS_FALIAS("Qor\\Testing", parseValidator, Qor_Testing_parseValidator, arginfo_Qor_Testing_parseValidator)
	ZEND_NS_FALIAS("Qor\\Testing", typeCacheSlots, Qor_Testing_typeCacheSlots, arginfo_Qor_Testing_typeCacheSlots)
	ZEND_NS_FALIAS("Qor\\Testing", typeFromDriver, Qor_Testing_typeFromDriver, arginfo_Qor_Testing_typeFromDriver)
	ZEND_NS_FALIAS("Qor\\Testing", scalarFromDriver, Qor_Testing_scalarFromDriver, arginfo_Qor_Testing_scalarFromDriver)
	ZEND_NS_FALIAS("Qor\\Testing", valueHash, Qor_Testing_valueHash, arginfo_Qor_Testing_valueHash)
	ZEND_NS_FALIAS("Qor\\Testing", compareValues, Qor_Testing_compareValues, arginfo_Qor_Testing_compareValues)
	ZEND_NS_FALIAS("Qor\\Testing", varintToBytes, Qor_Testing_varintToBytes, arginfo_Qor_Testing_varintToBytes)
	ZEND_NS_FALIAS("Qor\\Testing", varintFromBytes, Qor_Testing_varintFromBytes, arginfo_Qor_Testing_varintFromBytes)
	ZEND_NS_FALIAS("Qor\\Testing", encodeValue, Qor_Testing_encodeValue, arginfo_Qor_Testing_encodeValue)
	ZEND_NS_FALIAS("Qor\\Testing", decodeValue, Qor_Testing_decodeValue, arginfo_Qor_Testing_decodeValue)
	ZEND_NS_FALIAS("Qor\\Testing", decodeRows, Qor_Testing_decodeRows, arginfo_Qor_Testing_decodeRows)
	ZEND_FE_END
};
