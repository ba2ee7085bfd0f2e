/* The public headers alone, as C99 with pedantic errors. */
#include <cass.h>
#include <qor.h>

/* Use a few declarations so the check is not an empty translation unit. */
const char* (*qor_header_check_desc)(CassError) = cass_error_desc;
const CassLogLevel qor_header_check_level = CASS_LOG_WARN;
