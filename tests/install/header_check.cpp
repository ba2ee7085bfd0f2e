// The public headers alone, as C++: they must declare C linkage and use nothing C-only.
#include <cass.h>
#include <qor.h>

extern "C" const char* (*qor_header_check_desc_cpp)(CassError);
const char* (*qor_header_check_desc_cpp)(CassError) = cass_error_desc;
static_assert(sizeof(CassLogMessage().message) == 1024, "the log message area is 1024 bytes");
