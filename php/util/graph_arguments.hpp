// Graph queries from a script: the options array of executeGraph turned into a driver graph
// statement with its per-query options, client timestamp and JSON arguments.
#ifndef QOR_PHP_UTIL_GRAPH_ARGUMENTS_HPP
#define QOR_PHP_UTIL_GRAPH_ARGUMENTS_HPP

#include "php_driver.hpp"

#include <qor.h>

#include <cstddef>

struct php_driver_default_session;

// Each returns what the caller owns, or null with an exception pending. options may be null.
QorGraphStatement* php_driver_create_graph_statement(php_driver_default_session* session,
                                                     const char* query, size_t length,
                                                     zval* options);
QorGraphOptions* php_driver_graph_options_from_array(php_driver_default_session* session,
                                                     zval* options);
// A finished object writer of the arguments array (text keys only).
QorGraphObject* php_driver_graph_arguments_to_object(zval* arguments);

#endif
