/*
 * Keeps one UUID generator per process in the module globals and draws random, current-time and
 * given-time UUIDs from it.
 */
#include "util/uuid.hpp"

#include <unistd.h>

CassUuidGen* php_driver_process_uuid_gen() {
  int32_t pid = static_cast<int32_t>(getpid());
  if (PHP_DRIVER_G(uuid_gen) == nullptr || PHP_DRIVER_G(uuid_gen_pid) != pid) {
    // A generator is present here only after the process id changed; it is freed before its
    // replacement is made.
    if (PHP_DRIVER_G(uuid_gen) != nullptr) cass_uuid_gen_free(PHP_DRIVER_G(uuid_gen));
    PHP_DRIVER_G(uuid_gen) = cass_uuid_gen_new();
    // After a failed creation the generator stays null, so the next call tries again.
    PHP_DRIVER_G(uuid_gen_pid) = PHP_DRIVER_G(uuid_gen) != nullptr ? pid : 0;
  }
  return PHP_DRIVER_G(uuid_gen);
}

void php_driver_make_random_uuid(CassUuid* out) {
  CassUuidGen* gen = php_driver_process_uuid_gen();
  if (gen != nullptr) cass_uuid_gen_random(gen, out);
}

void php_driver_make_time_uuid(CassUuid* out) {
  CassUuidGen* gen = php_driver_process_uuid_gen();
  if (gen != nullptr) cass_uuid_gen_time(gen, out);
}

void php_driver_make_time_uuid_at(int64_t timestamp, CassUuid* out) {
  CassUuidGen* gen = php_driver_process_uuid_gen();
  if (gen != nullptr) cass_uuid_gen_from_time(gen, static_cast<cass_uint64_t>(timestamp), out);
}
