// A reference-counted box through which several PHP objects (and persistent resources) share one
// driver object: a session, a result, a statement, a schema snapshot. The last release runs the
// destructor on the data.
#ifndef QOR_PHP_UTIL_REF_BOX_HPP
#define QOR_PHP_UTIL_REF_BOX_HPP

#include "php_driver.hpp"

#include <cstdint>

// The count is a plain integer: boxes are touched only on the PHP request thread. A box lives in
// process memory when it may outlive the request (persistent sessions), else in request memory;
// every release names the same choice as the creation. A holder takes another reference by
// adding 1 to count itself.
struct php_driver_ref_box {
  int64_t count;
  void (*destructor)(void* data);
  void* data;
};

php_driver_ref_box* php_driver_ref_box_new(void* data, void (*destructor)(void* data),
                                           bool persistent);

// Drops the holder's reference. The last one runs the destructor, frees the box and clears the
// holder; while others remain the holder still points to the box and the caller forgets it. A
// holder without a box is left alone.
void php_driver_ref_box_release(php_driver_ref_box** holder, bool persistent);

#endif
