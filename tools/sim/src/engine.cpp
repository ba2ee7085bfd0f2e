/*
 * Runs CQL statements against keyspaces held in memory, and describes them for clients that
 * prepare first. Query text becomes a Statement through a parse cache, and run sends it to the
 * handler for its kind; prepare takes the same parsed tree and works out the type of its bind
 * markers instead of running it. The mutex guards the schema, the data and the cache: public
 * Engine methods that touch them take it, while the Impl methods expect it to be held already.
 * Since it is not recursive, no method may call a locking one while holding it.
 */
#include "engine_internal.hpp"

namespace qorsim {

namespace {

// An entry limit, not a byte limit; on reaching it, parse empties the whole cache instead of
// evicting single entries.
constexpr size_t kParseCacheSize = 4096;

} // namespace

// Returns null for an unknown keyspace as well as for an unknown type, unlike keyspace(), which
// throws.
TypePtr Engine::Impl::find_user_type(const std::string& ks, const std::string& name) const {
  auto k = keyspaces.find(ks);
  if (k == keyspaces.end()) return nullptr;
  auto t = k->second->types.find(name);
  return t == k->second->types.end() ? nullptr : t->second;
}

// The key is the exact text, so two spellings of one statement get separate entries. A syntax
// error throws before anything is stored. The tree holds names and no resolved tables, so a schema
// change does not make it stale. It is shared by everyone running the same text and must not be
// modified; clearing the cache leaves trees still in use alive through their shared pointers.
StatementPtr Engine::Impl::parse(const std::string& query) {
  auto it = parse_cache.find(query);
  if (it != parse_cache.end()) return it->second;
  StatementPtr st = parse_statement(query);
  if (parse_cache.size() >= kParseCacheSize) parse_cache.clear();
  parse_cache.emplace(query, st);
  return st;
}

// The version is a fresh random value, not a counter, so it can be compared for equality but not
// ordered. Code that alters the schema calls this after the change has been made.
void Engine::Impl::schema_changed() {
  version = random_uuid();
}

KeyspaceDef& Engine::Impl::keyspace(const std::string& name) {
  auto it = keyspaces.find(name);
  if (it == keyspaces.end()) throw_invalid("Keyspace " + name + " does not exist");
  return *it->second;
}

// A keyspace written in the statement wins over the one chosen by USE.
std::string Engine::Impl::keyspace_of(const Statement& st, const ExecContext& ctx) const {
  if (!st.keyspace.empty()) return st.keyspace;
  if (ctx.keyspace.empty()) {
    throw_invalid("No keyspace has been specified. USE a keyspace, or explicitly specify "
                  "keyspace.tablename");
  }
  return ctx.keyspace;
}

// Resolves a table name as the executing node would see it. Generation 0 stands for no node and
// hides neither set of schema tables; schema_generation itself never returns 0, so the two cases
// cannot be confused.
TableDef& Engine::Impl::table(const Statement& st, const ExecContext& ctx,
                              const std::string& name) {
  std::string ks = keyspace_of(st, ctx);
  // The schema tables a node has follow its release version (no node: any generation's).
  const int gen = ctx.self ? schema_generation(ctx.self->release_version) : 0;
  if (ks == "system_schema" && gen != 0 && gen < 30)
    throw_invalid("Keyspace system_schema does not exist");
  std::string key = name;
  // The older schema tables are stored once per generation, under a key with a suffix: for a 2.1
  // node, schema_columns is looked up as schema_columns@21, and without a node as
  // schema_columns@22.
  if (ks == "system" && name.compare(0, 7, "schema_") == 0) {
    if (gen >= 30) throw_invalid("unconfigured table " + name);
    key = name + "@" + std::to_string(gen != 0 ? gen : 22);
  }
  // Keeps a statement from reaching a suffixed key by naming it directly. Messages quote the name
  // as the client wrote it, not the internal key.
  if (name.find('@') != std::string::npos) throw_invalid("unconfigured table " + name);
  auto k = keyspaces.find(ks);
  if (k == keyspaces.end()) throw_invalid("Keyspace " + ks + " does not exist");
  auto t = k->second->tables.find(key);
  if (t == k->second->tables.end()) throw_invalid("unconfigured table " + name);
  return *t->second;
}

Result Engine::Impl::batch(const Statement& st, ExecContext& ctx) {
  // Children run in their listed order and share one context, so their markers index the same list
  // of bound values. Their own results are dropped.
  for (const auto& c : st.children) {
    if (st.batch_type == 2) {
      TableDef& t = table(*c, ctx, c->name);
      if (!t.counter) throw_invalid("Cannot include non-counter statement in a counter batch");
    }
    run(*c, ctx);
  }
  return Result{};
}

// Expects the lock to be held and the number of bound values to be checked, as Engine::execute
// does.
Result Engine::Impl::run(const Statement& st, ExecContext& ctx) {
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
    // Called only for its exception: the context changes to the new keyspace only if that keyspace
    // exists. The caller keeps the context, so later statements run with it see the change.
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
    // Has to come before the clear, so that a table refused here keeps its rows.
    check_writable(t);
    t.data.clear();
    return Result{};
  }
  case Statement::kSelect: return select(st, ctx);
  case Statement::kBatch: return batch(st, ctx);
  }
  // Each kind in the enum returns above; this answers a value outside it.
  throw CqlError{kErrServer, "Unknown statement", "", "", ""};
}

// ---- bind metadata ----

void Engine::Impl::bind_term(const Term& term, const TypePtr& type, const ColumnSpec& spec,
                             std::vector<ColumnSpec>* binds) {
  // Walks a term and its expected type side by side until it meets markers, and writes each one's
  // description into the slot given by its index. The spec carries the receiver's names, while the
  // type narrows on the way down: for a list<int> column, the marker in [?] is described as an int
  // with the column's name. A marker's own name replaces the receiver's. An index outside the
  // vector is ignored.
  if (term.kind == Term::kMarker) {
    ColumnSpec s = spec;
    s.type = type;
    if (!term.text.empty()) s.name = term.text;
    if (static_cast<size_t>(term.marker) < binds->size())
      (*binds)[static_cast<size_t>(term.marker)] = s;
    return;
  }
  // A marker is recorded even without a type, but nothing can be derived for terms nested below an
  // untyped one.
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
    // Braces with pairs may be a map or a UDT, and only the receiver's type decides. Map entries
    // take params[0] for the key and params[1] for the value. UDT fields are matched by name, so
    // with fields (street, zip) the literal {zip: ?} gets params[1] although it is the first
    // entry; an unknown field is passed over.
    for (size_t e = 0; e < term.entries.size(); ++e) {
      if (type->kind == Kind::kMap) {
        bind_term(*term.entries[e].first, type->params[0], spec, binds);
        bind_term(*term.entries[e].second, type->params[1], spec, binds);
      } else if (type->kind == Kind::kUdt && e < term.field_names.size()) {
        auto it =
            std::find(type->field_names.begin(), type->field_names.end(), term.field_names[e]);
        if (it != type->field_names.end()) {
          bind_term(*term.entries[e].second,
                    type->params[static_cast<size_t>(it - type->field_names.begin())], spec, binds);
        }
      }
    }
    break;
  case Term::kTuple:
    // Stops at the shorter of the two lists, so a literal with too many items does not read past
    // the type's parameters.
    for (size_t i = 0; i < term.items.size() && i < type->params.size(); ++i) {
      bind_term(*term.items[i], type->params[i], spec, binds);
    }
    break;
  default: break;
  }
}

void Engine::Impl::bind_statement(const Statement& st, const std::string& conn_keyspace,
                                  std::vector<ColumnSpec>* binds,
                                  std::vector<uint16_t>* pk_indices) {
  // Marker indices run through the whole batch, so all children fill the same vector. They get no
  // key index output, as one list could not describe several statements.
  if (st.kind == Statement::kBatch) {
    for (const auto& c : st.children)
      bind_statement(*c, conn_keyspace, binds, nullptr);
    // The batch's own timestamp belongs to no single table, hence the empty keyspace and table
    // names.
    if (st.timestamp)
      bind_term(*st.timestamp, make_type(Kind::kBigint), ColumnSpec{"", "", "[timestamp]", nullptr},
                binds);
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
  // For each table column, the index of the marker that supplies its whole value, or -1 if there
  // is none.
  std::vector<int> pk_marker(t.columns.size(), -1);
  for (size_t i = 0; i < st.insert_columns.size(); ++i) {
    size_t c = t.require(st.insert_columns[i]);
    // Columns and values are parallel lists, and this relies on a value being there for each
    // column. Only a bare marker counts for the key: one nested inside a literal gives just part
    // of the value.
    bind_term(*st.insert_values[i], t.columns[c].type, col_spec(c), binds);
    if (st.insert_values[i]->kind == Term::kMarker) pk_marker[c] = st.insert_values[i]->marker;
  }
  // Bracketed names describe values that have no column. The spec is built without a type because
  // bind_term puts in the one passed beside it.
  if (st.ttl) bind_term(*st.ttl, make_type(Kind::kInt), t.spec("[ttl]", nullptr), binds);
  if (st.timestamp)
    bind_term(*st.timestamp, make_type(Kind::kBigint), t.spec("[timestamp]", nullptr), binds);
  for (const auto& a : st.assignments) {
    size_t c = t.require(a.column);
    const ColumnDefn& col = t.columns[c];
    // An element assignment has two receivers, the key or index and the value stored there, so
    // m[?] = ? describes its markers as key(m) and value(m).
    if (a.element) {
      bind_term(
          *a.element, assignment_type(col, a, true),
          t.spec(col.type->kind == Kind::kList ? "idx(" + col.name + ")" : "key(" + col.name + ")",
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
    // In "id IN ?" a single marker stands for the whole list, so for an int column it is described
    // as list<int> and named in(id). In "id IN (?, ?)" each marker is an ordinary int. Neither
    // form fills pk_marker, since neither fixes the column to one value.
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
  // Gives marker positions in key order, not in order of appearance. If t.pk holds a then b,
  // "WHERE b = ? AND a = ?" numbers b's marker 0 and a's 1, and the result is {1, 0}. If one key
  // column has no marker of its own, the output is left untouched, so a partial list is never
  // reported.
  if (pk_indices) {
    std::vector<uint16_t> idx;
    for (size_t c : t.pk) {
      if (pk_marker[c] < 0) return;
      idx.push_back(static_cast<uint16_t>(pk_marker[c]));
    }
    *pk_indices = idx;
  }
}

// The system tables are installed during construction, so they exist before the first statement
// can run.
Engine::Engine() : impl_(new Impl) {
  impl_->install_system_tables();
}
Engine::~Engine() = default;

Result Engine::execute(const Statement& statement, ExecContext& ctx) {
  // Held for the whole statement, so statements run one after another.
  std::lock_guard<std::mutex> lock(mutex_);
  size_t markers = statement.markers.size();
  // Checked before anything runs, since markers index straight into the values.
  if (ctx.values.size() != markers) {
    throw_invalid("There were " + std::to_string(markers) + " markers(?) in CQL but " +
                  std::to_string(ctx.values.size()) + " bound variables");
  }
  return impl_->run(statement, ctx);
}

Result Engine::execute(const std::string& query, ExecContext& ctx) {
  StatementPtr st;
  {
    // The block ends the lock before the other execute takes it again; holding it across that call
    // would lock a non-recursive mutex twice. Another thread may clear the cache in between, but
    // st keeps the statement alive.
    std::lock_guard<std::mutex> lock(mutex_);
    st = impl_->parse(query);
  }
  return execute(*st, ctx);
}

Result Engine::execute(const std::string& query) {
  // The context lasts for this one call, so a USE has no effect on later calls, and a query with
  // markers is refused for lack of values.
  ExecContext ctx;
  return execute(query, ctx);
}

std::shared_ptr<Prepared> Engine::prepare(const std::string& query, const std::string& keyspace) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto p = std::make_shared<Prepared>();
  p->query = query;
  p->keyspace = keyspace;
  p->statement = impl_->parse(query);
  // Must come before bind_statement, which fills existing slots and never adds any.
  p->binds.resize(p->statement->markers.size());
  impl_->bind_statement(*p->statement, keyspace, &p->binds, &p->pk_indices);
  // Markers for which no type was derived, such as those inside function arguments, are reported
  // as blobs.
  for (auto& b : p->binds) {
    if (!b.type) b.type = make_type(Kind::kBlob);
  }
  // Result columns come from the table as it is now, so preparing a SELECT on an unknown table
  // fails here and not at execution.
  if (p->statement->kind == Statement::kSelect) {
    ExecContext ctx;
    ctx.keyspace = keyspace;
    p->result_columns = impl_->select_columns(impl_->table(*p->statement, ctx, p->statement->name),
                                              *p->statement, nullptr);
  }
  // The id is a digest of the keyspace and the query text, as real servers derive theirs, so a
  // statement prepared on two nodes has one id.
  uint64_t h1 = 1469598103934665603ULL, h2 = 1099511628211ULL * 7;
  // Two 64-bit hashes with different seeds and steps run over the same bytes and are joined into
  // the id; overflow simply wraps. The zero byte between the parts keeps keyspace "ab" with query
  // "c" apart from "a" with "bc". Nodes agree on ids only while they share these constants.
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
  // Slots start as unset, so a marker for which the request has no value stays unset and is not
  // taken for null.
  BoundValues out(markers.size());
  for (auto& v : out)
    v.kind = WireValue::kUnset;
  for (const auto& v : values) {
    bool found = false;
    // The search does not stop at the first match: a name used by several markers fills each of
    // them from one value. A '?' has no name of its own and answers to the one in its bind
    // description, usually its column. If the request repeats a name, the last value stays.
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

// Maps a release to the schema layout it uses: "2.1.9" gives major 2 and minor 1, hence 21, while
// "2" without a dot counts as 2.0 and gives 20. Each 1.x gives 12. Text that does not start with a
// number parses as 0 and is treated like 3.0 and later.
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
    // Name and argument types together identify a function, so the same name with other types is
    // added as an overload. A match is replaced in place and reported as an update.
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
    // Follows the same identity rule as functions: an equal signature replaces, another one is
    // added.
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
  // The base table is looked up in the view's own keyspace. Both checks precede the change, so a
  // refused view leaves the schema version as it was.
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
  // Announced as a table, because the protocol's schema change targets include no separate one for
  // views.
  return SchemaChange{"CREATED", "TABLE", v.keyspace, v.name, {}};
}

// Returns a copy made under the lock, so a later schema change does not alter what the caller
// holds.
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
  // Order matters: the keyspace, then the tables, then the rows. Names are fully qualified because
  // this form of execute starts without a keyspace, and it takes the lock itself, so none is held
  // here.
  for (const char* q : ddl)
    execute(q);
}

} // namespace qorsim
