/*
 * Registers the Qor\Session interface and keeps its class entry.
 */
#include "Qor/Session.hpp"

#include "Qor/Session_arginfo.h"

zend_class_entry* php_driver_session_ce = nullptr;

void php_driver_define_session() {
  php_driver_session_ce = register_class_Qor_Session();
}
