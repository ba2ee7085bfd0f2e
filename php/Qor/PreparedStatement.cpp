/*
 * Registers the prepared statement class and makes its objects through the shared statement
 * constructor, tagged with the prepared kind. The statement class entry must be registered first,
 * since registration here reads it.
 */
#include "Qor/Statement.hpp"

#include "util/object.hpp"

#include "Qor/PreparedStatement_arginfo.h"

zend_class_entry* php_driver_prepared_statement_ce = nullptr;

namespace {

zend_object* create_object(zend_class_entry* ce) {
  return php_driver_statement_new(ce, PHP_DRIVER_PREPARED_STATEMENT);
}

} // namespace

// Private: only a session's prepare makes these objects.
ZEND_METHOD(Qor_PreparedStatement, __construct) {
  PHP_DRIVER_PARSE_NO_ARGS();
}

void php_driver_define_prepared_statement() {
  php_driver_prepared_statement_ce = register_class_Qor_PreparedStatement(php_driver_statement_ce);
  php_driver_prepared_statement_ce->create_object = create_object;
}
