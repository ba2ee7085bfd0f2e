// Allocation failure inside the C interface. Each case runs once for every allocation it makes,
// with that one allocation failing (std::bad_alloc from the throwing forms of operator new, null
// from the nothrow forms), and checks that no exception comes out of the C functions and that
// each call gives its success result or, once the failure has struck, its family's failure
// result (after which the case stops, as a caller would). The ASan build's leak check covers what
// a failed call must release.
//
// The binary replaces the global allocation functions, so it is built apart from the other
// driver tests (which keep the sanitizer's own allocator checks).
#include "cass.h"
#include "qor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <ostream>
#include <string>

namespace {

// Allocations on this thread until the one that fails (0: none fails). Other threads (a
// session's loop threads) are never failed.
thread_local long fail_countdown = 0;
thread_local bool fail_struck = false;

bool fail_now() {
  if (fail_countdown > 0 && --fail_countdown == 0) {
    fail_struck = true;
    return true;
  }
  return false;
}

void* allocate(std::size_t size) {
  return fail_now() ? nullptr : std::malloc(size ? size : 1);
}

void* allocate(std::size_t size, std::align_val_t alignment) {
  if (fail_now()) return nullptr;
  const std::size_t align = static_cast<std::size_t>(alignment);
  return std::aligned_alloc(align, (size + align - 1) / align * align + (size == 0 ? align : 0));
}

void* allocate_or_throw(std::size_t size) {
  void* p = allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* allocate_or_throw(std::size_t size, std::align_val_t alignment) {
  void* p = allocate(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

} // namespace

void* operator new(std::size_t size) {
  return allocate_or_throw(size);
}
void* operator new[](std::size_t size) {
  return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return allocate_or_throw(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return allocate_or_throw(size, a);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocate(size, a);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

// Texts longer than a buffer's inline room, so that storing them allocates.
const char* const kLongText = "a text long enough to need a block of its own on the heap";

// Judges the result of each call in one run of a case.
class Probe {
public:
  // True when the call succeeded. False when it gave `failure` after the injected failure struck
  // (the case stops); any other result is a fault.
  bool ok(CassError result, CassError failure, const char* call) {
    if (result == CASS_OK) return true;
    if (result != failure || !fail_struck) {
      fail_countdown = 0; // the report allocates
      ADD_FAILURE() << call << " gave " << cass_error_desc(result) << " (allocation " << allocation_
                    << " failing)";
    }
    return false;
  }
  bool ok(CassError result, const char* call) {
    return ok(result, CASS_ERROR_LIB_INTERNAL_ERROR, call);
  }
  // Handles: null only after the injected failure struck.
  bool handle(const void* handle, const char* call) {
    if (handle != nullptr) return true;
    if (!fail_struck) {
      fail_countdown = 0;
      ADD_FAILURE() << call << " gave null without an allocation failure";
    }
    return false;
  }
  // A future of a call refused for its arguments: failed with `expected`, or with an internal
  // error when the allocation failure struck.
  void failed_future(CassFuture* future, CassError expected, const char* call) {
    if (!handle(future, call)) return;
    const CassError code = cass_future_error_code(future);
    if (code != expected && !(fail_struck && code == CASS_ERROR_LIB_INTERNAL_ERROR)) {
      fail_countdown = 0;
      ADD_FAILURE() << call << " failed with " << cass_error_desc(code);
    }
    cass_future_free(future);
  }

  long allocation_ = 0;
};

struct AllocationCase {
  const char* name;
  std::function<void(Probe&)> body;
};

void cluster_with_contact_points(Probe& run) {
  CassCluster* cluster = cass_cluster_new();
  if (!run.handle(cluster, "cass_cluster_new")) return;
  if (run.ok(cass_cluster_set_contact_points(cluster, "127.0.0.1,127.0.0.2,localhost"),
             "cass_cluster_set_contact_points")) {
    cass_cluster_set_credentials(cluster, kLongText, kLongText);
  }
  cass_cluster_free(cluster);
}

void statement_with_bound_values(Probe& run) {
  CassStatement* statement = cass_statement_new("INSERT INTO ks.t (k, v) VALUES (?, ?)", 2);
  if (!run.handle(statement, "cass_statement_new")) return;
  if (run.ok(cass_statement_bind_string(statement, 0, kLongText), "cass_statement_bind_string")) {
    run.ok(cass_statement_bind_int32(statement, 1, 7), "cass_statement_bind_int32");
  }
  cass_statement_free(statement);
}

void batch_of_statements(Probe& run) {
  CassBatch* batch = cass_batch_new(CASS_BATCH_TYPE_LOGGED);
  if (!run.handle(batch, "cass_batch_new")) return;
  CassStatement* statement = cass_statement_new(kLongText, 0);
  if (run.handle(statement, "cass_statement_new")) {
    run.ok(cass_batch_add_statement(batch, statement), "cass_batch_add_statement");
    cass_statement_free(statement);
  }
  cass_batch_free(batch);
}

void collection_of_texts(Probe& run) {
  CassCollection* list = cass_collection_new(CASS_COLLECTION_TYPE_LIST, 2);
  if (!run.handle(list, "cass_collection_new")) return;
  for (int i = 0; i < 3; ++i) {
    if (!run.ok(cass_collection_append_string(list, kLongText), "cass_collection_append_string")) {
      break;
    }
  }
  cass_collection_free(list);
}

// These builders report a sub-type they could not make as a bad parameter.
void user_type_by_name(Probe& run) {
  CassDataType* type = cass_data_type_new_udt(2);
  if (!run.handle(type, "cass_data_type_new_udt")) return;
  if (run.ok(cass_data_type_add_sub_value_type_by_name(type, "name", CASS_VALUE_TYPE_TEXT),
             CASS_ERROR_LIB_BAD_PARAMETERS, "cass_data_type_add_sub_value_type_by_name") &&
      run.ok(cass_data_type_add_sub_value_type_by_name(type, "count", CASS_VALUE_TYPE_INT),
             CASS_ERROR_LIB_BAD_PARAMETERS, "cass_data_type_add_sub_value_type_by_name")) {
    CassUserType* value = cass_user_type_new_from_data_type(type);
    if (run.handle(value, "cass_user_type_new_from_data_type")) {
      run.ok(cass_user_type_set_string_by_name(value, "name", kLongText),
             "cass_user_type_set_string_by_name");
      cass_user_type_free(value);
    }
  }
  cass_data_type_free(type);
}

void custom_payload(Probe& run) {
  CassCustomPayload* payload = cass_custom_payload_new();
  if (!run.handle(payload, "cass_custom_payload_new")) return;
  cass_custom_payload_set(payload, kLongText, reinterpret_cast<const cass_byte_t*>(kLongText), 20);
  cass_custom_payload_free(payload);
}

// Futures report the failure through themselves.
void futures_of_refused_calls(Probe& run) {
  run.failed_future(cass_session_prepare(nullptr, kLongText), CASS_ERROR_LIB_BAD_PARAMETERS,
                    "cass_session_prepare");
  run.failed_future(cass_session_execute(nullptr, nullptr), CASS_ERROR_LIB_BAD_PARAMETERS,
                    "cass_session_execute");
}

// Geometry builders report a point they could not store as a bad parameter.
void line_string(Probe& run) {
  QorLineString* line = qor_line_string_new();
  if (!run.handle(line, "qor_line_string_new")) return;
  bool ok = true;
  for (int i = 0; ok && i < 40; ++i) {
    ok = run.ok(qor_line_string_add_point(line, i, -i), CASS_ERROR_LIB_BAD_PARAMETERS,
                "qor_line_string_add_point");
  }
  if (ok) run.ok(qor_line_string_finish(line), "qor_line_string_finish");
  qor_line_string_free(line);
}

void graph_object(Probe& run) {
  QorGraphObject* object = qor_graph_object_new();
  if (!run.handle(object, "qor_graph_object_new")) return;
  if (run.ok(qor_graph_object_add_string(object, kLongText, kLongText),
             "qor_graph_object_add_string")) {
    qor_graph_object_finish(object);
  }
  qor_graph_object_free(object);
}

void PrintTo(const AllocationCase& allocation_case, std::ostream* out) {
  *out << allocation_case.name;
}

const AllocationCase kCases[] = {
    {"cluster_with_contact_points", cluster_with_contact_points},
    {"statement_with_bound_values", statement_with_bound_values},
    {"batch_of_statements", batch_of_statements},
    {"collection_of_texts", collection_of_texts},
    {"user_type_by_name", user_type_by_name},
    {"custom_payload", custom_payload},
    {"futures_of_refused_calls", futures_of_refused_calls},
    {"line_string", line_string},
    {"graph_object", graph_object},
};

class CInterfaceAllocationFailure : public ::testing::TestWithParam<AllocationCase> {};

// Fails the first allocation, then the second, ... until a run makes no more allocations than
// the one before it failed (that run then completed untouched).
TEST_P(CInterfaceAllocationFailure, EveryAllocationFailingInTurnGivesTheFamilysResult) {
  long allocation = 1;
  for (; allocation < 100000; ++allocation) {
    Probe run;
    run.allocation_ = allocation;
    fail_struck = false;
    fail_countdown = allocation;
    try {
      GetParam().body(run);
    } catch (...) {
      fail_countdown = 0;
      FAIL() << "an exception left the C interface (allocation " << allocation << " failing)";
    }
    const bool struck = fail_struck;
    fail_countdown = 0;
    if (!struck) break;
  }
  EXPECT_GT(allocation, 1) << "the case allocates nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, CInterfaceAllocationFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AllocationCase>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
