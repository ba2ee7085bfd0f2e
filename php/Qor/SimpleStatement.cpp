#include "Qor/Statement.hpp"

#include "Qor/Exception.hpp"
#include "util/object.hpp"

#include "Qor/SimpleStatement_arginfo.h"

zend_class_entry* php_driver_simple_statement_ce = nullptr;

namespace {

zend_object* create_object(zend_class_entry* ce) {
  return php_driver_statement_new(ce, PHP_DRIVER_SIMPLE_STATEMENT);
}

} // namespace

ZEND_METHOD(Qor_SimpleStatement, __construct) {
  zval* cql = nullptr;
  PHP_DRIVER_PARSE_ARGS("z", &cql);
  if (Z_TYPE_P(cql) != IS_STRING) {
    php_driver_throw_bad_argument(cql, "cql", "a string");
    return;
  }
  auto* self = php_driver_statement_fetch(Z_OBJ_P(ZEND_THIS));
  // A copy of the whole text; a second constructor call replaces the first.
  zend_string* text = zend_string_init(Z_STRVAL_P(cql), Z_STRLEN_P(cql), 0);
  if (self->cql != nullptr) zend_string_release(self->cql);
  self->cql = text;
}

void php_driver_define_simple_statement() {
  php_driver_simple_statement_ce = register_class_Qor_SimpleStatement(php_driver_statement_ce);
  php_driver_simple_statement_ce->create_object = create_object;
}
