/*
 * The expected texts of cass_error_desc, cass_consistency_string, cass_write_type_string and
 * cass_log_level_string: every listed value and the unlisted neighbours that must give "".
 * Written out by hand (not derived from cass.h) so a wrong row in the header is caught. Shared by
 * the C++ unit test and the C program that checks the installed library. C99 and C++.
 */
#ifndef QOR_TEST_TEXT_TABLES_H
#define QOR_TEST_TEXT_TABLES_H

/* Pairs numeric values with the exact text expected for each, in one table per text function, for
   a caller to loop over with QOR_ROW_COUNT. The values are plain numbers and not enum types, so a
   table can also hold numbers that no enumerator has; the caller casts them just before the call.
   The tables are static, so each source file that includes them gets its own copy. */
typedef struct {
  /* unsigned long has at least 32 bits in both languages, enough for the largest value here,
     0xffffffff. */
  unsigned long value;
  const char* text;
} QorTextRow;

/* The byte above the low 24 bits groups the codes, so 0x200000a is code 0x0a of group 2. Empty
   texts mark the edges of the runs: 0x1000021 is the last text of group 1 and 0x1000022 must give
   nothing. A text need not be unique: "Protocol error" belongs to both 0x200000a and 0x3000006. */
static const QorTextRow qor_error_rows[] = {
    {0x0000000, ""},
    {0x1000000, ""},
    {0x1000001, "Bad parameters"},
    {0x1000002, "No streams available"},
    {0x1000003, "Unable to initialize"},
    {0x1000004, "Unable to encode message"},
    {0x1000005, "Unable to resolve host"},
    {0x1000006, "Unexpected response from server"},
    {0x1000007, "The request queue is full"},
    {0x1000008, "No available IO threads"},
    {0x1000009, "Write error"},
    {0x100000a, "No hosts available"},
    {0x100000b, "Index out of bounds"},
    {0x100000c, "Invalid item count"},
    {0x100000d, "Invalid value type"},
    {0x100000e, "Request timed out"},
    {0x100000f, "Unable to set keyspace"},
    {0x1000010, "Callback already set"},
    {0x1000011, "Invalid statement type"},
    {0x1000012, "No value or column for name"},
    {0x1000013, "Unable to find supported protocol version"},
    {0x1000014, "NULL value specified"},
    {0x1000015, "Not implemented"},
    {0x1000016, "Unable to connect"},
    {0x1000017, "Unable to close"},
    {0x1000018, "No paging state"},
    {0x1000019, "Parameter unset"},
    {0x100001a, "Invalid error result type"},
    {0x100001b, "Invalid future type"},
    {0x100001c, "Internal error"},
    {0x100001d, "Invalid custom type"},
    {0x100001e, "Invalid data"},
    {0x100001f, "Not enough data"},
    {0x1000020, "Invalid state"},
    {0x1000021, "No custom payload"},
    {0x1000022, ""},
    {0x2000000, "Server error"},
    {0x200000a, "Protocol error"},
    {0x2000100, "Bad credentials"},
    {0x2001000, "Unavailable"},
    {0x2001001, "Overloaded"},
    {0x2001002, "Is bootstrapping"},
    {0x2001003, "Truncate error"},
    {0x2001100, "Write timeout"},
    {0x2001200, "Read timeout"},
    {0x2001300, "Read failure"},
    {0x2001400, "Function failure"},
    {0x2001500, "Write failure"},
    {0x2002000, "Syntax error"},
    {0x2002100, "Unauthorized"},
    {0x2002200, "Invalid query"},
    {0x2002300, "Configuration error"},
    {0x2002400, "Already exists"},
    {0x2002500, "Unprepared"},
    {0x2000001, ""},
    {0x2001004, ""},
    {0x2002600, ""},
    {0x3000000, ""},
    {0x3000001, "Unable to load certificate"},
    {0x3000002, "Unable to load private key"},
    {0x3000003, "No peer certificate"},
    {0x3000004, "Invalid peer certificate"},
    {0x3000005, "Certificate does not match host or IP address"},
    {0x3000006, "Protocol error"},
    {0x3000007, ""},
    {0x4000001, ""},
    {0xffffffff, ""},
};

/* The values run from 0 to 10, with 0xffff standing apart. The rows 0xfffe and 0x10000 probe both
   sides of it, so a lookup that answers UNKNOWN for whatever it does not find would fail. */
static const QorTextRow qor_consistency_rows[] = {
    {0, "ANY"},          {1, "ONE"},           {2, "TWO"},           {3, "THREE"},
    {4, "QUORUM"},       {5, "ALL"},           {6, "LOCAL_QUORUM"},  {7, "EACH_QUORUM"},
    {8, "SERIAL"},       {9, "LOCAL_SERIAL"},  {10, "LOCAL_ONE"},    {11, ""},
    {0xfffe, ""},        {0xffff, "UNKNOWN"},  {0x10000, ""},
};

/* Here 0 has no text, unlike in the consistency table, where 0 is ANY. */
static const QorTextRow qor_write_type_rows[] = {
    {0, ""},         {1, "SIMPLE"},   {2, "BATCH"}, {3, "UNLOGGED_BATCH"},
    {4, "COUNTER"},  {5, "BATCH_LOG"}, {6, "CAS"},  {7, ""},
};

static const QorTextRow qor_log_level_rows[] = {
    {0, ""},     {1, "CRITICAL"}, {2, "ERROR"}, {3, "WARN"},
    {4, "INFO"}, {5, "DEBUG"},    {6, "TRACE"}, {7, ""},
};

/* Needs the array itself: on a pointer, such as an array received as a parameter, sizeof would
   measure the pointer and the count would be wrong. */
#define QOR_ROW_COUNT(rows) (sizeof(rows) / sizeof((rows)[0]))

#endif
