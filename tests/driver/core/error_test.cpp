#include "cass.h"

#include <gtest/gtest.h>

#include <string>

#include "../../install/text_tables.h"

namespace {

// In C++ an enum may only hold values within its range, so rows above max_value (codes no enum
// member comes near) are checked only by the C program against the installed library.
template <class Enum, size_t N>
void expect_texts(const QorTextRow (&rows)[N], const char* (*text_of)(Enum), const char* what,
                  unsigned long max_value) {
  for (const QorTextRow& row : rows) {
    if (row.value > max_value) continue;
    const char* text = text_of(static_cast<Enum>(row.value));
    ASSERT_NE(text, nullptr) << what << " 0x" << std::hex << row.value;
    EXPECT_EQ(std::string(text), row.text) << what << " 0x" << std::hex << row.value;
  }
}

TEST(ErrorTextTest, ErrorDescriptionsForEveryRowAndUnlistedCode) {
  expect_texts(qor_error_rows, cass_error_desc, "cass_error_desc", 0x3ffffff);
}

TEST(ErrorTextTest, ConsistencyNames) {
  expect_texts(qor_consistency_rows, cass_consistency_string, "cass_consistency_string", 0xffff);
}

TEST(ErrorTextTest, WriteTypeNames) {
  expect_texts(qor_write_type_rows, cass_write_type_string, "cass_write_type_string", 7);
}

TEST(ErrorTextTest, LogLevelNames) {
  expect_texts(qor_log_level_rows, cass_log_level_string, "cass_log_level_string", 7);
}

TEST(ErrorTextTest, CodesAreSourceShiftedOverCode) {
  EXPECT_EQ(CASS_ERROR(CASS_ERROR_SOURCE_SERVER, 0x2200), 0x2002200);
  EXPECT_EQ(CASS_ERROR_LIB_UNABLE_TO_ENCODE_MESSAGE, 0x1000004);
  EXPECT_EQ(CASS_ERROR_SERVER_UNPREPARED, 0x2002500);
  EXPECT_EQ(CASS_ERROR_SSL_PROTOCOL_ERROR, 0x3000006);
  // A server code no row names still forms a code; its text is empty.
  EXPECT_STREQ(cass_error_desc(static_cast<CassError>(CASS_ERROR(CASS_ERROR_SOURCE_SERVER, 0x1234))), "");
}

} // namespace
