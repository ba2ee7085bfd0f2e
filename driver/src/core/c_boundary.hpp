#ifndef QOR_CORE_C_BOUNDARY_HPP
#define QOR_CORE_C_BOUNDARY_HPP

// The wrapper every exported cass_* / qor_* function carries: QOR_C_BEGIN is the first line of
// its body and QOR_C_END(fallback) the last, so that no C++ exception (an allocation failure,
// a length error from a container) unwinds into a C caller. An exception that reaches the end of
// the body makes the function return `fallback`, the result its family already gives for a
// failure: CASS_ERROR_LIB_INTERNAL_ERROR for a CassError, null for a handle, 0 or cass_false
// for a value, an already failed future where the family hands out futures, and nothing
// (QOR_C_END()) for a void function. The fallback itself must not throw.
//
// The pair wraps the body without re-indenting it. tools/dev/c_boundary.py adds it to every
// exported definition that lacks it and, with --check, fails the build's tests when one does.
#define QOR_C_BEGIN try {
#define QOR_C_END(...)                                                                             \
  }                                                                                                \
  catch (...) {                                                                                    \
    return __VA_ARGS__;                                                                            \
  }

#endif
