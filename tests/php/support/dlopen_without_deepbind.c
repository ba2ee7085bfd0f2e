/*
 * Preloaded into the PHP engine when the module is built with AddressSanitizer. The engine opens
 * extensions with RTLD_DEEPBIND, which the sanitizer runtime refuses; this dlopen drops that flag
 * and hands the call on to the next dlopen (the sanitizer's interceptor, then the C library's).
 * Test use only: it is never installed.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>

void* dlopen(const char* file, int mode) {
  static void* (*next_dlopen)(const char*, int);
  if (next_dlopen == NULL) {
    next_dlopen = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
  }
  return next_dlopen(file, mode & ~RTLD_DEEPBIND);
}
