// The records of the graph classes and what they share: graph results as PHP values, the readers
// of vertices, edges and paths, and the settings of graph options.
#ifndef QOR_PHP_UTIL_GRAPH_HPP
#define QOR_PHP_UTIL_GRAPH_HPP

#include "php_driver.hpp"

#include <qor.h>

#include <cstdint>

// Kinds of a graph result, as the driver numbers them.
enum php_driver_graph_kind : int32_t {
  PHP_DRIVER_GRAPH_NULL = 0,
  PHP_DRIVER_GRAPH_BOOL = 1,
  PHP_DRIVER_GRAPH_NUMBER = 2,
  PHP_DRIVER_GRAPH_STRING = 3,
  PHP_DRIVER_GRAPH_OBJECT = 4,
  PHP_DRIVER_GRAPH_ARRAY = 5,
};

// How deep objects and arrays of one result may nest. The conversion is recursive, so this bounds
// the C stack whatever the server sends.
constexpr int PHP_DRIVER_GRAPH_MAX_DEPTH = 1000;

// Graph option settings, unset as the builder starts them: texts null, consistencies 0xFFFF,
// request timeout -1.
struct php_driver_graph_settings {
  zend_string* language;
  zend_string* source;
  zend_string* name;
  int32_t read_consistency;
  int32_t write_consistency;
  int64_t request_timeout_ms;
};

void php_driver_graph_settings_init(php_driver_graph_settings* settings);
void php_driver_graph_settings_destroy(php_driver_graph_settings* settings);
void php_driver_graph_settings_copy(php_driver_graph_settings* to,
                                    const php_driver_graph_settings* from);

// Qor\Graph\Options: the driver's graph options and the text that joins the persistent cluster
// key (null for options made with new).
struct php_driver_graph_options {
  QorGraphOptions* options;
  zend_string* key_fragment;
  zend_object std;
};

struct php_driver_graph_options_builder {
  php_driver_graph_settings settings;
  zend_object std;
};

struct php_driver_graph_simple_statement {
  zend_string* query; // null until constructed
  zend_object std;
};

struct php_driver_graph_result_set {
  zval results; // list of Qor\Graph\Result in row order
  zend_object std;
};

struct php_driver_graph_result {
  int32_t kind;
  zval value; // scalar, string, or an array of Qor\Graph\Result (object and array kinds)
  zend_object std;
};

struct php_driver_graph_element {
  zval id;
  zend_string* label;
  zval properties; // array of property objects by name
};

struct php_driver_graph_property {
  zend_string* name;
  zval value;
  zval parent; // the element holding the property
};

// Records of Qor\Graph\DefaultElement and Qor\Graph\DefaultVertex.
struct php_driver_graph_default_element {
  php_driver_graph_element element;
  zend_object std;
};

struct php_driver_graph_default_property {
  php_driver_graph_property property;
  zend_object std;
};

struct php_driver_graph_default_edge {
  php_driver_graph_element element;
  zval in_v;
  zend_string* in_v_label;
  zval out_v;
  zend_string* out_v_label;
  zend_object std;
};

struct php_driver_graph_default_vertex_property {
  php_driver_graph_element element;
  php_driver_graph_property property;
  zend_object std;
};

struct php_driver_graph_default_path {
  zval labels;  // list of lists of strings
  zval objects; // list of Qor\Graph\Result
  zend_object std;
};

// Element and property parts of a record.
void php_driver_graph_element_init(php_driver_graph_element* element);
void php_driver_graph_element_destroy(php_driver_graph_element* element);
void php_driver_graph_element_properties(php_driver_graph_element* element, HashTable* props);
void php_driver_graph_element_gc(php_driver_graph_element* element, zend_get_gc_buffer* buffer);
void php_driver_graph_property_init(php_driver_graph_property* property);
void php_driver_graph_property_destroy(php_driver_graph_property* property);
void php_driver_graph_property_properties(php_driver_graph_property* property, HashTable* props);
void php_driver_graph_property_gc(php_driver_graph_property* property, zend_get_gc_buffer* buffer);

// The standard property table of object, ready for the view's entries.
HashTable* php_driver_graph_view(zend_object* object);
void php_driver_graph_view_set(HashTable* view, const char* name, zval* value);
void php_driver_graph_view_set_copy(HashTable* view, const char* name, zval* value);

// A new Qor\Graph\Result of kind into out; value (may be null for none) is taken over.
void php_driver_graph_result_new(zval* out, int32_t kind, zval* value);
// A new Qor\Graph\ResultSet into out over another reference to results (a list).
void php_driver_graph_result_set_new(zval* out, zval* results);

// Converts the graph results of a finished, successful future into a Qor\Graph\ResultSet in
// out: 0, or -1 with an exception pending (out then holds the rows converted so far, or stays
// undefined when the future holds no result set).
int php_driver_create_graph_result_set(CassFuture* future, zval* out);
// One driver result at depth (0 for a row's result) into a new Qor\Graph\Result in out: 0, or
// -1 with an exception pending and out undefined.
int php_driver_create_graph_result(const QorGraphResult* result, int depth, zval* out);

// A string result: a Qor\Point, Qor\LineString or Qor\Polygon when its text reads as one, else
// the PHP string. 0, or -1 with an exception pending and out undefined.
int php_driver_read_graph_string(const QorGraphResult* result, zval* out);

// A new Qor\Graph\FutureResultSet into out, owning future.
void php_driver_graph_future_result_set_new(zval* out, CassFuture* future);

// The readers of the object kind's value array (member name to Qor\Graph\Result); true with the
// new object in out, false (out undefined) when the members do not form that shape.
bool php_driver_create_graph_edge(HashTable* members, zval* out);
bool php_driver_create_graph_vertex(HashTable* members, zval* out);
bool php_driver_create_graph_path(HashTable* members, zval* out);

// Position of the first labels list that holds text, or -1.
zend_long php_driver_graph_path_find_label(zval* labels, const char* text, size_t length);

// The text form of a result's value, into a new string.
zend_string* php_driver_graph_result_to_string(php_driver_graph_result* result);

extern "C" {
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_options_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_options_builder_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_simple_statement_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_result_set_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_result_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_future_result_set_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_element_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_property_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_edge_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_path_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_vertex_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_vertex_property_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_default_element_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_default_property_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_default_edge_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_default_path_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_default_vertex_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_default_vertex_property_ce;
extern PHP_DRIVER_API zend_class_entry* php_driver_graph_statement_ce;
}

void php_driver_define_graph_options();
void php_driver_define_graph_options_builder();
void php_driver_define_graph_statement();
void php_driver_define_graph_simple_statement();
void php_driver_define_graph_result();
void php_driver_define_graph_result_set();
void php_driver_define_graph_future_result_set();
void php_driver_define_graph_element();
void php_driver_define_graph_property();
void php_driver_define_graph_edge();
void php_driver_define_graph_path();
void php_driver_define_graph_vertex();
void php_driver_define_graph_vertex_property();
void php_driver_define_graph_default_element();
void php_driver_define_graph_default_property();
void php_driver_define_graph_default_edge();
void php_driver_define_graph_default_path();
void php_driver_define_graph_default_vertex();
void php_driver_define_graph_default_vertex_property();

#endif
