#!/usr/bin/env python3
"""tools/dev/c_boundary.py on a small checkout: what it inserts, that a second run changes
nothing, and what --check reports.

    python3 tests/install/c_boundary_script_test.py <checkout root>
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "tools/dev/c_boundary.py")

HEADER = """\
CASS_EXPORT CassError cass_thing_set(CassThing* thing, int value);
CASS_EXPORT CassThing* cass_thing_new(void);
CASS_EXPORT void cass_thing_free(CassThing* thing);
CASS_EXPORT size_t
cass_thing_count(const CassThing* thing,
                 int (*filter)(int));
CASS_EXPORT CassFuture* cass_thing_flush(CassThing* thing);
CASS_EXPORT CassError cass_thing_set_int(CassThing* thing, int value);
CASS_EXPORT CassError cass_thing_set_text_n(CassThing* thing, const char* value, size_t length);
"""

SOURCE = """\
#include "values/thing.hpp"

#include "core/buffer.hpp"

#include <new>

extern "C" {

CassError cass_thing_set(CassThing* thing, int value) {
  if (thing == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return cass_thing_set_int(thing, value);
}

CassThing* cass_thing_new(void) { return new Thing(); }

void cass_thing_free(CassThing* thing) {}

size_t cass_thing_count(const CassThing* thing,
                        int (*filter)(int)) {
  if (thing == nullptr) return 0; }

CassFuture* cass_thing_flush(CassThing* thing) {
  return flush("{ not a brace }", '}');
}

#define SETTER(kind, params)                                            \\
  CassError cass_thing_set_##kind(CassThing* thing QOR_EXPAND params) { \\
    return to_impl(thing)->set(value);                                  \\
  }
SETTER(int, (, int value))
SETTER(text_n, (, const char* value, size_t length))

} // extern "C"
"""

WRAPPED = """\
#include "values/thing.hpp"

#include "core/buffer.hpp"
#include "core/c_boundary.hpp"
#include "session/future.hpp"

#include <new>

extern "C" {

CassError cass_thing_set(CassThing* thing, int value) {
  QOR_C_BEGIN
  if (thing == nullptr) return CASS_ERROR_LIB_BAD_PARAMETERS;
  return cass_thing_set_int(thing, value);
  QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)
}

CassThing* cass_thing_new(void) {
  QOR_C_BEGIN
  return new Thing();
  QOR_C_END(nullptr)
}

void cass_thing_free(CassThing* thing) {
  QOR_C_BEGIN
  QOR_C_END()
}

size_t cass_thing_count(const CassThing* thing,
                        int (*filter)(int)) {
  QOR_C_BEGIN
  if (thing == nullptr) return 0;
  QOR_C_END(0)
}

CassFuture* cass_thing_flush(CassThing* thing) {
  QOR_C_BEGIN
  return flush("{ not a brace }", '}');
  QOR_C_END(cass::internal_error_future())
}

#define SETTER(kind, params)                                            \\
  CassError cass_thing_set_##kind(CassThing* thing QOR_EXPAND params) { \\
    QOR_C_BEGIN                                                         \\
    return to_impl(thing)->set(value);                                  \\
    QOR_C_END(CASS_ERROR_LIB_INTERNAL_ERROR)                            \\
  }
SETTER(int, (, int value))
SETTER(text_n, (, const char* value, size_t length))

} // extern "C"
"""


class CBoundaryScript(unittest.TestCase):
    maxDiff = None
    def setUp(self):
        self.root = tempfile.TemporaryDirectory()
        for folder in ["driver/include/cass", "driver/src/values", "extended/src"]:
            os.makedirs(os.path.join(self.root.name, folder))
        self.write("driver/include/cass.h", HEADER)
        self.write("driver/include/qor.h", "")
        for part in ["values.h", "results.h", "cluster.h", "requests.h", "schema.h"]:
            self.write("driver/include/cass/" + part, "")
        self.write("driver/src/values/thing.cpp", SOURCE)

    def tearDown(self):
        self.root.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.root.name, name), "w") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.root.name, name)) as f:
            return f.read()

    def run_script(self, *args):
        return subprocess.run([sys.executable, SCRIPT, "--root", self.root.name, *args],
                              capture_output=True, text=True)

    def test_wraps_every_kind_of_definition_once(self):
        self.assertEqual(self.run_script().returncode, 0)
        self.assertEqual(self.read("driver/src/values/thing.cpp"), WRAPPED)
        self.assertEqual(self.run_script().returncode, 0)
        self.assertEqual(self.read("driver/src/values/thing.cpp"), WRAPPED)

    def test_check_names_each_unwrapped_definition_and_changes_nothing(self):
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.read("driver/src/values/thing.cpp"), SOURCE)
        for name in ["cass_thing_set", "cass_thing_new", "cass_thing_free", "cass_thing_count",
                     "cass_thing_flush", "cass_thing_set_int"]:
            self.assertIn(f"{name}: no QOR_C_BEGIN", result.stderr)
        self.run_script()
        self.assertEqual(self.run_script("--check").returncode, 0)

    def test_check_fails_on_a_wrong_fallback_or_a_missing_definition(self):
        self.write("driver/src/values/thing.cpp", WRAPPED.replace("QOR_C_END(0)", "QOR_C_END(1)"))
        self.write("driver/include/qor.h", "CASS_EXPORT void qor_gone(void);\n")
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("cass_thing_count: returns 1 where its family gives 0", result.stderr)
        self.assertIn("qor_gone: declared but no definition found", result.stderr)

    def test_an_enum_without_a_fallback_stops_the_script(self):
        self.write("driver/include/qor.h", "CASS_EXPORT QorColour qor_colour(void);\n")
        self.write("driver/src/values/colour.cpp", "QorColour qor_colour(void) { return 0; }\n")
        result = self.run_script()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no fallback for the return type 'QorColour'", result.stderr)


if __name__ == "__main__":
    unittest.main()
