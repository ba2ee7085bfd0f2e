// The process's UUID generator and the three ways the UUID classes make UUIDs from it.
#ifndef QOR_PHP_UTIL_UUID_HPP
#define QOR_PHP_UTIL_UUID_HPP

#include "php_driver.hpp"

// The generator of this process, made on first use and made anew whenever the process id
// changed: a forked child never continues its parent's random or clock sequence. Null only when
// the generator cannot be created.
CassUuidGen* php_driver_process_uuid_gen();

// Each fills out, or leaves it as it was when there is no generator.
void php_driver_make_random_uuid(CassUuid* out);                     // version 4
void php_driver_make_time_uuid(CassUuid* out);                       // version 1, now
void php_driver_make_time_uuid_at(int64_t timestamp, CassUuid* out); // version 1, ms since epoch

#endif
