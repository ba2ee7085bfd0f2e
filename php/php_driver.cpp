// The module entry, the module globals and the engine's lifecycle callbacks.
#include "php_driver.hpp"

#include "Qor.hpp"
#include "Qor/Aggregate.hpp"
#include "Qor/Bigint.hpp"
#include "Qor/Blob.hpp"
#include "Qor/Cluster.hpp"
#include "Qor/Cluster/Builder.hpp"
#include "Qor/Collection.hpp"
#include "Qor/Column.hpp"
#include "Qor/Custom.hpp"
#include "Qor/Date.hpp"
#include "Qor/Decimal.hpp"
#include "Qor/DefaultAggregate.hpp"
#include "Qor/DefaultCluster.hpp"
#include "Qor/DefaultColumn.hpp"
#include "Qor/DefaultFunction.hpp"
#include "Qor/DefaultIndex.hpp"
#include "Qor/DefaultKeyspace.hpp"
#include "Qor/DefaultMaterializedView.hpp"
#include "Qor/DefaultSchema.hpp"
#include "Qor/DefaultSession.hpp"
#include "Qor/DefaultTable.hpp"
#include "Qor/Exception.hpp"
#include "Qor/ExecutionOptions.hpp"
#include "Qor/Float.hpp"
#include "Qor/Function.hpp"
#include "Qor/Future.hpp"
#include "Qor/FutureSession.hpp"
#include "Qor/Index.hpp"
#include "Qor/Inet.hpp"
#include "Qor/Keyspace.hpp"
#include "Qor/LineString.hpp"
#include "Qor/Map.hpp"
#include "Qor/MaterializedView.hpp"
#include "Qor/Numeric.hpp"
#include "Qor/Point.hpp"
#include "Qor/Polygon.hpp"
#include "Qor/RetryPolicy.hpp"
#include "Qor/Rows.hpp"
#include "Qor/SSLOptions.hpp"
#include "Qor/SSLOptions/Builder.hpp"
#include "Qor/Schema.hpp"
#include "Qor/Session.hpp"
#include "Qor/Set.hpp"
#include "Qor/Smallint.hpp"
#include "Qor/Statement.hpp"
#include "Qor/Table.hpp"
#include "Qor/Time.hpp"
#include "Qor/Timestamp.hpp"
#include "Qor/TimestampGenerator.hpp"
#include "Qor/Timeuuid.hpp"
#include "Qor/Tinyint.hpp"
#include "Qor/Tuple.hpp"
#include "Qor/UserTypeValue.hpp"
#include "Qor/Uuid.hpp"
#include "Qor/UuidInterface.hpp"
#include "Qor/Value.hpp"
#include "Qor/Varint.hpp"
#include "util/graph.hpp"
#include "util/log.hpp"
#include "util/object.hpp"
#include "util/persistent.hpp"
#include "util/types.hpp"

#include <ext/standard/info.h>

#include <cstdio>

// Storage for the single record behind PHP_DRIVER_G. The module entry gives the engine its address
// and size, and the engine runs the constructor below on it before module startup and the
// destructor after module shutdown.
ZEND_DECLARE_MODULE_GLOBALS(php_driver)

// Null unless the module is built with its test hooks (see testing/test_hooks.cpp).
const zend_function_entry* php_driver_test_functions();

namespace {

// One version row of the phpinfo() table. The suffix is printed straight after the patch number,
// so it has to bring its own separator, as "-rc1" does.
struct version_text {
  const char* label;
  int major, minor, patch;
  const char* suffix;
};

// Rows are printed in this order. The last one is a literal of its own, separate from
// PHP_DRIVER_VERSION, which the module entry reports, so a version change has to touch both
// places.
const version_text versions[] = {
    {"C/C++ QOR driver version", 1, 1, 0, ""},
    {"C/C++ Cassandra driver version", 2, 5, 0, ""},
    {"PHP QOR driver version", 1, 0, 0, "-rc1"},
};

// PHP_INI_ALL lets scripts change both settings at run time. The handlers run at registration, on
// each change, and again when the engine restores a changed value at the end of the request.
PHP_INI_BEGIN()
PHP_INI_ENTRY("qor.log", "qor.log", PHP_INI_ALL, php_driver_on_update_log)
PHP_INI_ENTRY("qor.log_level", "ERROR", PHP_INI_ALL, php_driver_on_update_log_level)
PHP_INI_END()

// Every class and interface, parents and interfaces before the classes that extend or implement
// them. Classes join this list in the order of their groups:
//   1. Qor\Exception and the exception classes;
//   2. values; 3. Qor and the cluster classes; 4. futures, sessions, TLS options, statements and
//   rows; 5. schema; 6. types; 7. retry policies and timestamp generators; 8. graph; 9. geometry.
void php_driver_define_classes() {
  // 1. Exceptions.
  // The interface, then the classes in the order of the table in Qor/Exception.hpp.
  php_driver_define_exceptions();

  // 2. Values.
  php_driver_define_value();
  php_driver_define_numeric();
  php_driver_define_bigint();
  php_driver_define_smallint();
  php_driver_define_tinyint();
  php_driver_define_blob();
  php_driver_define_decimal();
  php_driver_define_float();
  php_driver_define_inet();
  php_driver_define_timestamp();
  php_driver_define_date();
  php_driver_define_time();
  php_driver_define_uuid_interface();
  php_driver_define_timeuuid();
  php_driver_define_uuid();
  php_driver_define_varint();
  php_driver_define_custom();
  php_driver_define_set();
  php_driver_define_map();
  php_driver_define_collection();
  php_driver_define_tuple();
  php_driver_define_user_type_value();

  // 3. The core class and the cluster classes.
  php_driver_define_core();
  php_driver_define_cluster();
  php_driver_define_default_cluster();
  php_driver_define_cluster_builder();

  // 4. Futures, sessions, TLS options, statements and rows.
  php_driver_define_future();
  php_driver_define_future_prepared_statement();
  php_driver_define_future_rows();
  php_driver_define_future_session();
  php_driver_define_future_value();
  php_driver_define_future_close();
  php_driver_define_session();
  php_driver_define_default_session();
  php_driver_define_ssl();
  php_driver_define_ssl_builder();
  php_driver_define_statement();
  php_driver_define_simple_statement();
  php_driver_define_prepared_statement();
  php_driver_define_batch_statement();
  php_driver_define_execution_options();
  php_driver_define_rows();

  // 5. Schema.
  php_driver_define_schema();
  php_driver_define_default_schema();
  php_driver_define_keyspace();
  php_driver_define_default_keyspace();
  php_driver_define_table();
  php_driver_define_default_table();
  php_driver_define_column();
  php_driver_define_default_column();
  php_driver_define_index();
  php_driver_define_default_index();
  php_driver_define_materialized_view();
  php_driver_define_default_materialized_view();
  php_driver_define_function();
  php_driver_define_default_function();
  php_driver_define_aggregate();
  php_driver_define_default_aggregate();

  // 6. Types.
  php_driver_define_type();
  php_driver_define_type_scalar();
  php_driver_define_type_collection();
  php_driver_define_type_set();
  php_driver_define_type_map();
  php_driver_define_type_tuple();
  php_driver_define_type_user_type();
  php_driver_define_type_custom();

  // 7. Retry policies and timestamp generators.
  php_driver_define_retry_policy();
  php_driver_define_retry_policy_default();
  php_driver_define_retry_policy_downgrading_consistency();
  php_driver_define_retry_policy_fallthrough();
  php_driver_define_retry_policy_logging();
  php_driver_define_timestamp_gen();
  php_driver_define_timestamp_gen_monotonic();
  php_driver_define_timestamp_gen_server_side();

  // 8. graph
  php_driver_define_graph_options();
  php_driver_define_graph_options_builder();
  php_driver_define_graph_statement();
  php_driver_define_graph_simple_statement();
  php_driver_define_graph_result();
  php_driver_define_graph_result_set();
  php_driver_define_graph_future_result_set();
  php_driver_define_graph_element();
  php_driver_define_graph_property();
  php_driver_define_graph_edge();
  php_driver_define_graph_path();
  php_driver_define_graph_vertex();
  php_driver_define_graph_vertex_property();
  php_driver_define_graph_default_element();
  php_driver_define_graph_default_property();
  php_driver_define_graph_default_edge();
  php_driver_define_graph_default_path();
  php_driver_define_graph_default_vertex();
  php_driver_define_graph_default_vertex_property();

  // 9. Geometry.
  php_driver_define_point();
  php_driver_define_line_string();
  php_driver_define_polygon();
}

// Runs once per process, before module startup, so neither the module's classes nor its INI values
// exist yet and nothing here may use them.
void php_driver_globals_ctor(void* record) {
  auto* globals = static_cast<zend_php_driver_globals*>(record);
  // Done here and not in module startup, because registering the INI entries there calls the log
  // handlers at once and they should find the log already set up.
  php_driver_log_setup();
  globals->uuid_gen = nullptr;
  // A forked child inherits a copy of this record, generator included. Keeping the pid next to the
  // generator lets code tell whether the current process made it.
  globals->uuid_gen_pid = 0;
  globals->persistent_clusters = 0;
  globals->persistent_sessions = 0;
  // IS_UNDEF marks an empty slot. All 23 slots, twenty scalar and three geometry, start out empty,
  // so reading or releasing one before any Type is made is well defined.
  for (zval& slot : globals->type_cache) {
    ZVAL_UNDEF(&slot);
  }
  // Each iterator is shared by the whole process and can serve one walk at a time, since a new use
  // resets it and loses the position of the one before.
  globals->line_string_iterator = qor_line_string_iterator_new();
  globals->polygon_iterator = qor_polygon_iterator_new();
}

// Runs after module shutdown, once the requests are over. It leaves type_cache alone: request
// shutdown has already emptied the slots, and the objects they held could no longer be released
// here.
void php_driver_globals_dtor(void* record) {
  auto* globals = static_cast<zend_php_driver_globals*>(record);
  // Still null if the process never needed a generator.
  if (globals->uuid_gen != nullptr) {
    cass_uuid_gen_free(globals->uuid_gen);
    globals->uuid_gen = nullptr;
  }
  php_driver_log_teardown();
  qor_line_string_iterator_free(globals->line_string_iterator);
  globals->line_string_iterator = nullptr;
  qor_polygon_iterator_free(globals->polygon_iterator);
  globals->polygon_iterator = nullptr;
}

// The order of the steps matters: logging settings first, then what the classes may rely on, and
// the classes last.
zend_result php_driver_module_startup(INIT_FUNC_ARGS) {
  (void)type;
  // The engine runs the INI handlers right away, "qor.log" first, so the log path and level are
  // in place before anything else logs.
  REGISTER_INI_ENTRIES();
  // Needs module_number because the engine files resource destructors under the module that
  // registered them.
  php_driver_register_resource_types(module_number);
  // Comes before the class definitions so that they can build on the base handlers.
  php_driver_init_base_handlers();
  php_driver_define_classes();
  return SUCCESS;
}

// Undoes only the INI registration. The log, the iterators and the UUID generator are released
// later, by the globals destructor.
zend_result php_driver_module_shutdown(SHUTDOWN_FUNC_ARGS) {
  (void)type;
  UNREGISTER_INI_ENTRIES();
  return SUCCESS;
}

zend_result php_driver_request_startup(INIT_FUNC_ARGS) {
  (void)type;
  (void)module_number;
  // The previous request's shutdown released every slot.
  for (zval& slot : PHP_DRIVER_G(type_cache)) {
    // Overwrites the slot without releasing it, which is right only for an empty slot; a Type
    // still held here would lose its reference and leak.
    ZVAL_UNDEF(&slot);
  }
  return SUCCESS;
}

// The engine calls this before it tears down its object store, so the cached objects can still be
// released normally.
zend_result php_driver_request_shutdown(SHUTDOWN_FUNC_ARGS) {
  (void)type;
  (void)module_number;
  // Cached Types never outlive the request that made them.
  for (zval& slot : PHP_DRIVER_G(type_cache)) {
    // Drops only the cache's own reference, so a Type that a script variable still holds lives on
    // until that goes too. On an empty slot this does nothing.
    zval_ptr_dtor(&slot);
    // Without this the slot would keep a dangling pointer that looks like a cached Type.
    ZVAL_UNDEF(&slot);
  }
  return SUCCESS;
}

void php_driver_module_info(ZEND_MODULE_INFO_FUNC_ARGS) {
  // Reused for each row, which works because a row is printed before the next one is formatted.
  char text[256];
  php_info_print_table_start();
  php_info_print_table_header(2, "Qor support", "enabled");
  for (const version_text& version : versions) {
    // For example 1, 1, 0 with no suffix gives "1.1.0", and 1, 0, 0 with "-rc1" gives "1.0.0-rc1".
    snprintf(text, sizeof(text), "%d.%d.%d%s", version.major, version.minor, version.patch,
             version.suffix);
    php_info_print_table_row(2, version.label, text);
  }
  // The counters belong to this process, so under a server with several workers each page shows
  // only the worker that answered.
  snprintf(text, sizeof(text), "%d", PHP_DRIVER_G(persistent_clusters));
  php_info_print_table_row(2, "Persistent Clusters", text);
  snprintf(text, sizeof(text), "%d", PHP_DRIVER_G(persistent_sessions));
  php_info_print_table_row(2, "Persistent Sessions", text);
  php_info_print_table_end();
  DISPLAY_INI_ENTRIES();
}

// Makes the engine start spl before this module. ZEND_MOD_REQUIRED expands with its own trailing
// comma, hence none before ZEND_MOD_END.
const zend_module_dep php_driver_deps[] = {ZEND_MOD_REQUIRED("spl") ZEND_MOD_END};

} // namespace

// The fields are positional, so their order must follow the engine's struct. The function table
// comes from a call, so the entry is filled in by the library's static initialisation, before the
// engine asks for it.
zend_module_entry php_driver_module_entry = {
    STANDARD_MODULE_HEADER_EX,
    nullptr,
    php_driver_deps,
    PHP_DRIVER_NAME,
    php_driver_test_functions(),
    php_driver_module_startup,
    php_driver_module_shutdown,
    php_driver_request_startup,
    php_driver_request_shutdown,
    php_driver_module_info,
    PHP_DRIVER_VERSION,
    PHP_MODULE_GLOBALS(php_driver),
    php_driver_globals_ctor,
    php_driver_globals_dtor,
    nullptr,
    STANDARD_MODULE_PROPERTIES_EX,
};

extern "C" {
// Defines get_module(), which the engine looks up by name after loading the library, so it needs C
// linkage.
ZEND_GET_MODULE(php_driver)
}
