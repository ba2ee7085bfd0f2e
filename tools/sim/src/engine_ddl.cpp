/*
 * Carries out the parsed DDL statements by editing the engine's shared maps of keyspaces, tables,
 * types and indexes. Each handler finishes its checks, and builds the new object in full, before
 * it touches those maps, so a thrown CqlError leaves the schema as it was. A change that takes
 * effect ends in schema_result(), which calls schema_changed() and builds the result to announce.
 * A statement that IF EXISTS or IF NOT EXISTS turns into a no-op returns a default Result of kind
 * kVoid instead, and schema_changed() is not called.
 */
#include "engine_internal.hpp"

namespace qorsim {

namespace {

// Table options are kept as the texts of their literals ('0.1', 864000, true all read as text).
std::string term_text(const Term& t) {
  return t.text;
}

// A name with a dot passes unchanged and a short one gets the package prefix, so SimpleStrategy
// becomes org.apache.cassandra.locator.SimpleStrategy. set_replication() relies on this, since it
// compares the full form only.
std::string normalize_strategy(const std::string& cls) {
  if (cls.find('.') != std::string::npos) return cls;
  return "org.apache.cassandra.locator." + cls;
}

} // namespace

// ---- DDL ----

std::shared_ptr<TableDef> Engine::Impl::build_table(const Statement& st, const std::string& ks) {
  // Columns are first entered as regular or static, and the key clauses then promote some of them.
  // The later checks depend on that order. The table is not in any keyspace until the caller
  // stores it.
  auto t = std::make_shared<TableDef>();
  t->keyspace = ks;
  t->name = st.name;
  t->id = random_uuid();
  std::set<std::string> seen;
  for (const auto& c : st.columns) {
    if (!seen.insert(c.name).second) throw_invalid("Multiple definition of identifier " + c.name);
    std::string err;
    // User type names are resolved against ks. A null result means failure, with the message in
    // err.
    TypePtr type = parse_type(c.type_text, ks, this, &err);
    if (!type) throw_invalid(err);
    ColumnDefn d;
    d.name = c.name;
    d.type = type;
    d.kind = c.is_static ? ColumnDefn::kStatic : ColumnDefn::kRegular;
    if (type->kind == Kind::kCounter) t->counter = true;
    t->columns.push_back(d);
  }
  // Turns a declared column into a key column and returns its index for t->pk or t->ck. Both lists
  // hold indexes into t->columns, so the columns must not be reordered afterwards.
  auto key_column = [&](const std::string& name, ColumnDefn::K kind, int pos) {
    size_t i = t->find(name);
    if (i == SIZE_MAX) throw_invalid("Unknown definition " + name + " referenced in PRIMARY KEY");
    ColumnDefn& c = t->columns[i];
    if (c.kind == ColumnDefn::kStatic)
      throw_invalid("Static column " + name + " cannot be part of the PRIMARY KEY");
    // The first use in the key changes the kind, so a column named twice, as in PRIMARY KEY (a,
    // a), is caught here.
    if (c.kind != ColumnDefn::kRegular) throw_invalid("Multiple definition of identifier " + name);
    // Only frozen collections and user types can be keys: list<int> is refused, frozen<list<int>>
    // passes.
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
  // The directive must name the clustering columns in key order from the first, but may stop
  // early. With clustering columns a and b, (a DESC) is accepted and leaves b at its default,
  // while (b DESC) is refused because position 0 is a.
  for (size_t i = 0; i < st.clustering_order.size(); ++i) {
    const auto& o = st.clustering_order[i];
    if (i >= t->ck.size() || t->columns[t->ck[i]].name != o.first) {
      throw_invalid("Only clustering key columns can be defined in CLUSTERING ORDER directive");
    }
    t->columns[t->ck[i]].desc = o.second;
  }
  // This has to wait until the keys are promoted and t->counter is final. Key columns have left
  // kRegular by now, so an int key beside a counter column is fine, while a text column beside it
  // is not.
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
  // Options written as a map literal keep their entries as ordered text pairs; others become a
  // single text.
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

// Call it only after the maps have been changed. The argument list stays empty because none of the
// changes made here concerns a function or aggregate.
Result Engine::Impl::schema_result(const std::string& change, const std::string& target,
                                   const std::string& ks, const std::string& name) {
  schema_changed();
  Result r;
  r.kind = Result::kSchemaChange;
  r.change = SchemaChange{change, target, ks, name, {}};
  return r;
}

Result Engine::Impl::create_keyspace(const Statement& st) {
  if (keyspaces.count(st.name)) {
    if (st.if_not_exists) return Result{};
    // The fields after the message carry the keyspace and the table or type name; for a keyspace
    // the second stays empty.
    throw CqlError{kErrAlreadyExists, "Cannot add existing keyspace \"" + st.name + "\"", st.name,
                   "", ""};
  }
  auto ks = std::make_shared<KeyspaceDef>();
  ks->name = st.name;
  // The definition is still private here, so bad replication options throw before the name exists.
  set_replication(*ks, st);
  ks->durable_writes = st.durable_writes;
  keyspaces[st.name] = ks;
  return schema_result("CREATED", "KEYSPACE", st.name, "");
}

// Builds and checks a complete new list and assigns it last, so a failed ALTER keeps the old
// replication. The new options replace the old ones; they are not merged.
void Engine::Impl::set_replication(KeyspaceDef& ks, const Statement& st) {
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
  // Only SimpleStrategy has its options checked. Other classes are accepted with whatever options
  // they came with.
  for (const auto& kv : rep) {
    if (kv.first == "class" && kv.second == "org.apache.cassandra.locator.SimpleStrategy") {
      bool rf = false;
      for (const auto& o : rep)
        rf = rf || o.first == "replication_factor";
      if (!rf)
        throw CqlError{kErrConfig, "SimpleStrategy requires a replication_factor strategy option.",
                       "", "", ""};
    }
  }
  ks.replication = rep;
}

Result Engine::Impl::alter_keyspace(const Statement& st) {
  auto& ks = keyspace(st.name);
  if (ks.system) throw CqlError{0x2100, "Cannot alter system keyspace " + st.name, "", "", ""};
  if (!st.replication.empty()) set_replication(ks, st);
  // The separate flag tells a statement that leaves durable_writes out from one that sets it to
  // its default.
  if (st.has_durable_writes) ks.durable_writes = st.durable_writes;
  return schema_result("UPDATED", "KEYSPACE", st.name, "");
}

Result Engine::Impl::drop_keyspace(const Statement& st) {
  auto it = keyspaces.find(st.name);
  if (it == keyspaces.end()) {
    if (st.if_exists) return Result{};
    throw CqlError{kErrConfig, "Cannot drop non existing keyspace '" + st.name + "'.", "", "", ""};
  }
  // The entry's system flag is read before the erase, which invalidates the iterator. Erasing the
  // keyspace takes its tables and types out of the schema too.
  if (it->second->system)
    throw CqlError{0x2100, "Cannot DROP <keyspace " + st.name + ">", "", "", ""};
  keyspaces.erase(it);
  return schema_result("DROPPED", "KEYSPACE", st.name, "");
}

Result Engine::Impl::create_table(const Statement& st, const ExecContext& ctx) {
  std::string ksn = keyspace_of(st, ctx);
  auto& ks = keyspace(ksn);
  // Existence is tested before the system check, so CREATE TABLE IF NOT EXISTS on an existing
  // system table is a quiet no-op.
  if (ks.tables.count(st.name)) {
    if (st.if_not_exists) return Result{};
    throw CqlError{kErrAlreadyExists, "Object " + ksn + "." + st.name + " already exists", ksn,
                   st.name, ""};
  }
  if (ks.system) throw CqlError{0x2100, "Cannot CREATE in system keyspace " + ksn, "", "", ""};
  // The right side of the assignment is evaluated first (C++17), so a throw in build_table()
  // leaves no null entry under the name.
  ks.tables[st.name] = build_table(st, ksn);
  return schema_result("CREATED", "TABLE", ksn, st.name);
}

Result Engine::Impl::drop_table(const Statement& st, const ExecContext& ctx) {
  std::string ksn = keyspace_of(st, ctx);
  auto& ks = keyspace(ksn);
  if (ks.system) throw CqlError{0x2100, "Cannot DROP in system keyspace " + ksn, "", "", ""};
  // erase() returns the number of entries removed, so this both looks up and drops the table. The
  // system check has to come before it.
  if (!ks.tables.erase(st.name)) {
    if (st.if_exists) return Result{};
    throw_invalid("unconfigured table " + st.name);
  }
  return schema_result("DROPPED", "TABLE", ksn, st.name);
}

Result Engine::Impl::create_type(const Statement& st, const ExecContext& ctx) {
  std::string ksn = keyspace_of(st, ctx);
  auto& ks = keyspace(ksn);
  if (ks.types.count(st.name)) {
    if (st.if_not_exists) return Result{};
    throw CqlError{kErrAlreadyExists,
                   "A user type of name " + ksn + "." + st.name + " already exists", ksn, st.name,
                   ""};
  }
  // field_names and params run in parallel: params[i] is the type of field_names[i], in
  // declaration order.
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

// Searches the whole type tree, since params holds element types as well as the fields of a user
// type. For list<frozen<addr>> the list itself does not match, but its parameter does.
bool Engine::Impl::uses_type(const Type& t, const std::string& ks, const std::string& name) {
  if (t.kind == Kind::kUdt && t.keyspace == ks && t.name == name) return true;
  for (const auto& p : t.params) {
    if (uses_type(*p, ks, name)) return true;
  }
  return false;
}

Result Engine::Impl::drop_type(const Statement& st, const ExecContext& ctx) {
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
    // The type itself is skipped, because uses_type() is true for it at once and would block every
    // drop.
    if (other.first != st.name && uses_type(*other.second, ksn, st.name)) {
      throw_invalid("Cannot drop user type " + ksn + "." + st.name +
                    " as it is still used by user type " + other.first);
    }
  }
  ks.types.erase(st.name);
  return schema_result("DROPPED", "TYPE", ksn, st.name);
}

Result Engine::Impl::create_index(const Statement& st, const ExecContext& ctx) {
  std::string ksn = keyspace_of(st, ctx);
  auto& t = table(st, ctx, st.table);
  size_t col = t.require(st.index_target);
  // An unnamed index on column email of table users is called users_email_idx.
  std::string name = st.name.empty() ? st.table + "_" + st.index_target + "_idx" : st.name;
  // Index names are unique across the keyspace, which lets drop_index() find one without a table
  // name.
  for (const auto& other : keyspace(ksn).tables) {
    for (const auto& idx : other.second->indexes) {
      if (idx.name == name) {
        if (st.if_not_exists) return Result{};
        throw_invalid("Index " + name + " already exists");
      }
    }
  }
  // A lone partition key column is refused, but one component of a composite partition key may be
  // indexed.
  if (t.columns[col].kind == ColumnDefn::kPartition && t.pk.size() == 1) {
    throw_invalid("Cannot create secondary index on partition key column " + st.index_target);
  }
  IndexDef idx;
  idx.name = name;
  idx.column = t.columns[col].name;
  idx.target_kind = st.index_target_kind;
  // The target text is the quoted column, wrapped by the kind if one was given, as in keys(m). A
  // non-frozen collection without a kind becomes values(m), and a frozen one stays bare.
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
  // An index change is announced as an update of its table.
  return schema_result("UPDATED", "TABLE", ksn, st.table);
}

Result Engine::Impl::drop_index(const Statement& st, const ExecContext& ctx) {
  std::string ksn = keyspace_of(st, ctx);
  for (auto& t : keyspace(ksn).tables) {
    auto& v = t.second->indexes;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it->name == st.name) {
        // Erasing invalidates the iterator, so the function must return here and not go on with
        // the loop.
        v.erase(it);
        return schema_result("UPDATED", "TABLE", ksn, t.first);
      }
    }
  }
  if (st.if_exists) return Result{};
  throw_invalid("Index '" + st.name + "' could not be found in any of the tables of keyspace '" +
                ksn + "'");
}

} // namespace qorsim
