/*
 * Checks the description texts of error codes by walking one table through cass_error_desc, where
 * success and unlisted codes are expected to give an empty string.
 */
#include "cass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ErrorRow {
  CassError code;
  const char* text;
};

// Every row of the code tables, plus the unlisted values that must give "".
const ErrorRow kErrorRows[] = {
    {CASS_OK, ""},
    {static_cast<CassError>(0x1000001), "Bad parameters"},
    {static_cast<CassError>(0x1000007), "The request queue is full"},
    {static_cast<CassError>(0x1000021), "No custom payload"},
    {static_cast<CassError>(0x1000022), ""},
    {static_cast<CassError>(0x2000000), "Server error"},
    {static_cast<CassError>(0x200000a), "Protocol error"},
    {static_cast<CassError>(0x2002500), "Unprepared"},
    {static_cast<CassError>(0x2002600), ""},
    {static_cast<CassError>(0x3000000), ""},
    {static_cast<CassError>(0x3000005), "Certificate does not match host or IP address"},
    {static_cast<CassError>(0x3000006), "Protocol error"},
};

TEST(ErrorTextTest, DescribesEveryTableRow) {
  for (const ErrorRow& row : kErrorRows) {
    // Building a std::string makes the comparison look at the characters, since two const char
    // pointers would be compared by address. The code prints in hex to match the table.
    EXPECT_EQ(std::string(row.text), cass_error_desc(row.code)) << std::hex << row.code;
  }
}

} // namespace
