// Include before a generated *_arginfo.h that marks parameters #[\SensitiveParameter]: gen_stub.php
// writes C there, passing the void* of a function-table lookup where a zend_function* is wanted,
// which C++ does not convert implicitly. Undo with #undef zend_hash_str_find_ptr right after.
#ifndef QOR_PHP_UTIL_ARGINFO_CPP_HPP
#define QOR_PHP_UTIL_ARGINFO_CPP_HPP

#include <Zend/zend_attributes.h>

#endif

// Not recursive: the inner name is the engine's inline function.
#define zend_hash_str_find_ptr(ht, key, length)                                                    \
  static_cast<zend_function*>(zend_hash_str_find_ptr((ht), (key), (length)))
