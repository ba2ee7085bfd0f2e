#include "engine.hpp"

#include <algorithm>
#include <cstring>
#include <set>

namespace qorsim {

namespace {

struct ColumnDefn {
  std::string name;
  TypePtr type;
  enum K { kPartition, kClustering, kRegular, kStatic } kind = kRegular;
  int position = -1;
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

struct ClusteringLess {
  const TableDef* table;
  bool operator()(const std::vector<Bytes>& a, const std::vector<Bytes>& b) const;
};

struct Partition {
  explicit Partition(ClusteringLess less) : rows(less) {}
  Row statics;
  std::map<std::vector<Bytes>, Row, ClusteringLess> rows;
};

using Generator = std::function<std::vector<Row>(const ExecContext&)>;

struct TableDef {
  std::string keyspace, name;
  Bytes id;
  std::vector<ColumnDefn> columns; // definition order
  std::vector<size_t> pk, ck;
  std::map<std::string, std::string> scalar_options;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> map_options;
  std::vector<IndexDef> indexes;
  std::map<Bytes, Partition> data;
  Generator generator; // set for system tables
  bool counter = false;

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
  ColumnSpec spec(const std::string& name, TypePtr type) const {
    return ColumnSpec{keyspace, this->name, name, type};
  }
};

bool ClusteringLess::operator()(const std::vector<Bytes>& a, const std::vector<Bytes>& b) const {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const ColumnDefn& c = table->columns[table->ck[i]];
    int r = compare_values(*c.type, a[i], b[i]);
    if (r != 0) return c.desc ? r > 0 : r < 0;
  }
  return a.size() < b.size();
}

struct KeyspaceDef {
  std::string name;
  std::vector<std::pair<std::string, std::string>> replication;
  bool durable_writes = true;
  std::map<std::string, std::shared_ptr<TableDef>> tables;
  std::map<std::string, TypePtr> types;
  std::vector<FunctionDef> functions;
  std::vector<AggregateDef> aggregates;
  std::vector<ViewDef> views;
  bool system = false;
};

// ---- encoding helpers for generated rows ----

Bytes text_map(std::vector<std::pair<std::string, std::string>> m) {
  std::sort(m.begin(), m.end());
  Bytes out;
  Writer w(&out);
  w.i32(static_cast<int32_t>(m.size()));
  for (const auto& kv : m) {
    w.bytes(kv.first);
    w.bytes(kv.second);
  }
  return out;
}

Bytes text_list(const std::vector<std::string>& l) {
  Bytes out;
  Writer w(&out);
  w.i32(static_cast<int32_t>(l.size()));
  for (const auto& s : l)
    w.bytes(s);
  return out;
}

Bytes text_set(std::vector<std::string> l) {
  std::sort(l.begin(), l.end());
  l.erase(std::unique(l.begin(), l.end()), l.end());
  return text_list(l);
}

Bytes bool_value(bool b) {
  return Bytes(1, b ? 1 : 0);
}

Bytes double_value(double d) {
  int64_t bits;
  std::memcpy(&bits, &d, 8);
  return be64(bits);
}

class RowBuilder {
public:
  explicit RowBuilder(const TableDef& t) : t_(t), row_(t.columns.size()) {}
  RowBuilder& set(const std::string& col, std::optional<Bytes> v) {
    size_t i = t_.find(col);
    if (i != SIZE_MAX) row_[i] = std::move(v);
    return *this;
  }
  Row take() { return std::move(row_); }

private:
  const TableDef& t_;
  Row row_;
};

// Table options are kept as the texts of their literals ('0.1', 864000, true all read as text).
std::string term_text(const Term& t) {
  return t.text;
}

const char* kTableDefaults[][2] = {
    {"bloom_filter_fp_chance", "0.01"},    {"comment", ""},
    {"crc_check_chance", "1.0"},           {"dclocal_read_repair_chance", "0.1"},
    {"default_time_to_live", "0"},         {"gc_grace_seconds", "864000"},
    {"max_index_interval", "2048"},        {"memtable_flush_period_in_ms", "0"},
    {"min_index_interval", "128"},         {"read_repair_chance", "0.0"},
    {"speculative_retry", "99PERCENTILE"}, {"cdc", "false"},
};

std::vector<std::pair<std::string, std::string>> default_map_option(const std::string& name) {
  if (name == "caching") return {{"keys", "ALL"}, {"rows_per_partition", "NONE"}};
  if (name == "compaction") {
    return {{"class", "org.apache.cassandra.db.compaction.SizeTieredCompactionStrategy"},
            {"max_threshold", "32"},
            {"min_threshold", "4"}};
  }
  if (name == "compression") {
    return {{"chunk_length_in_kb", "64"},
            {"class", "org.apache.cassandra.io.compress.LZ4Compressor"}};
  }
  return {};
}

Bytes composite_key(const std::vector<Bytes>& parts) {
  if (parts.size() == 1) return parts[0];
  Bytes out;
  for (const auto& p : parts) {
    out += be16(static_cast<int16_t>(p.size()));
    out += p;
    out.push_back('\0');
  }
  return out;
}

std::vector<std::vector<Bytes>> cartesian(const std::vector<std::vector<Bytes>>& options) {
  std::vector<std::vector<Bytes>> out{{}};
  for (const auto& opts : options) {
    std::vector<std::vector<Bytes>> next;
    for (const auto& prefix : out) {
      for (const auto& o : opts) {
        auto p = prefix;
        p.push_back(o);
        next.push_back(std::move(p));
      }
    }
    out = std::move(next);
  }
  return out;
}

std::string normalize_strategy(const std::string& cls) {
  if (cls.find('.') != std::string::npos) return cls;
  return "org.apache.cassandra.locator." + cls;
}

constexpr size_t kParseCacheSize = 4096;
const char kPagingMagic[] = "QSIM";

} // namespace

struct Engine::Impl : TypeResolver {
  std::map<std::string, std::shared_ptr<KeyspaceDef>> keyspaces;
  Bytes version = random_uuid();
  std::map<std::string, StatementPtr> parse_cache;

  TypePtr find_user_type(const std::string& ks, const std::string& name) const override {
    auto k = keyspaces.find(ks);
    if (k == keyspaces.end()) return nullptr;
    auto t = k->second->types.find(name);
    return t == k->second->types.end() ? nullptr : t->second;
  }

  StatementPtr parse(const std::string& query) {
    auto it = parse_cache.find(query);
    if (it != parse_cache.end()) return it->second;
    StatementPtr st = parse_statement(query);
    if (parse_cache.size() >= kParseCacheSize) parse_cache.clear();
    parse_cache.emplace(query, st);
    return st;
  }

  void schema_changed() { version = random_uuid(); }

  KeyspaceDef& keyspace(const std::string& name) {
    auto it = keyspaces.find(name);
    if (it == keyspaces.end()) throw_invalid("Keyspace " + name + " does not exist");
    return *it->second;
  }

  std::string keyspace_of(const Statement& st, const ExecContext& ctx) const {
    if (!st.keyspace.empty()) return st.keyspace;
    if (ctx.keyspace.empty()) {
      throw_invalid("No keyspace has been specified. USE a keyspace, or explicitly specify "
                    "keyspace.tablename");
    }
    return ctx.keyspace;
  }

  TableDef& table(const Statement& st, const ExecContext& ctx, const std::string& name) {
    std::string ks = keyspace_of(st, ctx);
    // The schema tables a node has follow its release version (no node: any generation's).
    const int gen = ctx.self ? schema_generation(ctx.self->release_version) : 0;
    if (ks == "system_schema" && gen != 0 && gen < 30)
      throw_invalid("Keyspace system_schema does not exist");
    std::string key = name;
    if (ks == "system" && name.compare(0, 7, "schema_") == 0) {
      if (gen >= 30) throw_invalid("unconfigured table " + name);
      key = name + "@" + std::to_string(gen != 0 ? gen : 22);
    }
    if (name.find('@') != std::string::npos) throw_invalid("unconfigured table " + name);
    auto k = keyspaces.find(ks);
    if (k == keyspaces.end()) throw_invalid("Keyspace " + ks + " does not exist");
    auto t = k->second->tables.find(key);
    if (t == k->second->tables.end()) throw_invalid("unconfigured table " + name);
    return *t->second;
  }

  // ---- DDL ----

  std::shared_ptr<TableDef> build_table(const Statement& st, const std::string& ks) {
    auto t = std::make_shared<TableDef>();
    t->keyspace = ks;
    t->name = st.name;
    t->id = random_uuid();
    std::set<std::string> seen;
    for (const auto& c : st.columns) {
      if (!seen.insert(c.name).second) throw_invalid("Multiple definition of identifier " + c.name);
      std::string err;
      TypePtr type = parse_type(c.type_text, ks, this, &err);
      if (!type) throw_invalid(err);
      ColumnDefn d;
      d.name = c.name;
      d.type = type;
      d.kind = c.is_static ? ColumnDefn::kStatic : ColumnDefn::kRegular;
      if (type->kind == Kind::kCounter) t->counter = true;
      t->columns.push_back(d);
    }
    auto key_column = [&](const std::string& name, ColumnDefn::K kind, int pos) {
      size_t i = t->find(name);
      if (i == SIZE_MAX) throw_invalid("Unknown definition " + name + " referenced in PRIMARY KEY");
      ColumnDefn& c = t->columns[i];
      if (c.kind == ColumnDefn::kStatic)
        throw_invalid("Static column " + name + " cannot be part of the PRIMARY KEY");
      if (c.kind != ColumnDefn::kRegular)
        throw_invalid("Multiple definition of identifier " + name);
      if ((c.type->is_collection() && !c.type->frozen) ||
          (c.type->kind == Kind::kUdt && !c.type->frozen)) {
        throw_invalid("Invalid non-frozen collection type for PRIMARY KEY component " + name);
      }
      if (c.type->kind == Kind::kCounter)
        throw_invalid("counter type is not supported for PRIMARY KEY part " + name);
      c.kind = kind;
      c.position = pos;
      return i;
    };
    for (size_t i = 0; i < st.partition_key.size(); ++i) {
      t->pk.push_back(key_column(st.partition_key[i], ColumnDefn::kPartition, static_cast<int>(i)));
    }
    for (size_t i = 0; i < st.clustering.size(); ++i) {
      t->ck.push_back(key_column(st.clustering[i], ColumnDefn::kClustering, static_cast<int>(i)));
    }
    for (size_t i = 0; i < st.clustering_order.size(); ++i) {
      const auto& o = st.clustering_order[i];
      if (i >= t->ck.size() || t->columns[t->ck[i]].name != o.first) {
        throw_invalid("Only clustering key columns can be defined in CLUSTERING ORDER directive");
      }
      t->columns[t->ck[i]].desc = o.second;
    }
    for (const auto& c : t->columns) {
      if (c.kind == ColumnDefn::kStatic && t->ck.empty()) {
        throw_invalid("Static columns are only useful (and thus allowed) if the table has at least "
                      "one clustering column");
      }
      if (c.kind == ColumnDefn::kRegular || c.kind == ColumnDefn::kStatic) {
        if (t->counter && c.type->kind != Kind::kCounter) {
          throw_invalid("Cannot mix counter and non counter columns in the same table");
        }
      }
    }
    for (const auto& o : st.options) {
      if (o.second->kind == Term::kMapOrUdt) {
        std::vector<std::pair<std::string, std::string>> m;
        for (const auto& e : o.second->entries)
          m.emplace_back(term_text(*e.first), term_text(*e.second));
        t->map_options[o.first] = m;
      } else {
        t->scalar_options[o.first] = term_text(*o.second);
      }
    }
    return t;
  }

  Result schema_result(const std::string& change, const std::string& target, const std::string& ks,
                       const std::string& name) {
    schema_changed();
    Result r;
    r.kind = Result::kSchemaChange;
    r.change = SchemaChange{change, target, ks, name, {}};
    return r;
  }

  Result create_keyspace(const Statement& st) {
    if (keyspaces.count(st.name)) {
      if (st.if_not_exists) return Result{};
      throw CqlError{kErrAlreadyExists, "Cannot add existing keyspace \"" + st.name + "\"", st.name,
                     "", ""};
    }
    auto ks = std::make_shared<KeyspaceDef>();
    ks->name = st.name;
    set_replication(*ks, st);
    ks->durable_writes = st.durable_writes;
    keyspaces[st.name] = ks;
    return schema_result("CREATED", "KEYSPACE", st.name, "");
  }

  void set_replication(KeyspaceDef& ks, const Statement& st) {
    std::vector<std::pair<std::string, std::string>> rep;
    bool has_class = false;
    for (const auto& kv : st.replication) {
      if (kv.first == "class") {
        has_class = true;
        rep.emplace_back("class", normalize_strategy(kv.second));
      } else {
        rep.push_back(kv);
      }
    }
    if (!has_class) throw CqlError{kErrConfig, "Missing replication strategy class", "", "", ""};
    for (const auto& kv : rep) {
      if (kv.first == "class" && kv.second == "org.apache.cassandra.locator.SimpleStrategy") {
        bool rf = false;
        for (const auto& o : rep)
          rf = rf || o.first == "replication_factor";
        if (!rf)
          throw CqlError{kErrConfig,
                         "SimpleStrategy requires a replication_factor strategy option.", "", "",
                         ""};
      }
    }
    ks.replication = rep;
  }

  Result alter_keyspace(const Statement& st) {
    auto& ks = keyspace(st.name);
    if (ks.system) throw CqlError{0x2100, "Cannot alter system keyspace " + st.name, "", "", ""};
    if (!st.replication.empty()) set_replication(ks, st);
    if (st.has_durable_writes) ks.durable_writes = st.durable_writes;
    return schema_result("UPDATED", "KEYSPACE", st.name, "");
  }

  Result drop_keyspace(const Statement& st) {
    auto it = keyspaces.find(st.name);
    if (it == keyspaces.end()) {
      if (st.if_exists) return Result{};
      throw CqlError{kErrConfig, "Cannot drop non existing keyspace '" + st.name + "'.", "", "",
                     ""};
    }
    if (it->second->system)
      throw CqlError{0x2100, "Cannot DROP <keyspace " + st.name + ">", "", "", ""};
    keyspaces.erase(it);
    return schema_result("DROPPED", "KEYSPACE", st.name, "");
  }

  Result create_table(const Statement& st, const ExecContext& ctx) {
    std::string ksn = keyspace_of(st, ctx);
    auto& ks = keyspace(ksn);
    if (ks.tables.count(st.name)) {
      if (st.if_not_exists) return Result{};
      throw CqlError{kErrAlreadyExists, "Object " + ksn + "." + st.name + " already exists", ksn,
                     st.name, ""};
    }
    if (ks.system) throw CqlError{0x2100, "Cannot CREATE in system keyspace " + ksn, "", "", ""};
    ks.tables[st.name] = build_table(st, ksn);
    return schema_result("CREATED", "TABLE", ksn, st.name);
  }

  Result drop_table(const Statement& st, const ExecContext& ctx) {
    std::string ksn = keyspace_of(st, ctx);
    auto& ks = keyspace(ksn);
    if (ks.system) throw CqlError{0x2100, "Cannot DROP in system keyspace " + ksn, "", "", ""};
    if (!ks.tables.erase(st.name)) {
      if (st.if_exists) return Result{};
      throw_invalid("unconfigured table " + st.name);
    }
    return schema_result("DROPPED", "TABLE", ksn, st.name);
  }

  Result create_type(const Statement& st, const ExecContext& ctx) {
    std::string ksn = keyspace_of(st, ctx);
    auto& ks = keyspace(ksn);
    if (ks.types.count(st.name)) {
      if (st.if_not_exists) return Result{};
      throw CqlError{kErrAlreadyExists,
                     "A user type of name " + ksn + "." + st.name + " already exists", ksn, st.name,
                     ""};
    }
    auto t = std::make_shared<Type>();
    t->kind = Kind::kUdt;
    t->keyspace = ksn;
    t->name = st.name;
    for (const auto& f : st.columns) {
      if (std::find(t->field_names.begin(), t->field_names.end(), f.name) != t->field_names.end()) {
        throw_invalid("Duplicate field name " + f.name + " in type " + st.name);
      }
      std::string err;
      TypePtr ft = parse_type(f.type_text, ksn, this, &err);
      if (!ft) throw_invalid(err);
      t->field_names.push_back(f.name);
      t->params.push_back(ft);
    }
    ks.types[st.name] = t;
    return schema_result("CREATED", "TYPE", ksn, st.name);
  }

  static bool uses_type(const Type& t, const std::string& ks, const std::string& name) {
    if (t.kind == Kind::kUdt && t.keyspace == ks && t.name == name) return true;
    for (const auto& p : t.params) {
      if (uses_type(*p, ks, name)) return true;
    }
    return false;
  }

  Result drop_type(const Statement& st, const ExecContext& ctx) {
    std::string ksn = keyspace_of(st, ctx);
    auto& ks = keyspace(ksn);
    if (!ks.types.count(st.name)) {
      if (st.if_exists) return Result{};
      throw_invalid("No user type named " + ksn + "." + st.name + " exists.");
    }
    for (const auto& t : ks.tables) {
      for (const auto& c : t.second->columns) {
        if (uses_type(*c.type, ksn, st.name)) {
          throw_invalid("Cannot drop user type " + ksn + "." + st.name +
                        " as it is still used by table " + ksn + "." + t.first);
        }
      }
    }
    for (const auto& other : ks.types) {
      if (other.first != st.name && uses_type(*other.second, ksn, st.name)) {
        throw_invalid("Cannot drop user type " + ksn + "." + st.name +
                      " as it is still used by user type " + other.first);
      }
    }
    ks.types.erase(st.name);
    return schema_result("DROPPED", "TYPE", ksn, st.name);
  }

  Result create_index(const Statement& st, const ExecContext& ctx) {
    std::string ksn = keyspace_of(st, ctx);
    auto& t = table(st, ctx, st.table);
    size_t col = t.require(st.index_target);
    std::string name = st.name.empty() ? st.table + "_" + st.index_target + "_idx" : st.name;
    for (const auto& other : keyspace(ksn).tables) {
      for (const auto& idx : other.second->indexes) {
        if (idx.name == name) {
          if (st.if_not_exists) return Result{};
          throw_invalid("Index " + name + " already exists");
        }
      }
    }
    if (t.columns[col].kind == ColumnDefn::kPartition && t.pk.size() == 1) {
      throw_invalid("Cannot create secondary index on partition key column " + st.index_target);
    }
    IndexDef idx;
    idx.name = name;
    idx.column = t.columns[col].name;
    idx.target_kind = st.index_target_kind;
    std::string target = quote_identifier(st.index_target);
    if (!st.index_target_kind.empty())
      target = st.index_target_kind + "(" + target + ")";
    else if (t.columns[col].type->is_collection() && !t.columns[col].type->frozen)
      target = "values(" + target + ")";
    if (!st.index_class.empty()) {
      idx.kind = "CUSTOM";
      idx.options.emplace_back("class_name", st.index_class);
    } else {
      idx.kind = "COMPOSITES";
    }
    idx.options.emplace_back("target", target);
    t.indexes.push_back(idx);
    return schema_result("UPDATED", "TABLE", ksn, st.table);
  }

  Result drop_index(const Statement& st, const ExecContext& ctx) {
    std::string ksn = keyspace_of(st, ctx);
    for (auto& t : keyspace(ksn).tables) {
      auto& v = t.second->indexes;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->name == st.name) {
          v.erase(it);
          return schema_result("UPDATED", "TABLE", ksn, t.first);
        }
      }
    }
    if (st.if_exists) return Result{};
    throw_invalid("Index '" + st.name + "' could not be found in any of the tables of keyspace '" +
                  ksn + "'");
  }

  // ---- values ----

  static std::string receiver_name(const ColumnDefn& c) { return c.name; }

  WireValue value_for(const Term& term, const ColumnDefn& c, const ExecContext& ctx) {
    return encode_term(term, *c.type, ctx.values, receiver_name(c));
  }

  int32_t int_param(const TermPtr& term, const ExecContext& ctx, const char* what) {
    if (!term) return -1;
    WireValue v = encode_term(*term, *make_type(Kind::kInt), ctx.values, what);
    if (v.kind != WireValue::kValue) return -1;
    if (v.data.size() != 4) throw_invalid(std::string("Invalid ") + what);
    return static_cast<int32_t>(read_be(v.data));
  }

  // Values of the relations on one column (= gives one, IN several).
  std::vector<Bytes> relation_values(const Relation& r, const ColumnDefn& c,
                                     const ExecContext& ctx) {
    std::vector<Bytes> out;
    auto push = [&](const WireValue& v) {
      if (v.kind == WireValue::kUnset) throw_invalid("Invalid unset value for column " + c.name);
      if (v.kind == WireValue::kNull)
        throw_invalid("Invalid null value in condition for column " + c.name);
      out.push_back(v.data);
    };
    if (r.op == "IN") {
      if (r.value->kind == Term::kMarker) {
        auto list = std::make_shared<Type>();
        list->kind = Kind::kList;
        list->params.push_back(c.type);
        WireValue v = encode_term(*r.value, *list, ctx.values, "in(" + c.name + ")");
        if (v.kind != WireValue::kValue)
          throw_invalid("Invalid null value for IN restriction on " + c.name);
        for (auto& e : split_elements(v.data, true)) {
          if (e) out.push_back(*e);
        }
      } else {
        for (const auto& i : r.value->items)
          push(value_for(*i, c, ctx));
      }
    } else {
      push(value_for(*r.value, c, ctx));
    }
    return out;
  }

  struct Filter {
    size_t column;
    std::string op;
    std::vector<Bytes> values;
  };

  std::vector<Filter> filters(const TableDef& t, const Statement& st, const ExecContext& ctx) {
    std::vector<Filter> out;
    for (const auto& r : st.where) {
      size_t i = t.require(r.column);
      out.push_back(Filter{i, r.op, relation_values(r, t.columns[i], ctx)});
    }
    return out;
  }

  static bool matches(const TableDef& t, const Row& row, const std::vector<Filter>& fs) {
    for (const auto& f : fs) {
      const auto& v = row[f.column];
      if (!v) return false;
      const Type& type = *t.columns[f.column].type;
      if (f.op == "IN" || f.op == "=") {
        bool any = false;
        for (const auto& x : f.values)
          any = any || compare_values(type, *v, x) == 0;
        if (!any) return false;
        continue;
      }
      int c = compare_values(type, *v, f.values[0]);
      if ((f.op == "<" && !(c < 0)) || (f.op == "<=" && !(c <= 0)) || (f.op == ">" && !(c > 0)) ||
          (f.op == ">=" && !(c >= 0))) {
        return false;
      }
    }
    return true;
  }

  // The exact keys a write names: every partition key column (and, when `need_clustering`,
  // every clustering column) restricted by = or IN.
  std::vector<std::vector<Bytes>> key_values(const TableDef& t, const std::vector<Filter>& fs,
                                             const std::vector<size_t>& cols, bool required,
                                             const char* what) {
    std::vector<std::vector<Bytes>> options;
    std::vector<std::string> missing;
    for (size_t c : cols) {
      const Filter* found = nullptr;
      for (const auto& f : fs) {
        if (f.column == c && (f.op == "=" || f.op == "IN")) found = &f;
      }
      if (!found) {
        missing.push_back(t.columns[c].name);
        continue;
      }
      options.push_back(found->values);
    }
    if (!missing.empty()) {
      if (!required) return {};
      std::string m;
      for (size_t i = 0; i < missing.size(); ++i)
        m += (i ? ", " : "") + missing[i];
      throw_invalid(std::string("Some ") + what + " are missing: " + m);
    }
    return cartesian(options);
  }

  Partition& partition(TableDef& t, const Bytes& key, const std::vector<Bytes>& pk_values) {
    auto it = t.data.find(key);
    if (it == t.data.end()) {
      it = t.data.emplace(key, Partition(ClusteringLess{&t})).first;
      it->second.statics.resize(t.columns.size());
      for (size_t i = 0; i < t.pk.size(); ++i)
        it->second.statics[t.pk[i]] = pk_values[i];
    }
    return it->second;
  }

  Row& row(TableDef& t, Partition& p, const std::vector<Bytes>& pk_values,
           const std::vector<Bytes>& ck_values) {
    auto it = p.rows.find(ck_values);
    if (it == p.rows.end()) {
      Row r(t.columns.size());
      for (size_t i = 0; i < t.pk.size(); ++i)
        r[t.pk[i]] = pk_values[i];
      for (size_t i = 0; i < t.ck.size(); ++i)
        r[t.ck[i]] = ck_values[i];
      it = p.rows.emplace(ck_values, std::move(r)).first;
    }
    return it->second;
  }

  void check_writable(const TableDef& t) {
    if (t.generator)
      throw CqlError{0x2100, "Cannot modify system table " + t.keyspace + "." + t.name, "", "", ""};
  }

  Result applied(const TableDef& t, bool ok) {
    Result r;
    r.kind = Result::kRows;
    r.columns.push_back(t.spec("[applied]", make_type(Kind::kBoolean)));
    r.rows.push_back(Row{bool_value(ok)});
    return r;
  }

  Result insert(const Statement& st, ExecContext& ctx) {
    TableDef& t = table(st, ctx, st.name);
    check_writable(t);
    if (t.counter)
      throw_invalid("INSERT statements are not allowed on counter tables, use UPDATE instead");
    std::vector<std::optional<WireValue>> vals(t.columns.size());
    for (size_t i = 0; i < st.insert_columns.size(); ++i) {
      size_t c = t.require(st.insert_columns[i]);
      if (vals[c]) throw_invalid("Multiple definitions found for column " + st.insert_columns[i]);
      vals[c] = value_for(*st.insert_values[i], t.columns[c], ctx);
    }
    auto key_part = [&](size_t c, const char* what) {
      if (!vals[c])
        throw_invalid(std::string("Some ") + what + " are missing: " + t.columns[c].name);
      if (vals[c]->kind == WireValue::kUnset)
        throw_invalid("Invalid unset value for column " + t.columns[c].name);
      if (vals[c]->kind == WireValue::kNull)
        throw_invalid("Invalid null value in condition for column " + t.columns[c].name);
      return vals[c]->data;
    };
    std::vector<Bytes> pk, ck;
    for (size_t c : t.pk)
      pk.push_back(key_part(c, "partition key parts"));
    for (size_t c : t.ck)
      ck.push_back(key_part(c, "clustering keys"));
    int_param(st.ttl, ctx, "[ttl]");
    Bytes key = composite_key(pk);
    if (st.if_not_exists) {
      auto p = t.data.find(key);
      if (p != t.data.end() && p->second.rows.count(ck)) {
        Result r = applied(t, false);
        const Row& existing = p->second.rows.find(ck)->second;
        for (size_t i = 0; i < t.columns.size(); ++i) {
          r.columns.push_back(t.spec(t.columns[i].name, t.columns[i].type));
          r.rows[0].push_back(t.columns[i].kind == ColumnDefn::kStatic ? p->second.statics[i]
                                                                       : existing[i]);
        }
        return r;
      }
    }
    Partition& p = partition(t, key, pk);
    Row& r = row(t, p, pk, ck);
    for (size_t c = 0; c < t.columns.size(); ++c) {
      if (!vals[c] || vals[c]->kind == WireValue::kUnset) continue;
      const ColumnDefn& col = t.columns[c];
      if (col.kind == ColumnDefn::kPartition || col.kind == ColumnDefn::kClustering) continue;
      std::optional<Bytes> v;
      if (vals[c]->kind == WireValue::kValue) v = vals[c]->data;
      // An empty non-frozen collection is no cells at all, so it reads back null; a frozen one
      // is one cell that keeps its empty value.
      if (v && v->size() <= 4 && col.type->is_collection() && !col.type->frozen &&
          read_be(v->substr(0, 4)) == 0)
        v.reset();
      (col.kind == ColumnDefn::kStatic ? p.statics[c] : r[c]) = v;
    }
    return st.if_not_exists ? applied(t, true) : Result{};
  }

  static std::optional<Bytes> combine(const ColumnDefn& col, const std::optional<Bytes>& cur,
                                      const Bytes& arg, Assignment::Op op) {
    const Type& type = *col.type;
    if (type.kind == Kind::kCounter) {
      if (arg.size() != 8) throw_invalid("Invalid counter increment");
      int64_t base = cur ? read_be(*cur) : 0;
      int64_t d = read_be(arg);
      return be64(static_cast<int64_t>(
          op == Assignment::kSubtract ? static_cast<uint64_t>(base) - static_cast<uint64_t>(d)
                                      : static_cast<uint64_t>(base) + static_cast<uint64_t>(d)));
    }
    if (!type.is_collection()) {
      throw_invalid("Invalid operation (" + col.name + " = " + col.name +
                    " + ?) for non counter column " + col.name);
    }
    // a map value counts pairs: read count * 2 elements
    auto flat = [](const Bytes& v, size_t per) {
      Reader r(v);
      int32_t n = r.i32();
      if (n < 0) throw_invalid("Invalid collection value");
      std::vector<std::optional<Bytes>> out;
      for (int64_t i = 0; i < static_cast<int64_t>(n) * static_cast<int64_t>(per); ++i)
        out.push_back(r.bytes());
      return out;
    };
    size_t cur_per = type.kind == Kind::kMap ? 2 : 1;
    size_t arg_per = (type.kind == Kind::kMap && op != Assignment::kSubtract) ? 2 : 1;
    std::vector<std::optional<Bytes>> have, given;
    try {
      if (cur) have = flat(*cur, cur_per);
      given = flat(arg, arg_per);
    } catch (const DecodeError& e) {
      throw_invalid("Invalid collection value for " + col.name + ": " + e.message);
    }
    if (type.kind == Kind::kList) {
      if (op == Assignment::kAdd)
        have.insert(have.end(), given.begin(), given.end());
      else if (op == Assignment::kPrepend)
        have.insert(have.begin(), given.begin(), given.end());
      else {
        std::vector<std::optional<Bytes>> kept;
        for (const auto& h : have) {
          if (std::find(given.begin(), given.end(), h) == given.end()) kept.push_back(h);
        }
        have = kept;
      }
      if (have.empty()) return std::nullopt;
      return join_elements(have, true);
    }
    const Type& kt = *type.params[0];
    // sets and maps: rebuild an ordered set of keys (with values for maps)
    size_t per = type.kind == Kind::kMap ? 2 : 1;
    std::vector<std::pair<Bytes, std::optional<Bytes>>> entries;
    for (size_t i = 0; i + per - 1 < have.size(); i += per)
      entries.emplace_back(*have[i], per == 2 ? have[i + 1] : std::nullopt);
    size_t gper = (type.kind == Kind::kMap && op != Assignment::kSubtract) ? 2 : 1;
    for (size_t i = 0; i + gper - 1 < given.size(); i += gper) {
      const Bytes& k = *given[i];
      auto it = std::find_if(entries.begin(), entries.end(),
                             [&](const auto& e) { return compare_values(kt, e.first, k) == 0; });
      if (op == Assignment::kSubtract) {
        if (it != entries.end()) entries.erase(it);
      } else if (it != entries.end()) {
        if (gper == 2) it->second = given[i + 1];
      } else {
        entries.emplace_back(k, gper == 2 ? given[i + 1] : std::nullopt);
      }
    }
    std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
      return compare_values(kt, a.first, b.first) < 0;
    });
    if (entries.empty()) return std::nullopt;
    Bytes out = be32(static_cast<int32_t>(entries.size()));
    for (auto& e : entries) {
      out += be32(static_cast<int32_t>(e.first.size())) + e.first;
      if (per == 2)
        out += be32(static_cast<int32_t>(e.second ? e.second->size() : 0)) +
               e.second.value_or(Bytes());
    }
    return out;
  }

  TypePtr assignment_type(const ColumnDefn& col, const Assignment& a, bool element_key) {
    if (a.element) {
      if (col.type->kind == Kind::kMap)
        return element_key ? col.type->params[0] : col.type->params[1];
      if (col.type->kind == Kind::kList)
        return element_key ? make_type(Kind::kInt) : col.type->params[0];
      throw_invalid("Invalid operation (" + col.name + "[?] = ?) for non list/map column " +
                    col.name);
    }
    if (a.op == Assignment::kSubtract && col.type->kind == Kind::kMap) {
      auto s = std::make_shared<Type>();
      s->kind = Kind::kSet;
      s->params.push_back(col.type->params[0]);
      return s;
    }
    if (col.type->kind == Kind::kCounter && a.op != Assignment::kSet)
      return make_type(Kind::kBigint);
    return col.type;
  }

  Result update(const Statement& st, ExecContext& ctx) {
    TableDef& t = table(st, ctx, st.name);
    check_writable(t);
    auto fs = filters(t, st, ctx);
    auto pks = key_values(t, fs, t.pk, true, "partition key parts");
    bool only_static = !st.assignments.empty();
    for (const auto& a : st.assignments)
      only_static = only_static && t.columns[t.require(a.column)].kind == ColumnDefn::kStatic;
    auto cks = key_values(t, fs, t.ck, !only_static, "clustering keys");
    if (st.column_conditions)
      throw_invalid("Conditions on column values are not supported by qor-sim");
    if (st.if_not_exists)
      throw CqlError{kErrSyntax, "IF NOT EXISTS is only valid for INSERT", "", "", ""};
    int_param(st.ttl, ctx, "[ttl]");
    bool any_applied = false;
    for (const auto& pk : pks) {
      Bytes key = composite_key(pk);
      if (st.conditional) {
        auto p = t.data.find(key);
        bool exists = p != t.data.end() && (cks.empty() || p->second.rows.count(cks[0]));
        if (!exists) continue;
      }
      Partition& p = partition(t, key, pk);
      auto apply = [&](Row* r) {
        for (const auto& a : st.assignments) {
          size_t c = t.require(a.column);
          const ColumnDefn& col = t.columns[c];
          if (col.kind == ColumnDefn::kPartition || col.kind == ColumnDefn::kClustering) {
            throw_invalid("PRIMARY KEY part " + col.name + " found in SET part");
          }
          auto& slot = col.kind == ColumnDefn::kStatic ? p.statics[c] : (*r)[c];
          WireValue v =
              encode_term(*a.value, *assignment_type(col, a, false), ctx.values, col.name);
          if (v.kind == WireValue::kUnset) continue;
          if (a.element) {
            WireValue k =
                encode_term(*a.element, *assignment_type(col, a, true), ctx.values, col.name);
            if (k.kind != WireValue::kValue)
              throw_invalid("Invalid null value for map key or list index");
            if (col.type->kind == Kind::kMap) {
              Bytes m = be32(1) + be32(static_cast<int32_t>(k.data.size())) + k.data;
              if (v.kind == WireValue::kValue) {
                m += be32(static_cast<int32_t>(v.data.size())) + v.data;
                slot = combine(col, slot, m, Assignment::kAdd);
              } else {
                slot =
                    combine(col, slot, be32(1) + be32(static_cast<int32_t>(k.data.size())) + k.data,
                            Assignment::kSubtract);
              }
            } else {
              auto items = slot ? split_elements(*slot, true) : std::vector<std::optional<Bytes>>();
              int64_t idx = read_be(k.data);
              if (idx < 0 || static_cast<size_t>(idx) >= items.size()) {
                throw_invalid("List index " + std::to_string(idx) +
                              " out of bound, list has size " + std::to_string(items.size()));
              }
              if (v.kind == WireValue::kValue)
                items[static_cast<size_t>(idx)] = v.data;
              else
                items.erase(items.begin() + idx);
              slot =
                  items.empty() ? std::nullopt : std::optional<Bytes>(join_elements(items, true));
            }
            continue;
          }
          if (a.op == Assignment::kSet) {
            if (col.type->kind == Kind::kCounter)
              throw_invalid("Cannot set the value of counter column " + col.name +
                            " (counters can only be incremented/decremented, not set)");
            slot = v.kind == WireValue::kValue ? std::optional<Bytes>(v.data) : std::nullopt;
            if (slot && col.type->is_collection() && !col.type->frozen &&
                read_be(slot->substr(0, 4)) == 0)
              slot.reset();
          } else if (v.kind == WireValue::kValue) {
            slot = combine(col, slot, v.data, a.op);
          } else {
            throw_invalid("Invalid null value for counter increment");
          }
        }
      };
      if (cks.empty()) {
        if (!t.ck.empty()) {
          apply(nullptr);
        } else {
          apply(&row(t, p, pk, {}));
        }
      } else {
        for (const auto& ck : cks)
          apply(&row(t, p, pk, ck));
      }
      any_applied = true;
    }
    if (st.conditional) return applied(t, any_applied);
    return Result{};
  }

  Result del(const Statement& st, ExecContext& ctx) {
    TableDef& t = table(st, ctx, st.name);
    check_writable(t);
    if (st.column_conditions)
      throw_invalid("Conditions on column values are not supported by qor-sim");
    if (st.if_not_exists)
      throw CqlError{kErrSyntax, "IF NOT EXISTS is only valid for INSERT", "", "", ""};
    auto fs = filters(t, st, ctx);
    auto pks = key_values(t, fs, t.pk, true, "partition key parts");
    std::vector<Filter> ck_filters;
    for (const auto& f : fs) {
      if (t.columns[f.column].kind == ColumnDefn::kClustering)
        ck_filters.push_back(f);
      else if (t.columns[f.column].kind != ColumnDefn::kPartition) {
        throw_invalid("Non PRIMARY KEY columns found in where clause: " + t.columns[f.column].name);
      }
    }
    std::vector<size_t> cols;
    for (const auto& c : st.delete_columns) {
      size_t i = t.require(c);
      if (t.columns[i].kind == ColumnDefn::kPartition ||
          t.columns[i].kind == ColumnDefn::kClustering) {
        throw_invalid("Invalid identifier " + c +
                      " for deletion (should not be a PRIMARY KEY part)");
      }
      cols.push_back(i);
    }
    bool any = false;
    for (const auto& pk : pks) {
      auto pit = t.data.find(composite_key(pk));
      if (pit == t.data.end()) continue;
      Partition& p = pit->second;
      any = true;
      if (ck_filters.empty() && cols.empty()) {
        t.data.erase(pit);
        continue;
      }
      for (size_t c : cols) {
        if (t.columns[c].kind == ColumnDefn::kStatic) p.statics[c].reset();
      }
      for (auto it = p.rows.begin(); it != p.rows.end();) {
        if (!matches(t, it->second, ck_filters)) {
          ++it;
          continue;
        }
        if (cols.empty()) {
          it = p.rows.erase(it);
        } else {
          for (size_t c : cols)
            it->second[c].reset();
          ++it;
        }
      }
    }
    if (st.conditional) return applied(t, any);
    return Result{};
  }

  // ---- SELECT ----

  std::vector<size_t> star_columns(const TableDef& t) {
    std::vector<size_t> out = t.pk;
    out.insert(out.end(), t.ck.begin(), t.ck.end());
    std::vector<size_t> statics, regular;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      if (t.columns[i].kind == ColumnDefn::kStatic) statics.push_back(i);
      if (t.columns[i].kind == ColumnDefn::kRegular) regular.push_back(i);
    }
    auto by_name = [&](size_t a, size_t b) { return t.columns[a].name < t.columns[b].name; };
    std::sort(statics.begin(), statics.end(), by_name);
    std::sort(regular.begin(), regular.end(), by_name);
    out.insert(out.end(), statics.begin(), statics.end());
    out.insert(out.end(), regular.begin(), regular.end());
    return out;
  }

  std::vector<ColumnSpec> select_columns(const TableDef& t, const Statement& st,
                                         std::vector<size_t>* indexes) {
    std::vector<ColumnSpec> out;
    if (st.select_json) throw_invalid("SELECT JSON is not supported by qor-sim");
    if (st.select_star) {
      for (size_t i : star_columns(t)) {
        out.push_back(t.spec(t.columns[i].name, t.columns[i].type));
        if (indexes) indexes->push_back(i);
      }
      return out;
    }
    for (const auto& s : st.selectors) {
      if (s.first.empty()) {
        out.push_back(t.spec(s.second, make_type(Kind::kBigint)));
        if (indexes) indexes->push_back(SIZE_MAX);
        continue;
      }
      size_t i = t.require(s.first);
      out.push_back(t.spec(s.second, t.columns[i].type));
      if (indexes) indexes->push_back(i);
    }
    return out;
  }

  Result select(const Statement& st, ExecContext& ctx) {
    TableDef& t = table(st, ctx, st.name);
    Result r;
    r.kind = Result::kRows;
    std::vector<size_t> idx;
    r.columns = select_columns(t, st, &idx);
    auto fs = filters(t, st, ctx);
    int32_t limit = int_param(st.limit, ctx, "[limit]");
    if (st.limit && limit <= 0) throw_invalid("LIMIT must be strictly positive");
    bool reverse = false;
    if (!st.clustering_order.empty()) {
      if (t.ck.empty() || t.columns[t.ck[0]].name != st.clustering_order[0].first) {
        throw_invalid(
            "Order by is currently only supported on the clustered columns of the PRIMARY KEY");
      }
      reverse = st.clustering_order[0].second != t.columns[t.ck[0]].desc;
    }
    std::vector<Row> rows;
    auto emit = [&](const Row& full) {
      Row out;
      out.reserve(idx.size());
      for (size_t i : idx)
        out.push_back(i == SIZE_MAX ? std::nullopt : full[i]);
      rows.push_back(std::move(out));
    };
    size_t matched = 0;
    auto visit = [&](const Row& full) {
      if (!matches(t, full, fs)) return;
      ++matched;
      if (!st.select_count) emit(full);
    };
    if (t.generator) {
      for (const auto& full : t.generator(ctx))
        visit(full);
    } else {
      auto scan_partition = [&](const Partition& p) {
        if (p.rows.empty()) {
          bool any_static = false;
          for (size_t i = 0; i < t.columns.size(); ++i)
            any_static = any_static || (t.columns[i].kind == ColumnDefn::kStatic && p.statics[i]);
          if (any_static) visit(p.statics);
          return;
        }
        auto merge = [&](const Row& row) {
          if (std::any_of(t.columns.begin(), t.columns.end(),
                          [](const ColumnDefn& c) { return c.kind == ColumnDefn::kStatic; })) {
            Row full = row;
            for (size_t i = 0; i < t.columns.size(); ++i) {
              if (t.columns[i].kind == ColumnDefn::kStatic) full[i] = p.statics[i];
            }
            visit(full);
          } else {
            visit(row);
          }
        };
        if (reverse) {
          for (auto it = p.rows.rbegin(); it != p.rows.rend(); ++it)
            merge(it->second);
        } else {
          for (const auto& kv : p.rows)
            merge(kv.second);
        }
      };
      auto pks = key_values(t, fs, t.pk, false, "");
      if (!pks.empty()) {
        for (const auto& pk : pks) {
          auto it = t.data.find(composite_key(pk));
          if (it != t.data.end()) scan_partition(it->second);
        }
      } else {
        for (const auto& kv : t.data)
          scan_partition(kv.second);
      }
    }
    if (st.select_count) {
      // every selected column of a count query reads the count
      rows.push_back(Row(idx.size(), be64(static_cast<int64_t>(matched))));
    }
    if (limit > 0 && rows.size() > static_cast<size_t>(limit))
      rows.resize(static_cast<size_t>(limit));
    size_t offset = 0;
    if (ctx.paging_state) {
      const Bytes& ps = *ctx.paging_state;
      if (ps.size() != 12 || ps.compare(0, 4, kPagingMagic) != 0) {
        throw CqlError{kErrProtocol, "Invalid value for the paging state", "", "", ""};
      }
      offset = static_cast<size_t>(read_be(ps.substr(4)));
    }
    if (offset > rows.size()) offset = rows.size();
    if (ctx.page_size > 0 && rows.size() - offset > static_cast<size_t>(ctx.page_size)) {
      size_t end = offset + static_cast<size_t>(ctx.page_size);
      r.rows.assign(std::make_move_iterator(rows.begin() + static_cast<long>(offset)),
                    std::make_move_iterator(rows.begin() + static_cast<long>(end)));
      r.paging_state = Bytes(kPagingMagic, 4) + be64(static_cast<int64_t>(end));
    } else if (offset > 0) {
      r.rows.assign(std::make_move_iterator(rows.begin() + static_cast<long>(offset)),
                    std::make_move_iterator(rows.end()));
    } else {
      r.rows = std::move(rows);
    }
    return r;
  }

  Result batch(const Statement& st, ExecContext& ctx) {
    for (const auto& c : st.children) {
      if (st.batch_type == 2) {
        TableDef& t = table(*c, ctx, c->name);
        if (!t.counter) throw_invalid("Cannot include non-counter statement in a counter batch");
      }
      run(*c, ctx);
    }
    return Result{};
  }

  Result run(const Statement& st, ExecContext& ctx) {
    switch (st.kind) {
    case Statement::kCreateKeyspace: return create_keyspace(st);
    case Statement::kAlterKeyspace: return alter_keyspace(st);
    case Statement::kDropKeyspace: return drop_keyspace(st);
    case Statement::kCreateTable: return create_table(st, ctx);
    case Statement::kDropTable: return drop_table(st, ctx);
    case Statement::kCreateType: return create_type(st, ctx);
    case Statement::kDropType: return drop_type(st, ctx);
    case Statement::kCreateIndex: return create_index(st, ctx);
    case Statement::kDropIndex: return drop_index(st, ctx);
    case Statement::kUse: {
      keyspace(st.name);
      ctx.keyspace = st.name;
      Result r;
      r.kind = Result::kSetKeyspace;
      r.keyspace = st.name;
      return r;
    }
    case Statement::kInsert: return insert(st, ctx);
    case Statement::kUpdate: return update(st, ctx);
    case Statement::kDelete: return del(st, ctx);
    case Statement::kTruncate: {
      TableDef& t = table(st, ctx, st.name);
      check_writable(t);
      t.data.clear();
      return Result{};
    }
    case Statement::kSelect: return select(st, ctx);
    case Statement::kBatch: return batch(st, ctx);
    }
    throw CqlError{kErrServer, "Unknown statement", "", "", ""};
  }

  // ---- bind metadata ----

  static void bind_term(const Term& term, const TypePtr& type, const ColumnSpec& spec,
                        std::vector<ColumnSpec>* binds) {
    if (term.kind == Term::kMarker) {
      ColumnSpec s = spec;
      s.type = type;
      if (!term.text.empty()) s.name = term.text;
      if (static_cast<size_t>(term.marker) < binds->size())
        (*binds)[static_cast<size_t>(term.marker)] = s;
      return;
    }
    if (!type) return;
    switch (term.kind) {
    case Term::kList:
    case Term::kSet:
      if (type->is_collection()) {
        for (const auto& i : term.items)
          bind_term(*i, type->params[0], spec, binds);
      }
      break;
    case Term::kMapOrUdt:
      for (size_t e = 0; e < term.entries.size(); ++e) {
        if (type->kind == Kind::kMap) {
          bind_term(*term.entries[e].first, type->params[0], spec, binds);
          bind_term(*term.entries[e].second, type->params[1], spec, binds);
        } else if (type->kind == Kind::kUdt && e < term.field_names.size()) {
          auto it =
              std::find(type->field_names.begin(), type->field_names.end(), term.field_names[e]);
          if (it != type->field_names.end()) {
            bind_term(*term.entries[e].second,
                      type->params[static_cast<size_t>(it - type->field_names.begin())], spec,
                      binds);
          }
        }
      }
      break;
    case Term::kTuple:
      for (size_t i = 0; i < term.items.size() && i < type->params.size(); ++i) {
        bind_term(*term.items[i], type->params[i], spec, binds);
      }
      break;
    default: break;
    }
  }

  void bind_statement(const Statement& st, const std::string& conn_keyspace,
                      std::vector<ColumnSpec>* binds, std::vector<uint16_t>* pk_indices) {
    if (st.kind == Statement::kBatch) {
      for (const auto& c : st.children)
        bind_statement(*c, conn_keyspace, binds, nullptr);
      if (st.timestamp)
        bind_term(*st.timestamp, make_type(Kind::kBigint),
                  ColumnSpec{"", "", "[timestamp]", nullptr}, binds);
      return;
    }
    if (st.kind != Statement::kInsert && st.kind != Statement::kUpdate &&
        st.kind != Statement::kDelete && st.kind != Statement::kSelect) {
      return;
    }
    ExecContext ctx;
    ctx.keyspace = conn_keyspace;
    TableDef& t = table(st, ctx, st.name);
    auto col_spec = [&](size_t c) { return t.spec(t.columns[c].name, t.columns[c].type); };
    std::vector<int> pk_marker(t.columns.size(), -1);
    for (size_t i = 0; i < st.insert_columns.size(); ++i) {
      size_t c = t.require(st.insert_columns[i]);
      bind_term(*st.insert_values[i], t.columns[c].type, col_spec(c), binds);
      if (st.insert_values[i]->kind == Term::kMarker) pk_marker[c] = st.insert_values[i]->marker;
    }
    if (st.ttl) bind_term(*st.ttl, make_type(Kind::kInt), t.spec("[ttl]", nullptr), binds);
    if (st.timestamp)
      bind_term(*st.timestamp, make_type(Kind::kBigint), t.spec("[timestamp]", nullptr), binds);
    for (const auto& a : st.assignments) {
      size_t c = t.require(a.column);
      const ColumnDefn& col = t.columns[c];
      if (a.element) {
        bind_term(*a.element, assignment_type(col, a, true),
                  t.spec(col.type->kind == Kind::kList ? "idx(" + col.name + ")"
                                                       : "key(" + col.name + ")",
                         nullptr),
                  binds);
        bind_term(*a.value, assignment_type(col, a, false),
                  t.spec("value(" + col.name + ")", nullptr), binds);
      } else {
        bind_term(*a.value, assignment_type(col, a, false), col_spec(c), binds);
      }
    }
    for (const auto& r : st.where) {
      size_t c = t.require(r.column);
      if (r.op == "IN" && r.value->kind == Term::kMarker) {
        auto list = std::make_shared<Type>();
        list->kind = Kind::kList;
        list->params.push_back(t.columns[c].type);
        bind_term(*r.value, list, t.spec("in(" + t.columns[c].name + ")", nullptr), binds);
      } else if (r.op == "IN") {
        for (const auto& i : r.value->items)
          bind_term(*i, t.columns[c].type, col_spec(c), binds);
      } else {
        bind_term(*r.value, t.columns[c].type, col_spec(c), binds);
        if (r.op == "=" && r.value->kind == Term::kMarker) pk_marker[c] = r.value->marker;
      }
    }
    if (st.limit) bind_term(*st.limit, make_type(Kind::kInt), t.spec("[limit]", nullptr), binds);
    if (pk_indices) {
      std::vector<uint16_t> idx;
      for (size_t c : t.pk) {
        if (pk_marker[c] < 0) return;
        idx.push_back(static_cast<uint16_t>(pk_marker[c]));
      }
      *pk_indices = idx;
    }
  }

  // ---- system tables ----

  std::shared_ptr<KeyspaceDef> add_system_keyspace(const std::string& name,
                                                   const std::vector<std::string>& ddl) {
    auto ks = std::make_shared<KeyspaceDef>();
    ks->name = name;
    ks->system = true;
    ks->replication = {{"class", "org.apache.cassandra.locator.LocalStrategy"}};
    keyspaces[name] = ks;
    for (const auto& q : ddl) {
      StatementPtr st = parse_statement(q);
      ks->tables[st->name] = build_table(*st, name);
    }
    return ks;
  }

  void set_generator(const std::string& ks, const std::string& table, Generator g) {
    keyspaces[ks]->tables[table]->generator = std::move(g);
  }

  Bytes version_for(const NodeView& n) const {
    return n.schema_version ? *n.schema_version : version;
  }

  static std::optional<Bytes> rpc_of(const NodeView& n) {
    if (!n.rpc_address) return n.address;
    if (n.rpc_address->empty()) return std::nullopt;
    return *n.rpc_address;
  }

  Row local_row(const TableDef& t, const NodeView& n) const {
    RowBuilder b(t);
    b.set("key", Bytes("local"))
        .set("bootstrapped", Bytes("COMPLETED"))
        .set("broadcast_address", n.address)
        .set("cluster_name", n.cluster_name)
        .set("cql_version", Bytes("3.4.4"))
        .set("data_center", n.data_center)
        .set("gossip_generation", be32(1700000000))
        .set("host_id", n.host_id)
        .set("listen_address", n.address)
        .set("native_protocol_version", std::to_string(n.native_protocol_version))
        .set("partitioner", n.partitioner)
        .set("rack", n.rack)
        .set("release_version", n.release_version)
        .set("rpc_address", rpc_of(n))
        .set("schema_version", version_for(n))
        .set("thrift_version", Bytes("20.1.0"))
        .set("tokens", text_set(n.tokens));
    return b.take();
  }

  Row peer_row(const TableDef& t, const NodeView& n) const {
    RowBuilder b(t);
    b.set("peer", n.peer_address ? *n.peer_address : n.address)
        .set("data_center", n.data_center)
        .set("host_id", n.host_id)
        .set("rack", n.rack)
        .set("release_version", n.release_version)
        .set("rpc_address", rpc_of(n))
        .set("schema_version", version_for(n))
        .set("tokens", text_set(n.tokens));
    return b.take();
  }

  void table_params(RowBuilder& b, const TableDef& t) {
    for (const auto& d : kTableDefaults) {
      std::string name = d[0];
      std::string v = d[1];
      auto it = t.scalar_options.find(name);
      if (it != t.scalar_options.end()) v = it->second;
      if (name == "comment" || name == "speculative_retry")
        b.set(name, v);
      else if (name == "cdc")
        b.set(name, bool_value(v == "true"));
      else if (name == "bloom_filter_fp_chance" || name == "crc_check_chance" ||
               name == "dclocal_read_repair_chance" || name == "read_repair_chance") {
        b.set(name, double_value(std::strtod(v.c_str(), nullptr)));
      } else {
        b.set(name, be32(static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10))));
      }
    }
    for (const char* m : {"caching", "compaction", "compression"}) {
      auto it = t.map_options.find(m);
      auto v = it != t.map_options.end() ? it->second : default_map_option(m);
      if (std::string(m) == "compaction" && it != t.map_options.end()) {
        for (auto& kv : v) {
          if (kv.first == "class")
            kv.second = kv.second.find('.') == std::string::npos
                            ? "org.apache.cassandra.db.compaction." + kv.second
                            : kv.second;
        }
      }
      b.set(m, text_map(v));
    }
    b.set("extensions", text_map({}));
    b.set("id", t.id);
  }

  void install_system_tables() {
    add_system_keyspace(
        "system",
        {"CREATE TABLE local (key text PRIMARY KEY, bootstrapped text, broadcast_address inet, "
         "cluster_name text, "
         "cql_version text, data_center text, gossip_generation int, host_id uuid, listen_address "
         "inet, "
         "native_protocol_version text, partitioner text, rack text, release_version text, "
         "rpc_address inet, "
         "schema_version uuid, thrift_version text, tokens set<text>, truncated_at map<uuid, "
         "blob>)",
         "CREATE TABLE peers (peer inet PRIMARY KEY, data_center text, host_id uuid, preferred_ip "
         "inet, rack text, "
         "release_version text, rpc_address inet, schema_version uuid, tokens set<text>)"});
    const std::string params =
        "bloom_filter_fp_chance double, caching frozen<map<text, text>>, cdc boolean, comment "
        "text, "
        "compaction frozen<map<text, text>>, compression frozen<map<text, text>>, crc_check_chance "
        "double, "
        "dclocal_read_repair_chance double, default_time_to_live int, extensions frozen<map<text, "
        "blob>>, "
        "gc_grace_seconds int, id uuid, max_index_interval int, memtable_flush_period_in_ms int, "
        "min_index_interval int, read_repair_chance double, speculative_retry text, ";
    add_system_keyspace(
        "system_schema",
        {"CREATE TABLE keyspaces (keyspace_name text PRIMARY KEY, durable_writes boolean, "
         "replication frozen<map<text, text>>)",
         "CREATE TABLE tables (keyspace_name text, table_name text, " + params +
             "flags frozen<set<text>>, PRIMARY KEY (keyspace_name, table_name))",
         "CREATE TABLE columns (keyspace_name text, table_name text, column_name text, "
         "clustering_order text, "
         "column_name_bytes blob, kind text, position int, type text, "
         "PRIMARY KEY (keyspace_name, table_name, column_name))",
         "CREATE TABLE views (keyspace_name text, view_name text, base_table_id uuid, "
         "base_table_name text, " +
             params +
             "include_all_columns boolean, where_clause text, PRIMARY KEY (keyspace_name, "
             "view_name))",
         "CREATE TABLE indexes (keyspace_name text, table_name text, index_name text, kind text, "
         "options frozen<map<text, text>>, PRIMARY KEY (keyspace_name, table_name, index_name))",
         "CREATE TABLE types (keyspace_name text, type_name text, field_names frozen<list<text>>, "
         "field_types frozen<list<text>>, PRIMARY KEY (keyspace_name, type_name))",
         "CREATE TABLE functions (keyspace_name text, function_name text, argument_types "
         "frozen<list<text>>, "
         "argument_names frozen<list<text>>, body text, called_on_null_input boolean, language "
         "text, "
         "return_type text, PRIMARY KEY (keyspace_name, function_name, argument_types))",
         "CREATE TABLE aggregates (keyspace_name text, aggregate_name text, argument_types "
         "frozen<list<text>>, "
         "final_func text, initcond text, return_type text, state_func text, state_type text, "
         "PRIMARY KEY (keyspace_name, aggregate_name, argument_types))",
         "CREATE TABLE triggers (keyspace_name text, table_name text, trigger_name text, "
         "options frozen<map<text, text>>, PRIMARY KEY (keyspace_name, table_name, trigger_name))",
         "CREATE TABLE dropped_columns (keyspace_name text, table_name text, column_name text, "
         "dropped_time timestamp, type text, PRIMARY KEY (keyspace_name, table_name, "
         "column_name))"});

    set_generator("system", "local", [this](const ExecContext& ctx) {
      std::vector<Row> rows;
      if (ctx.self && !ctx.self->no_local_row)
        rows.push_back(local_row(*keyspaces["system"]->tables["local"], *ctx.self));
      return rows;
    });
    set_generator("system", "peers", [this](const ExecContext& ctx) {
      std::vector<Row> rows;
      for (const auto& p : ctx.peers)
        rows.push_back(peer_row(*keyspaces["system"]->tables["peers"], p));
      return rows;
    });
    set_generator("system_schema", "keyspaces", [this](const ExecContext&) {
      std::vector<Row> rows;
      const TableDef& t = *keyspaces["system_schema"]->tables["keyspaces"];
      for (const auto& ks : keyspaces) {
        RowBuilder b(t);
        b.set("keyspace_name", ks.first)
            .set("durable_writes", bool_value(ks.second->durable_writes))
            .set("replication", text_map(ks.second->replication));
        rows.push_back(b.take());
      }
      return rows;
    });
    set_generator("system_schema", "tables", [this](const ExecContext&) {
      std::vector<Row> rows;
      const TableDef& t = *keyspaces["system_schema"]->tables["tables"];
      for (const auto& ks : keyspaces) {
        for (const auto& tb : ks.second->tables) {
          if (tb.first.find('@') != std::string::npos) continue; // another generation's table
          RowBuilder b(t);
          b.set("keyspace_name", ks.first).set("table_name", tb.first);
          table_params(b, *tb.second);
          b.set("flags", text_set({tb.second->counter ? "counter" : "compound"}));
          if (tb.second->counter) b.set("flags", text_set({"compound", "counter"}));
          rows.push_back(b.take());
        }
      }
      return rows;
    });
    set_generator("system_schema", "columns", [this](const ExecContext&) {
      std::vector<Row> rows;
      const TableDef& t = *keyspaces["system_schema"]->tables["columns"];
      for (const auto& ks : keyspaces) {
        for (const auto& tb : ks.second->tables) {
          if (tb.first.find('@') != std::string::npos) continue; // another generation's table
          std::vector<const ColumnDefn*> cols;
          for (const auto& c : tb.second->columns)
            cols.push_back(&c);
          std::sort(cols.begin(), cols.end(),
                    [](const ColumnDefn* a, const ColumnDefn* b) { return a->name < b->name; });
          for (const ColumnDefn* c : cols) {
            static const char* kinds[] = {"partition_key", "clustering", "regular", "static"};
            RowBuilder b(t);
            b.set("keyspace_name", ks.first)
                .set("table_name", tb.first)
                .set("column_name", c->name)
                .set(
                    "clustering_order",
                    Bytes(c->kind == ColumnDefn::kClustering ? (c->desc ? "desc" : "asc") : "none"))
                .set("column_name_bytes", c->name)
                .set("kind", Bytes(kinds[c->kind]))
                .set("position", be32(c->position))
                .set("type", c->type->cql());
            rows.push_back(b.take());
          }
        }
        for (const auto& v : ks.second->views) {
          auto base = ks.second->tables.find(v.base_table);
          if (base == ks.second->tables.end()) continue;
          auto cols = view_columns(v, *base->second);
          std::sort(cols.begin(), cols.end(),
                    [](const ColumnDefn& a, const ColumnDefn& b) { return a.name < b.name; });
          for (const ColumnDefn& c : cols) {
            static const char* kinds[] = {"partition_key", "clustering", "regular", "static"};
            RowBuilder b(t);
            b.set("keyspace_name", ks.first)
                .set("table_name", v.name)
                .set("column_name", c.name)
                .set("clustering_order",
                     Bytes(c.kind == ColumnDefn::kClustering ? (c.desc ? "desc" : "asc") : "none"))
                .set("column_name_bytes", c.name)
                .set("kind", Bytes(kinds[c.kind]))
                .set("position", be32(c.position))
                .set("type", c.type->cql());
            rows.push_back(b.take());
          }
        }
      }
      return rows;
    });
    set_generator("system_schema", "indexes", [this](const ExecContext&) {
      std::vector<Row> rows;
      const TableDef& t = *keyspaces["system_schema"]->tables["indexes"];
      for (const auto& ks : keyspaces) {
        for (const auto& tb : ks.second->tables) {
          if (tb.first.find('@') != std::string::npos) continue; // another generation's table
          auto idx = tb.second->indexes;
          std::sort(idx.begin(), idx.end(),
                    [](const IndexDef& a, const IndexDef& b) { return a.name < b.name; });
          for (const auto& i : idx) {
            RowBuilder b(t);
            b.set("keyspace_name", ks.first)
                .set("table_name", tb.first)
                .set("index_name", i.name)
                .set("kind", i.kind)
                .set("options", text_map(i.options));
            rows.push_back(b.take());
          }
        }
      }
      return rows;
    });
    set_generator("system_schema", "types", [this](const ExecContext&) {
      std::vector<Row> rows;
      const TableDef& t = *keyspaces["system_schema"]->tables["types"];
      for (const auto& ks : keyspaces) {
        for (const auto& ty : ks.second->types) {
          std::vector<std::string> types;
          for (const auto& p : ty.second->params)
            types.push_back(p->cql());
          RowBuilder b(t);
          b.set("keyspace_name", ks.first)
              .set("type_name", ty.first)
              .set("field_names", text_list(ty.second->field_names))
              .set("field_types", text_list(types));
          rows.push_back(b.take());
        }
      }
      return rows;
    });
    for (const char* empty : {"triggers", "dropped_columns"}) {
      set_generator("system_schema", empty, [](const ExecContext&) { return std::vector<Row>(); });
    }
    set_generator("system_schema", "functions", [this](const ExecContext&) {
      return function_rows(*keyspaces["system_schema"]->tables["functions"], 30);
    });
    set_generator("system_schema", "aggregates", [this](const ExecContext&) {
      return aggregate_rows(*keyspaces["system_schema"]->tables["aggregates"], 30);
    });
    set_generator("system_schema", "views", [this](const ExecContext&) {
      std::vector<Row> rows;
      const TableDef& t = *keyspaces["system_schema"]->tables["views"];
      for (const auto& ks : keyspaces) {
        for (const auto& v : ks.second->views) {
          auto base = ks.second->tables.find(v.base_table);
          if (base == ks.second->tables.end()) continue;
          RowBuilder b(t);
          b.set("keyspace_name", ks.first).set("view_name", v.name);
          table_params(b, *base->second);
          b.set("id", view_id(v))
              .set("base_table_id", base->second->id)
              .set("base_table_name", v.base_table)
              .set("include_all_columns", bool_value(v.include_all_columns))
              .set("where_clause", v.where_clause);
          rows.push_back(b.take());
        }
      }
      return rows;
    });
    install_legacy_tables();
  }

  static Bytes view_id(const ViewDef& v) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : v.keyspace + "." + v.name)
      h = (h ^ c) * 1099511628211ULL;
    return be64(static_cast<int64_t>(h)) + be64(static_cast<int64_t>(h * 31 + 7));
  }

  // The columns of a view, as the base table defines them, with the view's own key.
  std::vector<ColumnDefn> view_columns(const ViewDef& v, const TableDef& base) const {
    std::vector<ColumnDefn> out;
    auto add = [&](const std::string& name, ColumnDefn::K kind, int position) {
      for (const auto& c : out)
        if (c.name == name) return;
      size_t i = base.find(name);
      if (i == SIZE_MAX) return;
      ColumnDefn c = base.columns[i];
      c.kind = kind;
      c.position = position;
      if (kind != ColumnDefn::kClustering) c.desc = false;
      out.push_back(c);
    };
    for (size_t i = 0; i < v.partition_key.size(); ++i)
      add(v.partition_key[i], ColumnDefn::kPartition, static_cast<int>(i));
    for (size_t i = 0; i < v.clustering.size(); ++i)
      add(v.clustering[i], ColumnDefn::kClustering, static_cast<int>(i));
    if (v.include_all_columns) {
      for (const auto& c : base.columns)
        add(c.name, ColumnDefn::kRegular, -1);
    } else {
      for (const auto& name : v.columns)
        add(name, ColumnDefn::kRegular, -1);
    }
    return out;
  }

  // A CQL type text as the given generation shows it: the text itself from 3.0, its marshal
  // class before.
  std::string type_for(const std::string& cql, const std::string& ks, int gen) const {
    if (gen >= 30) return cql;
    std::string error;
    TypePtr t = parse_type(cql, ks, this, &error);
    return t ? legacy_class(*t, gen) : cql;
  }

  static std::string legacy_class(const Type& t, int gen) {
    std::string m = t.marshal_class();
    if (gen < 20) {
      const std::string from = "TimestampType", to = "DateType";
      for (size_t at = m.find(from); at != std::string::npos; at = m.find(from, at))
        m.replace(at, from.size(), to);
    }
    return m;
  }

  std::vector<Row> function_rows(const TableDef& t, int gen) const {
    std::vector<Row> rows;
    for (const auto& ks : keyspaces) {
      for (const auto& f : ks.second->functions) {
        std::vector<std::string> types;
        for (const auto& a : f.argument_types)
          types.push_back(type_for(a, ks.first, gen));
        RowBuilder b(t);
        b.set("keyspace_name", ks.first)
            .set("function_name", f.name)
            .set("argument_types", text_list(types))
            .set("argument_names", text_list(f.argument_names))
            .set("body", f.body)
            .set("called_on_null_input", bool_value(f.called_on_null_input))
            .set("language", f.language)
            .set("return_type", type_for(f.return_type, ks.first, gen));
        if (gen < 30) b.set("signature", text_list(types));
        rows.push_back(b.take());
      }
    }
    return rows;
  }

  std::vector<Row> aggregate_rows(const TableDef& t, int gen) const {
    std::vector<Row> rows;
    for (const auto& ks : keyspaces) {
      for (const auto& a : ks.second->aggregates) {
        std::vector<std::string> types;
        for (const auto& arg : a.argument_types)
          types.push_back(type_for(arg, ks.first, gen));
        RowBuilder b(t);
        b.set("keyspace_name", ks.first)
            .set("aggregate_name", a.name)
            .set("argument_types", text_list(types))
            .set("return_type", type_for(a.return_type, ks.first, gen))
            .set("state_func", a.state_func)
            .set("state_type", type_for(a.state_type, ks.first, gen));
        if (!a.final_func.empty()) b.set("final_func", a.final_func);
        if (gen >= 30) {
          if (a.initcond) b.set("initcond", *a.initcond);
        } else {
          b.set("signature", text_list(types));
          if (a.initcond_value) b.set("initcond", *a.initcond_value);
        }
        rows.push_back(b.take());
      }
    }
    return rows;
  }

  // ---- the schema tables of servers before 3.0 ----

  static std::string json_text(const std::string& s) {
    std::string o = "\"";
    for (char c : s) {
      if (c == '"' || c == '\\') o.push_back('\\');
      o.push_back(c);
    }
    return o + "\"";
  }
  static std::string json_array(const std::vector<std::string>& l) {
    std::string o = "[";
    for (size_t i = 0; i < l.size(); ++i)
      o += (i ? "," : "") + json_text(l[i]);
    return o + "]";
  }
  static std::string json_object(const std::vector<std::pair<std::string, std::string>>& m) {
    std::string o = "{";
    for (size_t i = 0; i < m.size(); ++i)
      o += (i ? "," : "") + json_text(m[i].first) + ":" + json_text(m[i].second);
    return o + "}";
  }

  static std::string composite(const std::vector<std::string>& parts) {
    std::string o = "org.apache.cassandra.db.marshal.CompositeType(";
    for (size_t i = 0; i < parts.size(); ++i)
      o += (i ? "," : "") + parts[i];
    return o + ")";
  }

  static std::string column_class(const ColumnDefn& c, int gen) {
    std::string m = legacy_class(*c.type, gen);
    if (c.kind == ColumnDefn::kClustering && c.desc)
      m = "org.apache.cassandra.db.marshal.ReversedType(" + m + ")";
    return m;
  }

  static std::string comparator(const TableDef& t, int gen) {
    std::vector<std::string> parts;
    for (size_t i : t.ck)
      parts.push_back(column_class(t.columns[i], gen));
    parts.push_back("org.apache.cassandra.db.marshal.UTF8Type");
    std::string collections;
    for (const auto& c : t.columns) {
      if ((c.kind == ColumnDefn::kRegular || c.kind == ColumnDefn::kStatic) &&
          c.type->is_collection() && !c.type->frozen) {
        collections +=
            (collections.empty() ? "" : ",") + hex(c.name) + ":" + legacy_class(*c.type, gen);
      }
    }
    if (!collections.empty())
      parts.push_back("org.apache.cassandra.db.marshal.ColumnToCollectionType(" + collections +
                      ")");
    return composite(parts);
  }

  static std::string key_validator(const TableDef& t, int gen) {
    if (t.pk.size() == 1) return column_class(t.columns[t.pk[0]], gen);
    std::vector<std::string> parts;
    for (size_t i : t.pk)
      parts.push_back(column_class(t.columns[i], gen));
    return composite(parts);
  }

  // Column lists of the legacy tables, by generation (12 = 1.2, 20, 21, 22).
  static std::string columnfamilies_ddl(int gen) {
    std::string d = "CREATE TABLE schema_columnfamilies (keyspace_name text, columnfamily_name "
                    "text, bloom_filter_fp_chance double, "
                    "caching text, column_aliases text, comment text, compaction_strategy_class "
                    "text, compaction_strategy_options text, comparator text, "
                    "compression_parameters text, default_validator text, gc_grace_seconds int, "
                    "key_aliases text, key_validator text, local_read_repair_chance double, "
                    "max_compaction_threshold int, min_compaction_threshold int, "
                    "read_repair_chance double, subcomparator text, type text, value_alias text, ";
    if (gen == 12) {
      d += "default_read_consistency text, default_write_consistency text, id int, key_alias "
           "text, populate_io_cache_on_flush boolean, replicate_on_write boolean, ";
    } else {
      d += "cf_id uuid, default_time_to_live int, dropped_columns map<text, bigint>, "
           "index_interval int, is_dense boolean, memtable_flush_period_in_ms int, "
           "speculative_retry text, ";
      if (gen == 20) d += "populate_io_cache_on_flush boolean, replicate_on_write boolean, ";
      if (gen >= 21) d += "max_index_interval int, min_index_interval int, ";
    }
    return d + "PRIMARY KEY (keyspace_name, columnfamily_name))";
  }

  void install_legacy_tables() {
    for (int gen : {12, 20, 21, 22}) {
      const std::string g = "@" + std::to_string(gen);
      std::vector<std::string> ddl = {
          "CREATE TABLE schema_keyspaces"
          " (keyspace_name text PRIMARY KEY, durable_writes boolean, strategy_class text, "
          "strategy_options text)",
          columnfamilies_ddl(gen),
          std::string(
              "CREATE TABLE schema_columns"
              " (keyspace_name text, columnfamily_name text, column_name text, component_index "
              "int, index_name text, index_options text, index_type text, ") +
              (gen >= 20 ? "type text, " : "") +
              "validator text, PRIMARY KEY (keyspace_name, columnfamily_name, column_name))",
          "CREATE TABLE schema_triggers"
          " (keyspace_name text, columnfamily_name text, trigger_name text, trigger_options "
          "map<text, text>, PRIMARY KEY (keyspace_name, columnfamily_name, trigger_name))"};
      if (gen >= 21) {
        ddl.push_back("CREATE TABLE schema_usertypes"
                      " (keyspace_name text, type_name text, field_names list<text>, field_types "
                      "list<text>, PRIMARY KEY (keyspace_name, type_name))");
      }
      if (gen >= 22) {
        ddl.push_back("CREATE TABLE schema_functions"
                      " (keyspace_name text, function_name text, signature frozen<list<text>>, "
                      "argument_names list<text>, argument_types list<text>, body text, "
                      "called_on_null_input boolean, language text, return_type text, "
                      "PRIMARY KEY (keyspace_name, function_name, signature))");
        ddl.push_back("CREATE TABLE schema_aggregates"
                      " (keyspace_name text, aggregate_name text, signature frozen<list<text>>, "
                      "argument_types list<text>, final_func text, initcond blob, return_type "
                      "text, state_func text, state_type text, PRIMARY KEY (keyspace_name, "
                      "aggregate_name, signature))");
      }
      KeyspaceDef& sys = *keyspaces["system"];
      for (const auto& q : ddl) {
        StatementPtr st = parse_statement(q);
        sys.tables[st->name + g] = build_table(*st, "system"); // keeps its real name
      }
      set_generator("system", "schema_keyspaces" + g, [this, g](const ExecContext&) {
        std::vector<Row> rows;
        const TableDef& t = *keyspaces["system"]->tables["schema_keyspaces" + g];
        for (const auto& ks : keyspaces) {
          if (ks.first == "system_schema") continue;
          std::string cls;
          std::vector<std::pair<std::string, std::string>> options;
          for (const auto& kv : ks.second->replication) {
            if (kv.first == "class")
              cls = kv.second;
            else
              options.push_back(kv);
          }
          RowBuilder b(t);
          b.set("keyspace_name", ks.first)
              .set("durable_writes", bool_value(ks.second->durable_writes))
              .set("strategy_class", cls)
              .set("strategy_options", json_object(options));
          rows.push_back(b.take());
        }
        return rows;
      });
      set_generator("system", "schema_columnfamilies" + g, [this, gen, g](const ExecContext&) {
        std::vector<Row> rows;
        const TableDef& t = *keyspaces["system"]->tables["schema_columnfamilies" + g];
        for (const auto& ks : keyspaces) {
          if (ks.first == "system_schema") continue;
          for (const auto& tb : ks.second->tables) {
            if (tb.first.find('@') != std::string::npos) continue;
            const TableDef& d = *tb.second;
            std::vector<std::string> key_aliases, column_aliases;
            for (size_t i : d.pk)
              key_aliases.push_back(d.columns[i].name);
            for (size_t i : d.ck)
              column_aliases.push_back(d.columns[i].name);
            auto opt = [&](const char* name, const char* dflt) {
              auto it = d.scalar_options.find(name);
              return it != d.scalar_options.end() ? it->second : std::string(dflt);
            };
            RowBuilder b(t);
            b.set("keyspace_name", ks.first)
                .set("columnfamily_name", tb.first)
                .set("bloom_filter_fp_chance",
                     double_value(
                         std::strtod(opt("bloom_filter_fp_chance", "0.01").c_str(), nullptr)))
                .set("caching", gen >= 21
                                    ? Bytes("{\"keys\":\"ALL\", \"rows_per_partition\":\"NONE\"}")
                                    : Bytes("KEYS_ONLY"))
                .set("column_aliases", json_array(column_aliases))
                .set("comment", opt("comment", ""))
                .set("compaction_strategy_class",
                     Bytes("org.apache.cassandra.db.compaction.SizeTieredCompactionStrategy"))
                .set("compaction_strategy_options", Bytes("{}"))
                .set("comparator", comparator(d, gen))
                .set("compression_parameters", Bytes("{\"sstable_compression\":\"org.apache."
                                                     "cassandra.io.compress.LZ4Compressor\"}"))
                .set("default_validator",
                     Bytes(d.counter ? "org.apache.cassandra.db.marshal.CounterColumnType"
                                     : "org.apache.cassandra.db.marshal.BytesType"))
                .set("gc_grace_seconds",
                     be32(static_cast<int32_t>(
                         std::strtol(opt("gc_grace_seconds", "864000").c_str(), nullptr, 10))))
                .set("key_aliases", json_array(key_aliases))
                .set("key_validator", key_validator(d, gen))
                .set("local_read_repair_chance", double_value(0.1))
                .set("max_compaction_threshold", be32(32))
                .set("min_compaction_threshold", be32(4))
                .set("read_repair_chance", double_value(0.0))
                .set("type", Bytes("Standard"))
                .set("default_read_consistency", Bytes("ONE"))
                .set("default_write_consistency", Bytes("ONE"))
                .set("id", be32(static_cast<int32_t>(read_be(d.id.substr(0, 4)))))
                .set("populate_io_cache_on_flush", bool_value(false))
                .set("replicate_on_write", bool_value(true))
                .set("cf_id", d.id)
                .set("default_time_to_live",
                     be32(static_cast<int32_t>(
                         std::strtol(opt("default_time_to_live", "0").c_str(), nullptr, 10))))
                .set("index_interval", be32(128))
                .set("is_dense", bool_value(false))
                .set("memtable_flush_period_in_ms", be32(0))
                .set("speculative_retry", opt("speculative_retry", "99.0PERCENTILE"))
                .set("max_index_interval", be32(2048))
                .set("min_index_interval", be32(128));
            rows.push_back(b.take());
          }
        }
        return rows;
      });
      set_generator("system", "schema_columns" + g, [this, gen, g](const ExecContext&) {
        std::vector<Row> rows;
        const TableDef& t = *keyspaces["system"]->tables["schema_columns" + g];
        for (const auto& ks : keyspaces) {
          if (ks.first == "system_schema") continue;
          for (const auto& tb : ks.second->tables) {
            if (tb.first.find('@') != std::string::npos) continue;
            const TableDef& d = *tb.second;
            std::vector<const ColumnDefn*> cols;
            for (const auto& c : d.columns) {
              // 1.2 lists only the columns that are not part of the key
              if (gen == 12 &&
                  (c.kind == ColumnDefn::kPartition || c.kind == ColumnDefn::kClustering))
                continue;
              cols.push_back(&c);
            }
            std::sort(cols.begin(), cols.end(),
                      [](const ColumnDefn* a, const ColumnDefn* b) { return a->name < b->name; });
            for (const ColumnDefn* c : cols) {
              static const char* kinds[] = {"partition_key", "clustering_key", "regular", "static"};
              RowBuilder b(t);
              b.set("keyspace_name", ks.first)
                  .set("columnfamily_name", tb.first)
                  .set("column_name", c->name)
                  .set("validator", column_class(*c, gen));
              if (gen >= 20) b.set("type", Bytes(kinds[c->kind]));
              if (c->kind == ColumnDefn::kPartition) {
                if (d.pk.size() > 1) b.set("component_index", be32(c->position));
              } else if (c->kind == ColumnDefn::kClustering) {
                b.set("component_index", be32(c->position));
              } else {
                b.set("component_index", be32(static_cast<int32_t>(d.ck.size())));
              }
              for (const auto& idx : d.indexes) {
                if (idx.column != c->name) continue;
                std::vector<std::pair<std::string, std::string>> options;
                for (const auto& o : idx.options) {
                  if (o.first != "target") options.push_back(o);
                }
                if (idx.target_kind == "keys") options.emplace_back("index_keys", "");
                if (idx.target_kind == "entries") options.emplace_back("index_keys_and_values", "");
                b.set("index_name", idx.name)
                    .set("index_type", idx.kind)
                    .set("index_options", json_object(options));
              }
              rows.push_back(b.take());
            }
          }
        }
        return rows;
      });
      set_generator("system", "schema_triggers" + g,
                    [](const ExecContext&) { return std::vector<Row>(); });
      if (gen >= 21) {
        set_generator("system", "schema_usertypes" + g, [this, gen, g](const ExecContext&) {
          std::vector<Row> rows;
          const TableDef& t = *keyspaces["system"]->tables["schema_usertypes" + g];
          for (const auto& ks : keyspaces) {
            for (const auto& ty : ks.second->types) {
              std::vector<std::string> types;
              for (const auto& p : ty.second->params)
                types.push_back(legacy_class(*p, gen));
              RowBuilder b(t);
              b.set("keyspace_name", ks.first)
                  .set("type_name", ty.first)
                  .set("field_names", text_list(ty.second->field_names))
                  .set("field_types", text_list(types));
              rows.push_back(b.take());
            }
          }
          return rows;
        });
      }
      if (gen >= 22) {
        set_generator("system", "schema_functions" + g, [this, gen, g](const ExecContext&) {
          return function_rows(*keyspaces["system"]->tables["schema_functions" + g], gen);
        });
        set_generator("system", "schema_aggregates" + g, [this, gen, g](const ExecContext&) {
          return aggregate_rows(*keyspaces["system"]->tables["schema_aggregates" + g], gen);
        });
      }
    }
  }
};

Engine::Engine() : impl_(new Impl) {
  impl_->install_system_tables();
}
Engine::~Engine() = default;

Result Engine::execute(const Statement& statement, ExecContext& ctx) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t markers = statement.markers.size();
  if (ctx.values.size() != markers) {
    throw_invalid("There were " + std::to_string(markers) + " markers(?) in CQL but " +
                  std::to_string(ctx.values.size()) + " bound variables");
  }
  return impl_->run(statement, ctx);
}

Result Engine::execute(const std::string& query, ExecContext& ctx) {
  StatementPtr st;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    st = impl_->parse(query);
  }
  return execute(*st, ctx);
}

Result Engine::execute(const std::string& query) {
  ExecContext ctx;
  return execute(query, ctx);
}

std::shared_ptr<Prepared> Engine::prepare(const std::string& query, const std::string& keyspace) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto p = std::make_shared<Prepared>();
  p->query = query;
  p->keyspace = keyspace;
  p->statement = impl_->parse(query);
  p->binds.resize(p->statement->markers.size());
  impl_->bind_statement(*p->statement, keyspace, &p->binds, &p->pk_indices);
  for (auto& b : p->binds) {
    if (!b.type) b.type = make_type(Kind::kBlob);
  }
  if (p->statement->kind == Statement::kSelect) {
    ExecContext ctx;
    ctx.keyspace = keyspace;
    p->result_columns = impl_->select_columns(impl_->table(*p->statement, ctx, p->statement->name),
                                              *p->statement, nullptr);
  }
  // The id is a digest of the keyspace and the query text, as real servers derive theirs, so a
  // statement prepared on two nodes has one id.
  uint64_t h1 = 1469598103934665603ULL, h2 = 1099511628211ULL * 7;
  for (unsigned char c : keyspace + '\0' + query) {
    h1 = (h1 ^ c) * 1099511628211ULL;
    h2 = (h2 ^ c) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
  }
  p->id = be64(static_cast<int64_t>(h1)) + be64(static_cast<int64_t>(h2));
  return p;
}

BoundValues Engine::order_named_values(const std::vector<BindMarker>& markers,
                                       const std::vector<ColumnSpec>& binds,
                                       const std::vector<WireValue>& values) {
  BoundValues out(markers.size());
  for (auto& v : out)
    v.kind = WireValue::kUnset;
  for (const auto& v : values) {
    bool found = false;
    for (size_t i = 0; i < markers.size(); ++i) {
      const std::string& name =
          markers[i].name.empty() && i < binds.size() ? binds[i].name : markers[i].name;
      if (name == v.name) {
        out[i] = v;
        found = true;
      }
    }
    if (!found) throw_invalid("Unknown bind marker name " + v.name);
  }
  return out;
}

int schema_generation(const std::string& release_version) {
  int major = std::atoi(release_version.c_str());
  size_t dot = release_version.find('.');
  int minor = dot == std::string::npos ? 0 : std::atoi(release_version.c_str() + dot + 1);
  if (major >= 3 || major <= 0) return 30;
  if (major == 1) return 12;
  if (minor <= 0) return 20;
  if (minor == 1) return 21;
  return 22;
}

SchemaChange Engine::add_function(const FunctionDef& f) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyspaceDef& ks = impl_->keyspace(f.keyspace);
  for (auto& other : ks.functions) {
    if (other.name == f.name && other.argument_types == f.argument_types) {
      other = f;
      impl_->schema_changed();
      return SchemaChange{"UPDATED", "FUNCTION", f.keyspace, f.name, f.argument_types};
    }
  }
  ks.functions.push_back(f);
  impl_->schema_changed();
  return SchemaChange{"CREATED", "FUNCTION", f.keyspace, f.name, f.argument_types};
}

SchemaChange Engine::add_aggregate(const AggregateDef& a) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyspaceDef& ks = impl_->keyspace(a.keyspace);
  for (auto& other : ks.aggregates) {
    if (other.name == a.name && other.argument_types == a.argument_types) {
      other = a;
      impl_->schema_changed();
      return SchemaChange{"UPDATED", "AGGREGATE", a.keyspace, a.name, a.argument_types};
    }
  }
  ks.aggregates.push_back(a);
  impl_->schema_changed();
  return SchemaChange{"CREATED", "AGGREGATE", a.keyspace, a.name, a.argument_types};
}

SchemaChange Engine::add_view(const ViewDef& v) {
  std::lock_guard<std::mutex> lock(mutex_);
  KeyspaceDef& ks = impl_->keyspace(v.keyspace);
  if (!ks.tables.count(v.base_table)) throw_invalid("unconfigured table " + v.base_table);
  for (auto& other : ks.views) {
    if (other.name == v.name)
      throw CqlError{kErrAlreadyExists,
                     "Cannot add already existing materialized view \"" + v.name +
                         "\" to keyspace \"" + v.keyspace + "\"",
                     v.keyspace, v.name, ""};
  }
  ks.views.push_back(v);
  impl_->schema_changed();
  return SchemaChange{"CREATED", "TABLE", v.keyspace, v.name, {}};
}

Bytes Engine::schema_version() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return impl_->version;
}

bool Engine::has_keyspace(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return impl_->keyspaces.count(name) > 0;
}

void Engine::create_demo_keyspace() {
  const char* ddl[] = {
      "CREATE KEYSPACE IF NOT EXISTS qor_demo WITH replication = {'class': 'SimpleStrategy', "
      "'replication_factor': '1'}",
      "CREATE TABLE IF NOT EXISTS qor_demo.users (id int PRIMARY KEY, name text, email text, "
      "created timestamp)",
      "CREATE TABLE IF NOT EXISTS qor_demo.events (user_id int, at timestamp, kind text, detail "
      "text, "
      "PRIMARY KEY (user_id, at)) WITH CLUSTERING ORDER BY (at DESC)",
      "INSERT INTO qor_demo.users (id, name, email, created) VALUES (1, 'Ada', 'ada@example.com', "
      "'2024-01-02 03:04:05')",
      "INSERT INTO qor_demo.users (id, name, email, created) VALUES (2, 'Grace', "
      "'grace@example.com', '2024-02-03 04:05:06')",
      "INSERT INTO qor_demo.users (id, name, email, created) VALUES (3, 'Linus', "
      "'linus@example.com', '2024-03-04 05:06:07')",
      "INSERT INTO qor_demo.events (user_id, at, kind, detail) VALUES (1, '2024-05-01 10:00:00', "
      "'login', 'web')",
      "INSERT INTO qor_demo.events (user_id, at, kind, detail) VALUES (1, '2024-05-02 11:00:00', "
      "'logout', 'web')",
  };
  for (const char* q : ddl)
    execute(q);
}

} // namespace qorsim
