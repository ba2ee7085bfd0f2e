/*
 * Implements Qor\BatchStatement, which collects simple and prepared statements with their
 * arguments under one batch type. Each add appends an entry to a hash table made together with the
 * object, and the entry holds references to what the script passed in.
 */
#include "Qor/Statement.hpp"

#include "Qor/Exception.hpp"
#include "util/object.hpp"

#include "Qor/BatchStatement_arginfo.h"

zend_class_entry* php_driver_batch_statement_ce = nullptr;

namespace {

// The destructor of the entries table, run when an entry is removed or the table destroyed. It
// gives back both references taken in add; an undefined arguments slot is fine for zval_ptr_dtor,
// which ignores it.
void free_entry(zval* slot) {
  auto* entry = static_cast<php_driver_batch_statement_entry*>(Z_PTR_P(slot));
  zval_ptr_dtor(&entry->statement);
  zval_ptr_dtor(&entry->arguments);
  efree(entry);
}

zend_object* create_object(zend_class_entry* ce) {
  zend_object* object = php_driver_statement_new(ce, PHP_DRIVER_BATCH_STATEMENT);
  auto* self = php_driver_statement_fetch(object);
  // The table is made here and not in the constructor, so add can rely on it even if a script's
  // constructor call failed.
  ALLOC_HASHTABLE(self->entries);
  zend_hash_init(self->entries, 0, nullptr, free_entry, 0);
  return object;
}

} // namespace

ZEND_METHOD(Qor_BatchStatement, __construct) {
  zval* type = nullptr;
  PHP_DRIVER_PARSE_ARGS("|z", &type);
  auto* self = php_driver_statement_fetch(Z_OBJ_P(ZEND_THIS));
  if (type == nullptr) {
    self->batch_type = CASS_BATCH_TYPE_LOGGED;
    return;
  }
  // A type passed as null is not a long and ends here too; only leaving it out selects the logged
  // batch.
  if (Z_TYPE_P(type) != IS_LONG || Z_LVAL_P(type) < CASS_BATCH_TYPE_LOGGED ||
      Z_LVAL_P(type) > CASS_BATCH_TYPE_COUNTER) {
    php_driver_throw_bad_argument(type, "type", "one of Qor::BATCH_TYPE_*");
    return;
  }
  self->batch_type = static_cast<int32_t>(Z_LVAL_P(type));
}

ZEND_METHOD(Qor_BatchStatement, add) {
  zval* statement = nullptr;
  zval* arguments = nullptr;
  PHP_DRIVER_PARSE_ARGS("O|a!", &statement, php_driver_statement_ce, &arguments);
  const zend_class_entry* ce = Z_OBJCE_P(statement);
  // The classes are compared exactly. A batch also implements Qor\Statement and gets through the
  // parsing above, so this test is what keeps batches from being nested.
  if (ce != php_driver_simple_statement_ce && ce != php_driver_prepared_statement_ce) {
    php_driver_throw_bad_argument(statement, "statement",
                                  "an instance of Qor\\SimpleStatement or Qor\\PreparedStatement");
    return;
  }
  auto* self = php_driver_statement_fetch(Z_OBJ_P(ZEND_THIS));
  auto* entry = static_cast<php_driver_batch_statement_entry*>(
      emalloc(sizeof(php_driver_batch_statement_entry)));
  ZVAL_COPY(&entry->statement, statement);
  if (arguments != nullptr) {
    // The parsed pointer is null both for an explicit null and for a missing argument. The
    // argument count tells them apart: null is stored as NULL, a missing one as UNDEF.
    ZVAL_COPY(&entry->arguments, arguments);
  } else if (ZEND_NUM_ARGS() > 1) {
    ZVAL_NULL(&entry->arguments);
  } else {
    ZVAL_UNDEF(&entry->arguments);
  }
  zend_hash_next_index_insert_ptr(self->entries, entry);
}

void php_driver_define_batch_statement() {
  php_driver_batch_statement_ce = register_class_Qor_BatchStatement(php_driver_statement_ce);
  php_driver_batch_statement_ce->create_object = create_object;
}
