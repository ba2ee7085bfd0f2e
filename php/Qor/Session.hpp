// Qor\Session: the interface of a connected session.
#ifndef QOR_PHP_QOR_SESSION_HPP
#define QOR_PHP_QOR_SESSION_HPP

#include "php_driver.hpp"

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_session_ce;
}

void php_driver_define_session();

#endif
