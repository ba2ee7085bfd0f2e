/*
 * Serves one page of a query result to scripts as an iterator and array-like object, and fetches
 * the page after it. The rows sit in a PHP array whose internal pointer is the iteration position.
 * A page with a successor keeps the statement, session and result boxes, from which nextPage and
 * nextPageAsync build the following request. Both methods share next_result, next_rows and
 * next_future, so a fetch already finished or started is reused. Each further page is a new object
 * filled by php_driver_rows_new.
 */
#include "Qor/Rows.hpp"

#include "Qor/Exception.hpp"
#include "Qor/Future.hpp"
#include "util/convert.hpp"
#include "util/future.hpp"
#include "util/object.hpp"
#include "util/paging.hpp"

#include <Zend/zend_exceptions.h>
#include <Zend/zend_interfaces.h>

#include "Qor/Rows_arginfo.h"

zend_class_entry* php_driver_rows_ce = nullptr;

namespace {

zend_object_handlers handlers;

php_driver_rows* fetch(zval* value) {
  return php_driver_fetch<php_driver_rows>(Z_OBJ_P(value));
}

// Every field starts null or undefined, which the methods read as a page with no rows and no
// successor until php_driver_rows_new fills it.
zend_object* create_object(zend_class_entry* ce) {
  auto* self = static_cast<php_driver_rows*>(zend_object_alloc(sizeof(php_driver_rows), ce));
  self->statement = nullptr;
  self->session = nullptr;
  ZVAL_UNDEF(&self->rows);
  ZVAL_UNDEF(&self->next_rows);
  self->result = nullptr;
  self->next_result = nullptr;
  ZVAL_UNDEF(&self->next_future);
  zend_object_std_init(&self->std, ce);
  object_properties_init(&self->std, ce);
  self->std.handlers = &handlers;
  return &self->std;
}

// Gives up this object's reference and clears the field. Only the session box is released with
// persistent set to true.
void release_box(php_driver_ref_box** box, bool persistent) {
  php_driver_ref_box_release(box, persistent);
  *box = nullptr;
}

void php_driver_rows_free_obj(zend_object* object) {
  auto* self = php_driver_fetch<php_driver_rows>(object);
  release_box(&self->result, false);
  release_box(&self->statement, false);
  release_box(&self->session, true);
  release_box(&self->next_result, false);
  zval_ptr_dtor(&self->rows);
  zval_ptr_dtor(&self->next_rows);
  zval_ptr_dtor(&self->next_future);
  ZVAL_UNDEF(&self->rows);
  ZVAL_UNDEF(&self->next_rows);
  ZVAL_UNDEF(&self->next_future);
  zend_object_std_dtor(object);
}

// The next future of a page may hold a next page (a Qor\FutureValue), and rows may hold objects.
HashTable* get_gc(zend_object* object, zval** table, int* count) {
  auto* self = php_driver_fetch<php_driver_rows>(object);
  zend_get_gc_buffer* buffer = zend_get_gc_buffer_create();
  // Fields that are still undefined may be passed too, as the buffer ignores values that are not
  // reference counted.
  zend_get_gc_buffer_add_zval(buffer, &self->rows);
  zend_get_gc_buffer_add_zval(buffer, &self->next_rows);
  zend_get_gc_buffer_add_zval(buffer, &self->next_future);
  zend_get_gc_buffer_use(buffer, table, count);
  return nullptr;
}

// Null when no array has been set; the callers then answer with 0, false or null, or do nothing.
HashTable* rows_of(php_driver_rows* self) {
  return Z_TYPE(self->rows) == IS_ARRAY ? Z_ARRVAL(self->rows) : nullptr;
}

// An offset is a PHP integer of at least 0; anything else throws.
bool read_offset(zval* offset, zend_ulong* out) {
  // The type test is strict: 0 is accepted, while -1 and the string "1" both throw.
  if (Z_TYPE_P(offset) != IS_LONG || Z_LVAL_P(offset) < 0) {
    php_driver_throw_bad_argument(offset, "offset", "a positive integer");
    return false;
  }
  *out = static_cast<zend_ulong>(Z_LVAL_P(offset));
  return true;
}

// Makes the next page from the held next result into out: 0, or -1 with an exception pending.
int php_driver_create_next_rows(php_driver_rows* self, zval* out) {
  // The rows are converted once and kept, so later calls build their page over the same array.
  // After a failed conversion next_rows stays undefined and the next call tries again.
  if (Z_ISUNDEF(self->next_rows)) {
    zval rows;
    if (php_driver_rows_from_result(static_cast<const CassResult*>(self->next_result->data),
                                    &rows) != 0) {
      return -1;
    }
    ZVAL_COPY_VALUE(&self->next_rows, &rows);
  }
  php_driver_rows_new(out, &self->next_rows, self->statement, self->session, self->next_result);
  return 0;
}

// Starts the fetch of the page after this one, from a statement of its own. Null with an
// exception pending.
CassFuture* start_next_fetch(php_driver_rows* self) {
  // The caller must have checked that result is set, since it is read here without a test;
  // statement and session are set whenever result is.
  CassStatement* statement = php_driver_paging_source_next(
      self->statement, static_cast<const CassResult*>(self->result->data));
  if (statement == nullptr) return nullptr;
  CassFuture* future =
      cass_session_execute(static_cast<CassSession*>(self->session->data), statement);
  // The request holds its own reference to the statement.
  cass_statement_free(statement);
  return future;
}

} // namespace

void php_driver_rows_new(zval* out, zval* rows, php_driver_ref_box* statement,
                         php_driver_ref_box* session, php_driver_ref_box* result) {
  object_init_ex(out, php_driver_rows_ce);
  auto* self = fetch(out);
  // The iteration position lives in the array and is shared by the pages over it, so the array
  // must be one the module may move the position of (never an immutable literal).
  if (Z_TYPE_P(rows) == IS_ARRAY && (GC_FLAGS(Z_ARRVAL_P(rows)) & IS_ARRAY_IMMUTABLE)) {
    // The copy is written back through the caller's zval. When that is a page's next_rows, the
    // cached array becomes the copy, and later pages over it share one position.
    ZVAL_ARR(rows, zend_array_dup(Z_ARRVAL_P(rows)));
  }
  ZVAL_COPY(&self->rows, rows);
  // The three boxes are kept together or not at all, and only when another page exists. A non-null
  // result therefore means that there is a next page and that statement and session can be used.
  if (statement != nullptr && session != nullptr && result != nullptr &&
      cass_result_has_more_pages(static_cast<const CassResult*>(result->data))) {
    ++statement->count;
    ++session->count;
    ++result->count;
    self->statement = statement;
    self->session = session;
    self->result = result;
  }
}

ZEND_METHOD(Qor_Rows, __construct) {
  PHP_DRIVER_PARSE_NO_ARGS();
  zend_throw_exception_ex(php_driver_logic_exception_ce, 0,
                          "Instantiation of a Qor\\Rows objects directly is not supported, call "
                          "Qor\\Session::execute() or Qor\\FutureRows::get() instead.");
}

ZEND_METHOD(Qor_Rows, count) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* rows = rows_of(fetch(ZEND_THIS));
  RETURN_LONG(rows != nullptr ? zend_hash_num_elements(rows) : 0);
}

ZEND_METHOD(Qor_Rows, rewind) {
  PHP_DRIVER_PARSE_NO_ARGS();
  if (HashTable* rows = rows_of(fetch(ZEND_THIS))) zend_hash_internal_pointer_reset(rows);
}

ZEND_METHOD(Qor_Rows, current) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* rows = rows_of(fetch(ZEND_THIS));
  zval* row = rows != nullptr ? zend_hash_get_current_data(rows) : nullptr;
  if (row == nullptr) RETURN_NULL();
  RETURN_COPY_DEREF(row);
}

ZEND_METHOD(Qor_Rows, key) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* rows = rows_of(fetch(ZEND_THIS));
  if (rows == nullptr || zend_hash_get_current_data(rows) == nullptr) RETURN_NULL();
  zend_hash_get_current_key_zval(rows, return_value);
}

ZEND_METHOD(Qor_Rows, next) {
  PHP_DRIVER_PARSE_NO_ARGS();
  if (HashTable* rows = rows_of(fetch(ZEND_THIS))) zend_hash_move_forward(rows);
}

ZEND_METHOD(Qor_Rows, valid) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* rows = rows_of(fetch(ZEND_THIS));
  RETURN_BOOL(rows != nullptr && zend_hash_get_current_data(rows) != nullptr);
}

ZEND_METHOD(Qor_Rows, offsetExists) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  zend_ulong index = 0;
  if (!read_offset(offset, &index)) return;
  HashTable* rows = rows_of(fetch(ZEND_THIS));
  RETURN_BOOL(rows != nullptr && zend_hash_index_exists(rows, index));
}

ZEND_METHOD(Qor_Rows, offsetGet) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  zend_ulong index = 0;
  if (!read_offset(offset, &index)) return;
  HashTable* rows = rows_of(fetch(ZEND_THIS));
  // With rows under the keys 0, 1 and 2, offset 2 gives a row and offset 3 gives null without an
  // error; -1 has already thrown in read_offset.
  zval* row = rows != nullptr ? zend_hash_index_find(rows, index) : nullptr;
  if (row == nullptr) RETURN_NULL();
  RETURN_COPY_DEREF(row);
}

ZEND_METHOD(Qor_Rows, offsetSet) {
  zval* offset = nullptr;
  zval* value = nullptr;
  PHP_DRIVER_PARSE_ARGS("zz", &offset, &value);
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0,
                          "Cannot overwrite a row at a given offset, rows are immutable.");
}

ZEND_METHOD(Qor_Rows, offsetUnset) {
  zval* offset = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &offset);
  zend_throw_exception_ex(php_driver_domain_exception_ce, 0,
                          "Cannot delete a row at a given offset, rows are immutable.");
}

ZEND_METHOD(Qor_Rows, isLastPage) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_rows* self = fetch(ZEND_THIS);
  // result stays set after the next page has been fetched, so a page with a successor keeps
  // answering false.
  RETURN_BOOL(self->result == nullptr && self->next_result == nullptr &&
              Z_ISUNDEF(self->next_future));
}

ZEND_METHOD(Qor_Rows, nextPage) {
  zval* timeout = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &timeout);
  php_driver_rows* self = fetch(ZEND_THIS);
  // A result already held is used at once and timeout is ignored. This test must come before the
  // one on next_future, because nextPageAsync may have stored a future there that is not a
  // Qor\FutureRows, and it does so only when next_result is set.
  if (self->next_result == nullptr) {
    if (!Z_ISUNDEF(self->next_future)) {
      if (Z_OBJCE(self->next_future) != php_driver_future_rows_ce) {
        zend_throw_exception_ex(php_driver_runtime_exception_ce, 0, "Unexpected future instance.");
        return;
      }
      auto* future = php_driver_future_fetch<php_driver_future_rows>(Z_OBJ(self->next_future));
      // On failure next_result stays null and next_future is kept, so a later call waits on the
      // same request instead of sending another.
      if (php_driver_future_rows_get_result(future, timeout) != 0) return;
      // The future keeps its own reference to the result box, so this page has to count one more
      // before storing the pointer.
      ++future->result->count;
      self->next_result = future->result;
    } else {
      if (self->result == nullptr) RETURN_NULL();
      CassFuture* future = start_next_fetch(self);
      if (future == nullptr) return;
      // Nothing has been stored on the page yet, so after a timeout or an error a later call sends
      // a new request.
      if (php_driver_future_wait_timed(future, timeout) != 0 ||
          php_driver_future_is_error(future) != 0) {
        cass_future_free(future);
        return;
      }
      // The result has its own reference and outlives the future, which can be freed before the
      // result is tested.
      const CassResult* result = cass_future_get_result(future);
      cass_future_free(future);
      if (result == nullptr) {
        zend_throw_exception_ex(php_driver_runtime_exception_ce, 0,
                                "Future doesn't contain a result.");
        return;
      }
      self->next_result = php_driver_result_box_new(result);
    }
  }
  php_driver_create_next_rows(self, return_value);
}

ZEND_METHOD(Qor_Rows, nextPageAsync) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_rows* self = fetch(ZEND_THIS);
  // Repeated calls return the same future, so at most one is stored per page.
  if (!Z_ISUNDEF(self->next_future)) RETURN_COPY(&self->next_future);
  // nextPage has already fetched the following page, so it is wrapped in a future that is ready
  // and no request is sent.
  if (self->next_result != nullptr) {
    zval page;
    if (php_driver_create_next_rows(self, &page) != 0) return;
    php_driver_future_value_new(&self->next_future, &page);
    zval_ptr_dtor(&page);
    RETURN_COPY(&self->next_future);
  }
  if (self->result == nullptr) {
    // On the last page the future carries no value. It is not stored in next_future, because
    // isLastPage would then answer false.
    php_driver_future_value_new(return_value, nullptr);
    return;
  }
  CassFuture* future = start_next_fetch(self);
  if (future == nullptr) return;
  // The new future shares both boxes with this page, so each is counted once more before it is
  // handed over.
  ++self->statement->count;
  ++self->session->count;
  php_driver_future_rows_new(&self->next_future, future, self->statement, self->session);
  RETURN_COPY(&self->next_future);
}

ZEND_METHOD(Qor_Rows, pagingStateToken) {
  PHP_DRIVER_PARSE_NO_ARGS();
  php_driver_rows* self = fetch(ZEND_THIS);
  // The last page keeps no result and so has no token: null is returned, not an exception.
  if (self->result == nullptr) RETURN_NULL();
  const char* token = nullptr;
  size_t length = 0;
  CassError rc = cass_result_paging_state_token(static_cast<const CassResult*>(self->result->data),
                                                &token, &length);
  if (rc != CASS_OK) {
    php_driver_throw_error(rc);
    return;
  }
  // The token points into memory of the driver result, so the script gets a copied string.
  RETURN_STRINGL(token, length);
}

ZEND_METHOD(Qor_Rows, first) {
  PHP_DRIVER_PARSE_NO_ARGS();
  HashTable* rows = rows_of(fetch(ZEND_THIS));
  if (rows == nullptr) RETURN_NULL();
  // A position of its own, so the iteration position stays where it is.
  HashPosition position;
  zend_hash_internal_pointer_reset_ex(rows, &position);
  zval* row = zend_hash_get_current_data_ex(rows, &position);
  if (row == nullptr) RETURN_NULL();
  RETURN_COPY_DEREF(row);
}

void php_driver_define_rows() {
  php_driver_rows_ce = register_class_Qor_Rows(zend_ce_iterator, zend_ce_arrayaccess);
  php_driver_rows_ce->create_object = create_object;
  // The shared defaults are filled in first; the assignments after it replace single handlers and
  // would be lost in the opposite order.
  php_driver_init_handlers<php_driver_rows>(&handlers);
  handlers.free_obj = php_driver_rows_free_obj;
  handlers.get_gc = get_gc;
  handlers.compare = php_driver_compare_same_class;
}
