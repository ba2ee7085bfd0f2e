#include "util/ref_box.hpp"

php_driver_ref_box* php_driver_ref_box_new(void* data, void (*destructor)(void* data),
                                           bool persistent) {
  // pemalloc ends the process when memory is exhausted, emalloc fails the request: both the
  // engine's way.
  auto* box = static_cast<php_driver_ref_box*>(pemalloc(sizeof(php_driver_ref_box), persistent));
  box->count = 1;
  box->destructor = destructor;
  box->data = data;
  return box;
}

void php_driver_ref_box_release(php_driver_ref_box** holder, bool persistent) {
  php_driver_ref_box* box = *holder;
  if (box == nullptr) return;
  if (--box->count > 0) return;
  if (box->destructor != nullptr) box->destructor(box->data);
  box->data = nullptr;
  pefree(box, persistent);
  *holder = nullptr;
}
