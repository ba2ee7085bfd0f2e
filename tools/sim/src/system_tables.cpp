/*
 * Fills the system keyspaces of a simulated node with rows computed on demand from the engine's
 * keyspaces map and the nodes in the ExecContext. Setup parses CREATE TABLE texts into table
 * definitions, then attaches to each a generator that builds its rows when called. A RowBuilder
 * places encoded values by column name, so one row function can serve tables whose columns differ.
 * Schema is described in two forms: the system_schema tables, and the older system.schema_*
 * tables, kept once per server generation under a suffixed name. Tables must be created before
 * their generators are attached.
 */
#include "engine_internal.hpp"

namespace qorsim {

// ---- encoding helpers for generated rows ----

Bytes text_map(std::vector<std::pair<std::string, std::string>> m) {
  // The map is taken by value so that sorting leaves the caller's copy alone. Entries are written
  // in key order after a 32-bit count, so two maps with the same pairs encode to the same bytes
  // whatever order they arrived in.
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

// Writes a 32-bit count and then the elements in the given order, which matters for field names
// and argument types because readers match them by position. An empty list gives a zero count, not
// a null.
Bytes text_list(const std::vector<std::string>& l) {
  Bytes out;
  Writer w(&out);
  w.i32(static_cast<int32_t>(l.size()));
  for (const auto& s : l)
    w.bytes(s);
  return out;
}

Bytes text_set(std::vector<std::string> l) {
  // Sorting has to come first, since std::unique removes only neighbouring duplicates. For example
  // {"b", "a", "b"} becomes {"a", "b", "b"} and then {"a", "b"}, and it is encoded as a list of
  // two.
  std::sort(l.begin(), l.end());
  l.erase(std::unique(l.begin(), l.end()), l.end());
  return text_list(l);
}

// A boolean is a single byte, 1 or 0.
Bytes bool_value(bool b) {
  return Bytes(1, b ? 1 : 0);
}

Bytes double_value(double d) {
  int64_t bits;
  // memcpy carries over the bit pattern unchanged, where a cast would convert the number: 0.01
  // would turn into 0. The bits then go through the same encoder as a 64-bit integer.
  std::memcpy(&bits, &d, 8);
  return be64(bits);
}

// Collects the values of one row, with a slot for each column of the table at that column's index.
// It keeps only a reference to the definition, so the TableDef must outlive the builder.
class RowBuilder {
public:
  explicit RowBuilder(const TableDef& t) : t_(t), row_(t.columns.size()) {}
  // Setting a column twice keeps the later value, and passing nullopt stores a null. It returns
  // the builder so that calls can be chained.
  RowBuilder& set(const std::string& col, std::optional<Bytes> v) {
    size_t i = t_.find(col);
    // A name the table does not have is dropped silently. columnfamily_row depends on this: it
    // sets the columns of all generations and lets the definition choose. The price is that a
    // misspelt column name shows up only as a missing value.
    if (i != SIZE_MAX) row_[i] = std::move(v);
    return *this;
  }
  // Moves the row out, so the builder is finished after this call.
  Row take() { return std::move(row_); }

private:
  const TableDef& t_;
  Row row_;
};

// Option values as text, used when a table does not set the option itself. table_params chooses
// the encoding by name and treats a name it does not list as a 32-bit integer, so a new text,
// boolean or double option needs a branch there too.
const char* kTableDefaults[][2] = {
    {"bloom_filter_fp_chance", "0.01"},    {"comment", ""},
    {"crc_check_chance", "1.0"},           {"dclocal_read_repair_chance", "0.1"},
    {"default_time_to_live", "0"},         {"gc_grace_seconds", "864000"},
    {"max_index_interval", "2048"},        {"memtable_flush_period_in_ms", "0"},
    {"min_index_interval", "128"},         {"read_repair_chance", "0.0"},
    {"speculative_retry", "99PERCENTILE"}, {"cdc", "false"},
};

// Gives the complete default map for an option; a name other than these three yields an empty map.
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

// ---- system tables ----

std::shared_ptr<KeyspaceDef>
Engine::Impl::add_system_keyspace(const std::string& name, const std::vector<std::string>& ddl) {
  auto ks = std::make_shared<KeyspaceDef>();
  ks->name = name;
  ks->system = true;
  ks->replication = {{"class", "org.apache.cassandra.locator.LocalStrategy"}};
  // An existing keyspace of the same name is replaced, along with its tables. The tables are then
  // stored under the name found in each parsed statement, so the DDL text is the single source of
  // table names and column types.
  keyspaces[name] = ks;
  for (const auto& q : ddl) {
    StatementPtr st = parse_statement(q);
    ks->tables[st->name] = build_table(*st, name);
  }
  return ks;
}

// The keyspace and table must already exist, because the entry found is dereferenced at once.
// Calling it again for the same table replaces the earlier generator.
void Engine::Impl::set_generator(const std::string& ks, const std::string& table, Generator g) {
  keyspaces[ks]->tables[table]->generator = std::move(g);
}

Bytes Engine::Impl::version_for(const NodeView& n) const {
  // A node may carry its own schema version, which makes it appear to disagree with the others;
  // without one it reports the engine's shared version.
  return n.schema_version ? *n.schema_version : version;
}

std::optional<Bytes> Engine::Impl::rpc_of(const NodeView& n) {
  // Three cases are kept apart: no rpc_address set means the node's ordinary address is reported,
  // one that is set but empty means the column is null, and any other value is reported as it is.
  if (!n.rpc_address) return n.address;
  if (n.rpc_address->empty()) return std::nullopt;
  return *n.rpc_address;
}

Row Engine::Impl::local_row(const TableDef& t, const NodeView& n) const {
  // The table's single row sits under the fixed key "local". Columns not set here, such as
  // truncated_at, keep their initial slot value. The tokens go through text_set because the column
  // is a set, whose elements must be sorted and distinct.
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

Row Engine::Impl::peer_row(const TableDef& t, const NodeView& n) const {
  RowBuilder b(t);
  // The row key can differ from the node's own address when peer_address is given; rpc_address is
  // worked out separately by rpc_of and does not follow it.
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

void Engine::Impl::table_params(RowBuilder& b, const TableDef& t) {
  // Starts from the default text and lets the table's own option override it, then encodes by
  // column type. With no gc_grace_seconds set, "864000" is parsed and stored as a 32-bit integer;
  // with "3600" set, that text is parsed instead.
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
      // strtod and strtol give 0 for text that does not start with a number, so such an option
      // appears as 0 and raises no error.
      b.set(name, double_value(std::strtod(v.c_str(), nullptr)));
    } else {
      b.set(name, be32(static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10))));
    }
  }
  for (const char* m : {"caching", "compaction", "compression"}) {
    auto it = t.map_options.find(m);
    // A map set on the table replaces the default map as a whole; missing keys are not filled in.
    // The result is a copy, so the change to the class name below does not touch the stored table.
    auto v = it != t.map_options.end() ? it->second : default_map_option(m);
    // A compaction class may be stored by its short name, and the table must show the full one.
    // "LeveledCompactionStrategy" has no dot and gets the package prefix, while a name with a dot
    // is left alone. The default is already a full name and skips this.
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
  // An empty map is encoded as a zero count, which differs from a null column.
  b.set("extensions", text_map({}));
  // Views come through here as well and would show the base table's id, so schema_view_rows sets
  // the id again after this call.
  b.set("id", t.id);
}

void Engine::Impl::install_system_tables() {
  // The order is fixed: generators are attached to tables that must already exist, and the legacy
  // tables are added to the system keyspace made in the first step. Running that step again later
  // would replace the keyspace and drop the legacy tables with it.
  create_system_tables();
  install_system_generators();
  install_legacy_tables();
}

// The tables of system and system_schema as a 3.x node has them.
void Engine::Impl::create_system_tables() {
  // The column names here must match those passed to RowBuilder::set by the row functions, since a
  // name that does not match is ignored without an error.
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
  // These option columns are shared by the tables and views definitions, just as table_params
  // fills both. The text ends in a comma because more columns always follow it.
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
}

void Engine::Impl::install_system_generators() {
  // The generator captures the engine and looks up the table definition on each call, so the row
  // reflects the current state of the engine and node. The table is empty when the context has no
  // node of its own or the node has its local row switched off.
  set_generator("system", "local", [this](const ExecContext& ctx) {
    std::vector<Row> rows;
    if (ctx.self && !ctx.self->no_local_row)
      rows.push_back(local_row(*keyspaces["system"]->tables["local"], *ctx.self));
    return rows;
  });
  set_generator("system", "peers", [this](const ExecContext& ctx) {
    std::vector<Row> rows;
    // One row for each entry in ctx.peers, in that order; which nodes count as peers is decided by
    // whoever fills the context.
    for (const auto& p : ctx.peers)
      rows.push_back(peer_row(*keyspaces["system"]->tables["peers"], p));
    return rows;
  });
  // These tables exist so that queries on them succeed, but they have no rows.
  for (const char* empty : {"triggers", "dropped_columns"}) {
    set_generator("system_schema", empty, [](const ExecContext&) { return std::vector<Row>(); });
  }
  set_generator("system_schema", "functions", [this](const ExecContext&) {
    // The number is the server generation, 30 for 3.0 and later. The same functions build the
    // legacy schema_functions and schema_aggregates rows when given 22.
    return function_rows(*keyspaces["system_schema"]->tables["functions"], 30);
  });
  set_generator("system_schema", "aggregates", [this](const ExecContext&) {
    return aggregate_rows(*keyspaces["system_schema"]->tables["aggregates"], 30);
  });
  set_generator("system_schema", "keyspaces",
                [this](const ExecContext&) { return schema_keyspace_rows(); });
  set_generator("system_schema", "tables",
                [this](const ExecContext&) { return schema_table_rows(); });
  set_generator("system_schema", "columns",
                [this](const ExecContext&) { return schema_column_rows(); });
  set_generator("system_schema", "indexes",
                [this](const ExecContext&) { return schema_index_rows(); });
  set_generator("system_schema", "types",
                [this](const ExecContext&) { return schema_type_rows(); });
  set_generator("system_schema", "views",
                [this](const ExecContext&) { return schema_view_rows(); });
}

std::vector<Row> Engine::Impl::schema_keyspace_rows() {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system_schema"]->tables["keyspaces"];
  // System keyspaces are listed along with the user's, since both live in the same map.
  for (const auto& ks : keyspaces) {
    RowBuilder b(t);
    b.set("keyspace_name", ks.first)
        .set("durable_writes", bool_value(ks.second->durable_writes))
        .set("replication", text_map(ks.second->replication));
    rows.push_back(b.take());
  }
  return rows;
}

std::vector<Row> Engine::Impl::schema_table_rows() {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system_schema"]->tables["tables"];
  for (const auto& ks : keyspaces) {
    for (const auto& tb : ks.second->tables) {
      // Without this check, a legacy table stored as "schema_columns@21" would be listed as a
      // table of that name.
      if (tb.first.find('@') != std::string::npos) continue; // another generation's table
      RowBuilder b(t);
      b.set("keyspace_name", ks.first).set("table_name", tb.first);
      table_params(b, *tb.second);
      // A plain table ends up with {"compound"}. For a counter table the next line replaces the
      // value set here with {"compound", "counter"}.
      b.set("flags", text_set({tb.second->counter ? "counter" : "compound"}));
      if (tb.second->counter) b.set("flags", text_set({"compound", "counter"}));
      rows.push_back(b.take());
    }
  }
  return rows;
}

std::vector<Row> Engine::Impl::schema_index_rows() {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system_schema"]->tables["indexes"];
  for (const auto& ks : keyspaces) {
    for (const auto& tb : ks.second->tables) {
      if (tb.first.find('@') != std::string::npos) continue; // another generation's table
      // Works on a copy, so that sorting does not reorder the table's own index list. index_name
      // is the last key column, so sorting by it gives the rows of one table in clustering order.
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
}

std::vector<Row> Engine::Impl::schema_type_rows() {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system_schema"]->tables["types"];
  for (const auto& ks : keyspaces) {
    for (const auto& ty : ks.second->types) {
      std::vector<std::string> types;
      // Builds the types in parameter order, so that entry i of field_types belongs to entry i of
      // field_names.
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
}

std::vector<Row> Engine::Impl::schema_view_rows() {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system_schema"]->tables["views"];
  for (const auto& ks : keyspaces) {
    for (const auto& v : ks.second->views) {
      auto base = ks.second->tables.find(v.base_table);
      // A view whose base table is not in the keyspace cannot be described, as its options and
      // base id come from there, so it gets no row.
      if (base == ks.second->tables.end()) continue;
      RowBuilder b(t);
      b.set("keyspace_name", ks.first).set("view_name", v.name);
      // A view shows the options of its base table. This call must come before the id is set,
      // because table_params writes the base table's id into the same column.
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
}

std::vector<Row> Engine::Impl::schema_column_rows() {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system_schema"]->tables["columns"];
  for (const auto& ks : keyspaces) {
    for (const auto& tb : ks.second->tables) {
      if (tb.first.find('@') != std::string::npos) continue; // another generation's table
      add_column_rows(t, ks.first, tb.first, tb.second->columns, &rows);
    }
    // Views have no column list of their own in the keyspace's tables, so it is derived from the
    // base table and then written by the same helper, with the view name in the table_name column.
    for (const auto& v : ks.second->views) {
      auto base = ks.second->tables.find(v.base_table);
      if (base == ks.second->tables.end()) continue;
      add_column_rows(t, ks.first, v.name, view_columns(v, *base->second), &rows);
    }
  }
  return rows;
}

// The rows of one table's or view's columns, by name.
void Engine::Impl::add_column_rows(const TableDef& t, const std::string& keyspace,
                                   const std::string& table, std::vector<ColumnDefn> cols,
                                   std::vector<Row>* rows) {
  // Indexed by c.kind, so the order of these names must follow the values of ColumnDefn::K.
  static const char* kinds[] = {"partition_key", "clustering", "regular", "static"};
  // cols is a parameter taken by value, so sorting it leaves the definition's column order
  // untouched. column_name is the last key column, hence the order by name.
  std::sort(cols.begin(), cols.end(),
            [](const ColumnDefn& a, const ColumnDefn& b) { return a.name < b.name; });
  for (const ColumnDefn& c : cols) {
    RowBuilder b(t);
    b.set("keyspace_name", keyspace)
        .set("table_name", table)
        .set("column_name", c.name)
        .set("clustering_order",
             Bytes(c.kind == ColumnDefn::kClustering ? (c.desc ? "desc" : "asc") : "none"))
        .set("column_name_bytes", c.name)
        .set("kind", Bytes(kinds[c.kind]))
        .set("position", be32(c.position))
        .set("type", c.type->cql());
    rows->push_back(b.take());
  }
}

Bytes Engine::Impl::view_id(const ViewDef& v) {
  // Derives the id from "keyspace.view" alone by an xor-and-multiply hash, so a view keeps its id
  // between queries without storing one, and a rename changes it. The arithmetic is unsigned and
  // wraps on overflow.
  uint64_t h = 1469598103934665603ULL;
  // Reading the bytes as unsigned char matters for names outside ASCII: a negative char would be
  // sign-extended and change the upper bits of the hash.
  for (unsigned char c : v.keyspace + "." + v.name)
    h = (h ^ c) * 1099511628211ULL;
  // The second half is computed from the first, so the id is longer but carries no more than 64
  // bits of distinctness.
  return be64(static_cast<int64_t>(h)) + be64(static_cast<int64_t>(h * 31 + 7));
}

// The columns of a view, as the base table defines them, with the view's own key.
std::vector<ColumnDefn> Engine::Impl::view_columns(const ViewDef& v, const TableDef& base) const {
  std::vector<ColumnDefn> out;
  // Adds a base column in a new role. A name already added is skipped, so the first role wins, and
  // a name the base table does not have is skipped too.
  auto add = [&](const std::string& name, ColumnDefn::K kind, int position) {
    for (const auto& c : out)
      if (c.name == name) return;
    size_t i = base.find(name);
    if (i == SIZE_MAX) return;
    ColumnDefn c = base.columns[i];
    c.kind = kind;
    c.position = position;
    // A descending flag has meaning only for a clustering column. A view's clustering column keeps
    // the direction the base column had.
    if (kind != ColumnDefn::kClustering) c.desc = false;
    out.push_back(c);
  };
  // Key columns go first so that they keep their key role when the full column list is walked
  // below. With base columns a, b, c, partition key (b) and clustering (a), the calls give b as
  // partition 0 and a as clustering 0; the walk then adds only c, as regular.
  for (size_t i = 0; i < v.partition_key.size(); ++i)
    add(v.partition_key[i], ColumnDefn::kPartition, static_cast<int>(i));
  for (size_t i = 0; i < v.clustering.size(); ++i)
    add(v.clustering[i], ColumnDefn::kClustering, static_cast<int>(i));
  if (v.include_all_columns) {
    // A static column of the base table also becomes regular here, because the kind is set from
    // the argument.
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
std::string Engine::Impl::type_for(const std::string& cql, const std::string& ks, int gen) const {
  // For older generations the text is parsed and turned into its class name. Text that does not
  // parse is returned as it stands, and the error message is dropped, so a row is still produced.
  if (gen >= 30) return cql;
  std::string error;
  TypePtr t = parse_type(cql, ks, this, &error);
  return t ? legacy_class(*t, gen) : cql;
}

std::string Engine::Impl::legacy_class(const Type& t, int gen) {
  std::string m = t.marshal_class();
  // Before 2.0 timestamps are shown as DateType. "ListType(TimestampType)" becomes
  // "ListType(DateType)", with nested uses replaced as well. Searching again from the same
  // position cannot loop forever, because the replacement does not contain the text searched for.
  if (gen < 20) {
    const std::string from = "TimestampType", to = "DateType";
    for (size_t at = m.find(from); at != std::string::npos; at = m.find(from, at))
      m.replace(at, from.size(), to);
  }
  return m;
}

std::vector<Row> Engine::Impl::function_rows(const TableDef& t, int gen) const {
  std::vector<Row> rows;
  for (const auto& ks : keyspaces) {
    for (const auto& f : ks.second->functions) {
      // Serves both system_schema.functions and the legacy table of generation 22; gen decides how
      // the types are written.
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
      // The legacy table uses signature in its primary key, so that overloads of one name stay
      // separate rows. It holds the same list as argument_types.
      if (gen < 30) b.set("signature", text_list(types));
      rows.push_back(b.take());
    }
  }
  return rows;
}

std::vector<Row> Engine::Impl::aggregate_rows(const TableDef& t, int gen) const {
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
      // An aggregate without a final function leaves the column unset instead of storing empty
      // text.
      if (!a.final_func.empty()) b.set("final_func", a.final_func);
      // The initial condition has two forms because the column type differs: text in system_schema
      // and blob in the legacy table. Each is left unset when the aggregate has none.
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

std::string Engine::Impl::json_text(const std::string& s) {
  // Puts a backslash before quotes and backslashes and copies every other character unchanged, so
  // a"b is written as "a\"b".
  std::string o = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') o.push_back('\\');
    o.push_back(c);
  }
  return o + "\"";
}
std::string Engine::Impl::json_array(const std::vector<std::string>& l) {
  // Elements keep their order and are all written as strings; an empty list gives [].
  std::string o = "[";
  for (size_t i = 0; i < l.size(); ++i)
    o += (i ? "," : "") + json_text(l[i]);
  return o + "]";
}
std::string Engine::Impl::json_object(const std::vector<std::pair<std::string, std::string>>& m) {
  // Keeps the order of the pairs and quotes values even when they are numbers, as in
  // {"replication_factor":"1"}.
  std::string o = "{";
  for (size_t i = 0; i < m.size(); ++i)
    o += (i ? "," : "") + json_text(m[i].first) + ":" + json_text(m[i].second);
  return o + "}";
}

std::string Engine::Impl::composite(const std::vector<std::string>& parts) {
  // Joins class names with commas in the given order, which is the order of the key components.
  std::string o = "org.apache.cassandra.db.marshal.CompositeType(";
  for (size_t i = 0; i < parts.size(); ++i)
    o += (i ? "," : "") + parts[i];
  return o + ")";
}

std::string Engine::Impl::column_class(const ColumnDefn& c, int gen) {
  std::string m = legacy_class(*c.type, gen);
  // Descending order is part of the class name in the legacy tables, so a descending int
  // clustering column appears as ReversedType around Int32Type. Columns of other kinds are never
  // wrapped.
  if (c.kind == ColumnDefn::kClustering && c.desc)
    m = "org.apache.cassandra.db.marshal.ReversedType(" + m + ")";
  return m;
}

std::string Engine::Impl::comparator(const TableDef& t, int gen) {
  // Describes a cell name: the clustering columns, then the column name as UTF8Type, then the
  // collections if there are any. With an int clustering column and a map column m, the parts are
  // Int32Type, UTF8Type and ColumnToCollectionType(6d:MapType(...)), without the package prefixes.
  std::vector<std::string> parts;
  for (size_t i : t.ck)
    parts.push_back(column_class(t.columns[i], gen));
  parts.push_back("org.apache.cassandra.db.marshal.UTF8Type");
  std::string collections;
  for (const auto& c : t.columns) {
    // Only unfrozen collections outside the key are listed, because their elements are stored as
    // separate cells; a frozen one is a single value. Names are written in hex, so a comma or
    // colon in a name cannot break the list.
    if ((c.kind == ColumnDefn::kRegular || c.kind == ColumnDefn::kStatic) &&
        c.type->is_collection() && !c.type->frozen) {
      collections +=
          (collections.empty() ? "" : ",") + hex(c.name) + ":" + legacy_class(*c.type, gen);
    }
  }
  if (!collections.empty())
    parts.push_back("org.apache.cassandra.db.marshal.ColumnToCollectionType(" + collections + ")");
  return composite(parts);
}

std::string Engine::Impl::key_validator(const TableDef& t, int gen) {
  // A single partition column is shown by its bare class; two or more are wrapped in a
  // CompositeType.
  if (t.pk.size() == 1) return column_class(t.columns[t.pk[0]], gen);
  std::vector<std::string> parts;
  for (size_t i : t.pk)
    parts.push_back(column_class(t.columns[i], gen));
  return composite(parts);
}

// Column lists of the legacy tables, by generation (12 = 1.2, 20, 21, 22).
std::string Engine::Impl::columnfamilies_ddl(int gen) {
  // Begins with the columns common to all generations. Each piece added must end with a comma and
  // a space, because the PRIMARY KEY clause is appended last.
  std::string d = "CREATE TABLE schema_columnfamilies (keyspace_name text, columnfamily_name "
                  "text, bloom_filter_fp_chance double, "
                  "caching text, column_aliases text, comment text, compaction_strategy_class "
                  "text, compaction_strategy_options text, comparator text, "
                  "compression_parameters text, default_validator text, gc_grace_seconds int, "
                  "key_aliases text, key_validator text, local_read_repair_chance double, "
                  "max_compaction_threshold int, min_compaction_threshold int, "
                  "read_repair_chance double, subcomparator text, type text, value_alias text, ";
  // 1.2 identifies a table by an int id, later generations by a uuid cf_id. The flush and
  // replicate columns exist for 12 and 20 only, and the two index interval bounds start at 21.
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

void Engine::Impl::install_legacy_tables() {
  for (int gen : {12, 20, 21, 22}) {
    // All generations share the system keyspace and reuse the same table names, so the suffix
    // keeps them apart: schema_columns is stored as "schema_columns@12", "schema_columns@20" and
    // so on. The schema row functions use the '@' to leave these tables out.
    const std::string g = "@" + std::to_string(gen);
    KeyspaceDef& sys = *keyspaces["system"];
    for (const auto& q : legacy_ddl(gen)) {
      StatementPtr st = parse_statement(q);
      sys.tables[st->name + g] = build_table(*st, "system"); // keeps its real name
    }
    // The lambdas copy g and gen because both are loop variables that are gone by the time a
    // generator is called.
    set_generator("system", "schema_keyspaces" + g,
                  [this, g](const ExecContext&) { return legacy_keyspace_rows(g); });
    set_generator("system", "schema_columnfamilies" + g,
                  [this, gen, g](const ExecContext&) { return columnfamily_rows(gen, g); });
    set_generator("system", "schema_columns" + g,
                  [this, gen, g](const ExecContext&) { return legacy_column_rows(gen, g); });
    set_generator("system", "schema_triggers" + g,
                  [](const ExecContext&) { return std::vector<Row>(); });
    // User types appear from 2.1 and functions and aggregates from 2.2. These conditions must
    // match the ones in legacy_ddl, since set_generator needs the table to be there.
    if (gen >= 21) {
      set_generator("system", "schema_usertypes" + g,
                    [this, gen, g](const ExecContext&) { return usertype_rows(gen, g); });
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

// The legacy system.schema_* tables of a generation (12 = 1.2, 20, 21, 22).
std::vector<std::string> Engine::Impl::legacy_ddl(int gen) {
  // The first four tables exist in every generation; only the column table and the column family
  // table vary in their columns. RowBuilder drops values for absent columns, so a column added to
  // a row function must be added here too.
  std::vector<std::string> ddl = {
      "CREATE TABLE schema_keyspaces"
      " (keyspace_name text PRIMARY KEY, durable_writes boolean, strategy_class text, "
      "strategy_options text)",
      columnfamilies_ddl(gen),
      std::string("CREATE TABLE schema_columns"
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
  return ddl;
}

// `g` is the suffix ("@21") under which a generation's tables are kept.
std::vector<Row> Engine::Impl::legacy_keyspace_rows(const std::string& g) {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system"]->tables["schema_keyspaces" + g];
  for (const auto& ks : keyspaces) {
    // The system_schema keyspace came with 3.0, so an older server must not list it.
    if (ks.first == "system_schema") continue;
    std::string cls;
    std::vector<std::pair<std::string, std::string>> options;
    // Splits the replication map: the class goes to its own column and the remaining pairs become
    // JSON. {class: SimpleStrategy, replication_factor: 1} gives strategy_class SimpleStrategy and
    // strategy_options {"replication_factor":"1"}.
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
}

std::vector<Row> Engine::Impl::columnfamily_rows(int gen, const std::string& g) {
  std::vector<Row> rows;
  // g finds the definition that decides which columns a row has, while gen decides how the values
  // are written; both must name the same generation.
  const TableDef& t = *keyspaces["system"]->tables["schema_columnfamilies" + g];
  for (const auto& ks : keyspaces) {
    if (ks.first == "system_schema") continue;
    for (const auto& tb : ks.second->tables) {
      if (tb.first.find('@') != std::string::npos) continue;
      rows.push_back(columnfamily_row(t, ks.first, tb.first, *tb.second, gen));
    }
  }
  return rows;
}

Row Engine::Impl::columnfamily_row(const TableDef& t, const std::string& keyspace,
                                   const std::string& name, const TableDef& d, int gen) {
  // Here t is the schema table being filled and d is the table being described. Values for every
  // generation are set in one chain, and RowBuilder keeps those that t declares.
  std::vector<std::string> key_aliases, column_aliases;
  for (size_t i : d.pk)
    key_aliases.push_back(d.columns[i].name);
  for (size_t i : d.ck)
    column_aliases.push_back(d.columns[i].name);
  // Returns the option as text or the given default. The defaults are separate from kTableDefaults
  // because older servers write some differently, such as "99.0PERCENTILE" against "99PERCENTILE".
  auto opt = [&](const char* option, const char* dflt) {
    auto it = d.scalar_options.find(option);
    return it != d.scalar_options.end() ? it->second : std::string(dflt);
  };
  RowBuilder b(t);
  b.set("keyspace_name", keyspace)
      .set("columnfamily_name", name)
      .set("bloom_filter_fp_chance",
           double_value(std::strtod(opt("bloom_filter_fp_chance", "0.01").c_str(), nullptr)))
      .set("caching", gen >= 21 ? Bytes("{\"keys\":\"ALL\", \"rows_per_partition\":\"NONE\"}")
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
      .set("gc_grace_seconds", be32(static_cast<int32_t>(std::strtol(
                                   opt("gc_grace_seconds", "864000").c_str(), nullptr, 10))))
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
      .set("default_time_to_live", be32(static_cast<int32_t>(std::strtol(
                                       opt("default_time_to_live", "0").c_str(), nullptr, 10))))
      .set("index_interval", be32(128))
      .set("is_dense", bool_value(false))
      .set("memtable_flush_period_in_ms", be32(0))
      .set("speculative_retry", opt("speculative_retry", "99.0PERCENTILE"))
      .set("max_index_interval", be32(2048))
      .set("min_index_interval", be32(128));
  return b.take();
}

std::vector<Row> Engine::Impl::legacy_column_rows(int gen, const std::string& g) {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system"]->tables["schema_columns" + g];
  for (const auto& ks : keyspaces) {
    if (ks.first == "system_schema") continue;
    for (const auto& tb : ks.second->tables) {
      if (tb.first.find('@') != std::string::npos) continue;
      const TableDef& d = *tb.second;
      // Collects pointers into d.columns, so sorting by name neither copies the columns nor
      // changes their stored order. The pointers are valid because d is not modified while they
      // are in use.
      std::vector<const ColumnDefn*> cols;
      for (const auto& c : d.columns) {
        // 1.2 lists only the columns that are not part of the key
        if (gen == 12 && (c.kind == ColumnDefn::kPartition || c.kind == ColumnDefn::kClustering))
          continue;
        cols.push_back(&c);
      }
      std::sort(cols.begin(), cols.end(),
                [](const ColumnDefn* a, const ColumnDefn* b) { return a->name < b->name; });
      for (const ColumnDefn* c : cols) {
        // Indexed by the column kind like the list in add_column_rows, but the older tables say
        // "clustering_key" where system_schema says "clustering".
        static const char* kinds[] = {"partition_key", "clustering_key", "regular", "static"};
        RowBuilder b(t);
        b.set("keyspace_name", ks.first)
            .set("columnfamily_name", tb.first)
            .set("column_name", c->name)
            .set("validator", column_class(*c, gen));
        if (gen >= 20) b.set("type", Bytes(kinds[c->kind]));
        // component_index is the place of a column within its composite. A lone partition column
        // has no composite, so the field stays unset; with two or more it is the position in the
        // key.
        if (c->kind == ColumnDefn::kPartition) {
          if (d.pk.size() > 1) b.set("component_index", be32(c->position));
        } else if (c->kind == ColumnDefn::kClustering) {
          b.set("component_index", be32(c->position));
        } else {
          // Other columns get the index of the column-name part in the comparator, which follows
          // the clustering columns. With two clustering columns, those have 0 and 1 and every
          // regular or static column has 2.
          b.set("component_index", be32(static_cast<int32_t>(d.ck.size())));
        }
        legacy_index_fields(b, d, *c);
        rows.push_back(b.take());
      }
    }
  }
  return rows;
}

// The index_* fields of a legacy column row, when an index is on the column.
void Engine::Impl::legacy_index_fields(RowBuilder& b, const TableDef& d, const ColumnDefn& c) {
  for (const auto& idx : d.indexes) {
    // Columns without an index leave the three fields unset. If several indexes are on one column,
    // the last in the list is the one shown, since each overwrites the same fields.
    if (idx.column != c.name) continue;
    std::vector<std::pair<std::string, std::string>> options;
    for (const auto& o : idx.options) {
      // The target is left out because the older layout already places the index on its column's
      // row. What part of a collection is indexed is expressed by a marker option instead: a keys
      // index gives {"index_keys":""} and an entries index gives {"index_keys_and_values":""}.
      if (o.first != "target") options.push_back(o);
    }
    if (idx.target_kind == "keys") options.emplace_back("index_keys", "");
    if (idx.target_kind == "entries") options.emplace_back("index_keys_and_values", "");
    b.set("index_name", idx.name)
        .set("index_type", idx.kind)
        .set("index_options", json_object(options));
  }
}

std::vector<Row> Engine::Impl::usertype_rows(int gen, const std::string& g) {
  std::vector<Row> rows;
  const TableDef& t = *keyspaces["system"]->tables["schema_usertypes" + g];
  for (const auto& ks : keyspaces) {
    for (const auto& ty : ks.second->types) {
      // Differs from schema_type_rows in the type names: here they are marshal classes for the
      // generation, there CQL text. Names and types still pair up by position.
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
}

} // namespace qorsim
