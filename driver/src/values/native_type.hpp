// The built-in types by the names the server's schema tables give them: marshal class names
// (servers before 3.0.0) and CQL names (3.0.0 and later). The type parsers look names up here.
#ifndef QOR_NATIVE_TYPE_HPP
#define QOR_NATIVE_TYPE_HPP

#include "core/string_ref.hpp"
#include "values/data_type.hpp"

#include <map>
#include <string>

namespace cass {

// Filled on the session loop thread before a schema read and only read afterwards. Copies share
// the type objects, which never change, so a copy may be handed to any thread.
class NativeDataTypes {
public:
  using Map = std::map<std::string, DataType::ConstPtr>;

  // Each fills its table once; later calls leave it as it is.
  void init_class_names();
  void init_cql_names();

  // Exact, case-sensitive lookups; DataType::NIL when the name is not a built-in type.
  const DataType::ConstPtr& by_class_name(StringRef name) const;
  const DataType::ConstPtr& by_cql_name(StringRef name) const;

  size_t class_name_count() const { return by_class_name_.size(); }
  size_t cql_name_count() const { return by_cql_name_.size(); }

private:
  static const DataType::ConstPtr& find(const Map& map, StringRef name);

  Map by_class_name_;
  Map by_cql_name_;
};

} // namespace cass

#endif
