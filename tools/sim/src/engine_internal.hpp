// The engine's internal state, shared by the files that implement it.
#pragma once

#include "engine.hpp"

#include <algorithm>
#include <cstring>
#include <set>

namespace qorsim {

struct ColumnDefn {
  std::string name;
  TypePtr type;
  // A column counts as regular until something sets another kind, so code that builds key or
  // static columns has to set it.
  enum K { kPartition, kClustering, kRegular, kStatic } kind = kRegular;
  int position = -1;
  // Reverses this column's order in ClusteringLess, which consults it only for columns listed in
  // the table's ck.
  bool desc = false;
};

struct IndexDef {
  std::string name;
  std::string column;      // the indexed column
  std::string target_kind; // "", "keys", "values", "entries", "full"
  std::string kind;        // COMPOSITES, KEYS, CUSTOM
  std::vector<std::pair<std::string, std::string>> options;
};

struct TableDef;

// Orders the rows of a partition by the table's own clustering definition. It holds a plain
// pointer and reads columns and ck at each comparison, so the TableDef must outlive the map and
// stay at the same address. Changing ck, a clustering type or desc while rows exist would leave
// the map sorted by a rule it no longer follows.
struct ClusteringLess {
  const TableDef* table;
  bool operator()(const std::vector<Bytes>& a, const std::vector<Bytes>& b) const;
};

// There is no default constructor, because the row map needs a comparator tied to its table. As a
// result data[key] does not compile on TableDef::data; a new partition has to be emplaced with a
// ClusteringLess.
struct Partition {
  explicit Partition(ClusteringLess less) : rows(less) {}
  // Kept apart from rows, so a partition can hold static values while it has no clustering row at
  // all.
  Row statics;
  // Keyed by the encoded clustering values. Without clustering columns the key is an empty vector,
  // and since two empty keys compare as equivalent, such a partition holds at most one row.
  std::map<std::vector<Bytes>, Row, ClusteringLess> rows;
};

using Generator = std::function<std::vector<Row>(const ExecContext&)>;

struct TableDef {
  std::string keyspace, name;
  Bytes id;
  std::vector<ColumnDefn> columns; // definition order
  // The entries of ck are indexes into columns: ClusteringLess uses ck[i] to find the column of
  // the i-th value in a row key. Erasing or reordering columns without renumbering them would make
  // comparisons use the wrong type and direction.
  std::vector<size_t> pk, ck;
  std::map<std::string, std::string> scalar_options;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> map_options;
  std::vector<IndexDef> indexes;
  std::map<Bytes, Partition> data;
  // An empty std::function throws when called, so test it before use. It receives the ExecContext,
  // which lets the rows depend on who is asking.
  Generator generator; // set for system tables
  bool counter = false;

  // Exact, case-sensitive scan in definition order. A missing column gives SIZE_MAX, which must be
  // checked before it is used as an index; require() does that check.
  size_t find(const std::string& col) const {
    for (size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].name == col) return i;
    }
    return SIZE_MAX;
  }
  size_t require(const std::string& col) const {
    size_t i = find(col);
    if (i == SIZE_MAX) throw_invalid("Undefined column name " + col);
    return i;
  }
  // The parameter hides the member of the same name, hence this->name for the table and plain name
  // for the column. The column is not looked up, so a name outside columns works too.
  ColumnSpec spec(const std::string& name, TypePtr type) const {
    return ColumnSpec{keyspace, this->name, name, type};
  }
};

// Defined after TableDef because it reads the table's members, which are still undeclared where
// ClusteringLess appears. It must stay inline, since several source files include this header.
inline bool ClusteringLess::operator()(const std::vector<Bytes>& a,
                                       const std::vector<Bytes>& b) const {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const ColumnDefn& c = table->columns[table->ck[i]];
    int r = compare_values(*c.type, a[i], b[i]);
    // The first differing column decides. With ck (a ascending, b descending), keys {1,5} and
    // {1,3} tie on a; on b the result is positive, and desc turns that into true, so {1,5} comes
    // first.
    if (r != 0) return c.desc ? r > 0 : r < 0;
  }
  // A key that is a prefix of another sorts before it, whatever desc says: {1} precedes {1,5}. A
  // lower_bound on a prefix therefore lands on the first row that starts with it. Keys of equal
  // length return false here, which makes them the same row.
  return a.size() < b.size();
}

struct KeyspaceDef {
  std::string name;
  // A list of pairs keeps the order of the options and does not reject a repeated name, unlike the
  // maps below.
  std::vector<std::pair<std::string, std::string>> replication;
  bool durable_writes = true;
  // Shared pointers keep each TableDef at a fixed address while the map changes, which the table
  // pointer inside ClusteringLess depends on.
  std::map<std::string, std::shared_ptr<TableDef>> tables;
  std::map<std::string, TypePtr> types;
  std::vector<FunctionDef> functions;
  std::vector<AggregateDef> aggregates;
  std::vector<ViewDef> views;
  bool system = false;
};

class RowBuilder;
Bytes bool_value(bool b);

// Inherits TypeResolver so that the engine itself can be passed wherever a user type name has to
// be resolved against its keyspaces.
struct Engine::Impl : TypeResolver {
  std::map<std::string, std::shared_ptr<KeyspaceDef>> keyspaces;
  // Random for each instance, so two engines start with different versions even when their schemas
  // are equal.
  Bytes version = random_uuid();
  std::map<std::string, StatementPtr> parse_cache;

  TypePtr find_user_type(const std::string& ks, const std::string& name) const override;
  StatementPtr parse(const std::string& query);
  void schema_changed();
  // Hands out a plain reference, which does not keep the KeyspaceDef alive once its map entry and
  // other shared owners are gone. The same holds for table() below.
  KeyspaceDef& keyspace(const std::string& name);
  std::string keyspace_of(const Statement& st, const ExecContext& ctx) const;
  TableDef& table(const Statement& st, const ExecContext& ctx, const std::string& name);
  std::shared_ptr<TableDef> build_table(const Statement& st, const std::string& ks);
  Result schema_result(const std::string& change, const std::string& target, const std::string& ks,
                       const std::string& name);
  Result create_keyspace(const Statement& st);
  void set_replication(KeyspaceDef& ks, const Statement& st);
  Result alter_keyspace(const Statement& st);
  Result drop_keyspace(const Statement& st);
  Result create_table(const Statement& st, const ExecContext& ctx);
  Result drop_table(const Statement& st, const ExecContext& ctx);
  Result create_type(const Statement& st, const ExecContext& ctx);
  static bool uses_type(const Type& t, const std::string& ks, const std::string& name);
  Result drop_type(const Statement& st, const ExecContext& ctx);
  Result create_index(const Statement& st, const ExecContext& ctx);
  Result drop_index(const Statement& st, const ExecContext& ctx);
  static std::string receiver_name(const ColumnDefn& c);
  WireValue value_for(const Term& term, const ColumnDefn& c, const ExecContext& ctx);
  int32_t int_param(const TermPtr& term, const ExecContext& ctx, const char* what);
  std::vector<Bytes> relation_values(const Relation& r, const ColumnDefn& c,
                                     const ExecContext& ctx);
  // The column is given by number, so a Filter only makes sense together with the TableDef it was
  // built from.
  struct Filter {
    size_t column;
    std::string op;
    std::vector<Bytes> values;
  };
  std::vector<Filter> filters(const TableDef& t, const Statement& st, const ExecContext& ctx);
  static bool matches(const TableDef& t, const Row& row, const std::vector<Filter>& fs);
  std::vector<std::vector<Bytes>> key_values(const TableDef& t, const std::vector<Filter>& fs,
                                             const std::vector<size_t>& cols, bool required,
                                             const char* what);
  // References to std::map elements survive other insertions, so the result stays usable until
  // that partition itself is erased. The same goes for a row of the partition.
  Partition& partition(TableDef& t, const Bytes& key, const std::vector<Bytes>& pk_values);
  Row& row(TableDef& t, Partition& p, const std::vector<Bytes>& pk_values,
           const std::vector<Bytes>& ck_values);
  void check_writable(const TableDef& t);
  Result applied(const TableDef& t, bool ok);
  // Takes the context as mutable, as do update, del, select, batch and run, while the schema
  // statements get it const.
  Result insert(const Statement& st, ExecContext& ctx);
  // Both the current value and the result are optional, which keeps an absent value distinct from
  // one that is present but empty.
  static std::optional<Bytes> combine(const ColumnDefn& col, const std::optional<Bytes>& cur,
                                      const Bytes& arg, Assignment::Op op);
  TypePtr assignment_type(const ColumnDefn& col, const Assignment& a, bool element_key);
  Result update(const Statement& st, ExecContext& ctx);
  Result del(const Statement& st, ExecContext& ctx);
  std::vector<size_t> star_columns(const TableDef& t);
  std::vector<ColumnSpec> select_columns(const TableDef& t, const Statement& st,
                                         std::vector<size_t>* indexes);
  Result select(const Statement& st, ExecContext& ctx);
  Result batch(const Statement& st, ExecContext& ctx);
  Result run(const Statement& st, ExecContext& ctx);
  static void bind_term(const Term& term, const TypePtr& type, const ColumnSpec& spec,
                        std::vector<ColumnSpec>* binds);
  void bind_statement(const Statement& st, const std::string& conn_keyspace,
                      std::vector<ColumnSpec>* binds, std::vector<uint16_t>* pk_indices);
  std::shared_ptr<KeyspaceDef> add_system_keyspace(const std::string& name,
                                                   const std::vector<std::string>& ddl);
  void set_generator(const std::string& ks, const std::string& table, Generator g);
  Bytes version_for(const NodeView& n) const;
  static std::optional<Bytes> rpc_of(const NodeView& n);
  Row local_row(const TableDef& t, const NodeView& n) const;
  Row peer_row(const TableDef& t, const NodeView& n) const;
  void table_params(RowBuilder& b, const TableDef& t);
  void install_system_tables();
  void create_system_tables();
  void install_system_generators();
  // Rows of the system_schema tables.
  std::vector<Row> schema_keyspace_rows();
  std::vector<Row> schema_table_rows();
  std::vector<Row> schema_column_rows();
  void add_column_rows(const TableDef& t, const std::string& keyspace, const std::string& table,
                       std::vector<ColumnDefn> cols, std::vector<Row>* rows);
  std::vector<Row> schema_index_rows();
  std::vector<Row> schema_type_rows();
  std::vector<Row> schema_view_rows();
  static Bytes view_id(const ViewDef& v);
  std::vector<ColumnDefn> view_columns(const ViewDef& v, const TableDef& base) const;
  std::string type_for(const std::string& cql, const std::string& ks, int gen) const;
  static std::string legacy_class(const Type& t, int gen);
  std::vector<Row> function_rows(const TableDef& t, int gen) const;
  std::vector<Row> aggregate_rows(const TableDef& t, int gen) const;
  static std::string json_text(const std::string& s);
  static std::string json_array(const std::vector<std::string>& l);
  static std::string json_object(const std::vector<std::pair<std::string, std::string>>& m);
  static std::string composite(const std::vector<std::string>& parts);
  static std::string column_class(const ColumnDefn& c, int gen);
  static std::string comparator(const TableDef& t, int gen);
  static std::string key_validator(const TableDef& t, int gen);
  static std::string columnfamilies_ddl(int gen);
  void install_legacy_tables();
  // The legacy schema tables of a generation, kept under the suffix `g` ("@21").
  static std::vector<std::string> legacy_ddl(int gen);
  std::vector<Row> legacy_keyspace_rows(const std::string& g);
  std::vector<Row> columnfamily_rows(int gen, const std::string& g);
  static Row columnfamily_row(const TableDef& t, const std::string& keyspace,
                              const std::string& name, const TableDef& d, int gen);
  std::vector<Row> legacy_column_rows(int gen, const std::string& g);
  static void legacy_index_fields(RowBuilder& b, const TableDef& d, const ColumnDefn& c);
  std::vector<Row> usertype_rows(int gen, const std::string& g);
};

} // namespace qorsim
