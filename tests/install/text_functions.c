/* Checks the text functions of the installed library from C. */
#include <cass.h>
#include <qor.h>

#include <stdio.h>
#include <string.h>

#include "text_tables.h"

/* Runs every row of the expected-text tables through the matching library function and keeps one
   running count of mismatches. main walks the four tables in turn and check judges one answer at a
   time, so a mismatch does not end the run and one run reports them all. The count alone decides
   the exit status: 1 after a mismatch, otherwise 0. */
static int failures = 0;

static void check(const char* what, unsigned long value, const char* got, const char* expected) {
  /* NULL is tested first because strcmp on a null pointer is undefined. A null answer fails even
     where the table expects an empty text. */
  if (got == NULL || strcmp(got, expected) != 0) {
    fprintf(stderr, "%s(0x%lx): got \"%s\", expected \"%s\"\n", what, value,
            got != NULL ? got : "(null)", expected);
    ++failures;
  }
}

int main(void) {
  size_t i;
  for (i = 0; i < QOR_ROW_COUNT(qor_error_rows); ++i) {
    check("cass_error_desc", qor_error_rows[i].value,
          cass_error_desc((CassError)qor_error_rows[i].value), qor_error_rows[i].text);
  }
  for (i = 0; i < QOR_ROW_COUNT(qor_consistency_rows); ++i) {
    check("cass_consistency_string", qor_consistency_rows[i].value,
          cass_consistency_string((CassConsistency)qor_consistency_rows[i].value),
          qor_consistency_rows[i].text);
  }
  for (i = 0; i < QOR_ROW_COUNT(qor_write_type_rows); ++i) {
    check("cass_write_type_string", qor_write_type_rows[i].value,
          cass_write_type_string((CassWriteType)qor_write_type_rows[i].value),
          qor_write_type_rows[i].text);
  }
  for (i = 0; i < QOR_ROW_COUNT(qor_log_level_rows); ++i) {
    check("cass_log_level_string", qor_log_level_rows[i].value,
          cass_log_level_string((CassLogLevel)qor_log_level_rows[i].value),
          qor_log_level_rows[i].text);
  }
  if (failures > 0) {
    fprintf(stderr, "%d text checks failed\n", failures);
    return 1;
  }
  printf("all text checks passed\n");
  return 0;
}
