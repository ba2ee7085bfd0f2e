// Parsers for the type texts of the server's schema tables: marshal class names (servers before
// 3.0.0: the ListType class name followed by the Int32Type class name in parentheses) and CQL type
// texts (3.0.0 and later: frozen<map<text, int>>). They run on the session loop thread while the
// schema is read. They never throw: a text they cannot read gives a null type (or a null result)
// and an ERROR log line.
#ifndef QOR_DATA_TYPE_PARSER_HPP
#define QOR_DATA_TYPE_PARSER_HPP

#include "core/ref_counted.hpp"
#include "core/string_ref.hpp"
#include "values/data_type.hpp"
#include "values/native_type.hpp"

#include <map>
#include <string>
#include <vector>

namespace cass {

// Finds the user types that CQL type texts name. The schema store's keyspaces implement it while
// their rows are read, so the parser knows nothing of the store.
class UserTypeResolver {
public:
  virtual ~UserTypeResolver() = default;

  // The resolver's own object for the user type of that name (the parser derives the variant with
  // the other frozen flag from it when needed), made empty with that frozen flag when the resolver
  // does not hold it yet: its fields come later. Null when the name cannot be resolved.
  virtual SharedRefPtr<const UserType> resolve_user_type(const std::string& name,
                                                         bool is_frozen) = 0;
};

// Types nested deeper than this (parameters of parameters ...) are refused, so a hostile or
// broken text cannot exhaust the stack.
const int MAX_TYPE_NESTING_DEPTH = 64;

// A legacy table comparator split into its clustering types.
class ParseResult : public RefCounted<ParseResult> {
public:
  typedef SharedRefPtr<ParseResult> Ptr;
  // Collection columns named by a ColumnToCollectionType component, by their decoded names.
  typedef std::map<std::string, DataType::ConstPtr> CollectionMap;

  // One type that is not a composite.
  ParseResult(const DataType::ConstPtr& type, bool reversed, const std::string& text)
      : is_composite_(false), types_(1, type), reversed_(1, reversed), texts_(1, text) {}
  ParseResult(const DataType::Vec& types, const std::vector<bool>& reversed,
              const std::vector<std::string>& texts, const CollectionMap& collections)
      : is_composite_(true), types_(types), reversed_(reversed), texts_(texts),
        collections_(collections) {}

  bool is_composite() const { return is_composite_; }
  const DataType::Vec& types() const { return types_; }
  // One flag per type: that clustering component is in descending order.
  const std::vector<bool>& reversed() const { return reversed_; }
  // The class-name text of each type as the comparator wrote it (the key columns derived from a
  // legacy table carry it as their "validator").
  const std::vector<std::string>& texts() const { return texts_; }
  const CollectionMap& collections() const { return collections_; }

private:
  bool is_composite_;
  DataType::Vec types_;
  std::vector<bool> reversed_;
  std::vector<std::string> texts_;
  CollectionMap collections_;
};

class DataTypeClassNameParser {
public:
  // Exact tests of the text's beginning.
  static bool is_reversed(StringRef type);
  static bool is_frozen(StringRef type);
  static bool is_collection(StringRef type);
  static bool is_tuple_type(StringRef type);
  static bool is_user_type(StringRef type);

  // One class-name text; null when it cannot be read.
  static DataType::ConstPtr parse_one(const std::string& type, const NativeDataTypes& native_types);
  // A table comparator; null when it cannot be read.
  static ParseResult::Ptr parse_with_composite(const std::string& type,
                                               const NativeDataTypes& native_types);

private:
  static DataType::ConstPtr parse_one(const std::string& type, const NativeDataTypes& native_types,
                                      int depth);
};

class DataTypeCqlNameParser {
public:
  // A CQL type text. User type names go to the resolver (the keyspace being read, which finds
  // them or adds them empty until their fields come with its type rows); without one they cannot
  // be read. A name in single quotes is a custom type of that class. DataType::NIL when the text
  // cannot be read.
  static DataType::ConstPtr parse(const std::string& type, const NativeDataTypes& native_types,
                                  UserTypeResolver* user_types, bool is_frozen = false);

private:
  static DataType::ConstPtr parse(const std::string& type, const NativeDataTypes& native_types,
                                  UserTypeResolver* user_types, bool is_frozen, int depth);
};

} // namespace cass

#endif
