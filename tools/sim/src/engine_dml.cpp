/*
 * Runs INSERT, UPDATE, DELETE and SELECT against the in-memory tables. WHERE relations are encoded
 * by filters(), key_values() turns the = and IN ones into exact keys, and composite_key() makes
 * the bytes under which a partition sits in t.data. INSERT and UPDATE create what is missing
 * through partition() and row(), while DELETE and SELECT only look up and test rows with
 * matches(). Rows are as wide as the table's column list and are indexed by column position, but
 * static values live once per partition in its statics row. Tables with a generator have their
 * rows computed on each SELECT and refuse writes.
 */
#include "engine_internal.hpp"

namespace qorsim {

namespace {

// A single part is used as it is. Several are joined as a 2-byte length, the bytes and a zero
// byte, so "ab" and "c" give 00 02 61 62 00 00 01 63 00. The lengths keep ("a","bc") and
// ("ab","c") apart. Lookups and inserts must both build their keys here.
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

// Picks one value from each list in all combinations, the last list varying fastest: {1,2} and
// {3,4} give 13, 14, 23, 24. No lists at all give one empty key, while any empty list gives no
// keys. update() depends on the first case for tables without clustering columns.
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

// The leading four bytes of the paging states that select() hands out and checks for.
const char kPagingMagic[] = "QSIM";

} // namespace

// ---- values ----

std::string Engine::Impl::receiver_name(const ColumnDefn& c) {
  return c.name;
}

// The result can be null or unset as well as a value, so callers must look at its kind before
// using the data.
WireValue Engine::Impl::value_for(const Term& term, const ColumnDefn& c, const ExecContext& ctx) {
  return encode_term(term, *c.type, ctx.values, receiver_name(c));
}

// Returns -1 for an absent term and for one bound to null or unset. A caller that must tell these
// apart has to test the term itself, as select() does for LIMIT.
int32_t Engine::Impl::int_param(const TermPtr& term, const ExecContext& ctx, const char* what) {
  if (!term) return -1;
  WireValue v = encode_term(*term, *make_type(Kind::kInt), ctx.values, what);
  if (v.kind != WireValue::kValue) return -1;
  if (v.data.size() != 4) throw_invalid(std::string("Invalid ") + what);
  return static_cast<int32_t>(read_be(v.data));
}

// Values of the relations on one column (= gives one, IN several).
std::vector<Bytes> Engine::Impl::relation_values(const Relation& r, const ColumnDefn& c,
                                                 const ExecContext& ctx) {
  std::vector<Bytes> out;
  auto push = [&](const WireValue& v) {
    if (v.kind == WireValue::kUnset) throw_invalid("Invalid unset value for column " + c.name);
    if (v.kind == WireValue::kNull)
      throw_invalid("Invalid null value in condition for column " + c.name);
    out.push_back(v.data);
  };
  if (r.op == "IN") {
    // A marker after IN is bound once as a whole list of the column's type and then split. Null
    // elements of that list are dropped, whereas a null among separately written items is refused
    // by push().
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

// Makes one Filter per relation, so c > 1 AND c < 5 gives two on the same column, and matches()
// requires both. Encoding happens here, which means bad values are reported before any data
// changes.
std::vector<Engine::Impl::Filter> Engine::Impl::filters(const TableDef& t, const Statement& st,
                                                        const ExecContext& ctx) {
  std::vector<Filter> out;
  for (const auto& r : st.where) {
    size_t i = t.require(r.column);
    out.push_back(Filter{i, r.op, relation_values(r, t.columns[i], ctx)});
  }
  return out;
}

bool Engine::Impl::matches(const TableDef& t, const Row& row, const std::vector<Filter>& fs) {
  for (const auto& f : fs) {
    const auto& v = row[f.column];
    // A null column satisfies no relation, not even a range.
    if (!v) return false;
    const Type& type = *t.columns[f.column].type;
    if (f.op == "IN" || f.op == "=") {
      // Equality is treated as IN with one value. An IN with no values matches nothing.
      bool any = false;
      for (const auto& x : f.values)
        any = any || compare_values(type, *v, x) == 0;
      if (!any) return false;
      continue;
    }
    // Operators other than IN have exactly one value, which relation_values() guarantees.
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
std::vector<std::vector<Bytes>> Engine::Impl::key_values(const TableDef& t,
                                                         const std::vector<Filter>& fs,
                                                         const std::vector<size_t>& cols,
                                                         bool required, const char* what) {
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
    // An empty result tells select() that the partitions are not pinned down, so it scans them
    // all.
    if (!required) return {};
    std::string m;
    for (size_t i = 0; i < missing.size(); ++i)
      m += (i ? ", " : "") + missing[i];
    throw_invalid(std::string("Some ") + what + " are missing: " + m);
  }
  return cartesian(options);
}

Partition& Engine::Impl::partition(TableDef& t, const Bytes& key,
                                   const std::vector<Bytes>& pk_values) {
  auto it = t.data.find(key);
  if (it == t.data.end()) {
    // The comparator is given the address of the table, so the TableDef must not move while it has
    // partitions.
    it = t.data.emplace(key, Partition(ClusteringLess{&t})).first;
    it->second.statics.resize(t.columns.size());
    // The key values are copied into the statics row so that select() can present it as a row of
    // its own when the partition has no others.
    for (size_t i = 0; i < t.pk.size(); ++i)
      it->second.statics[t.pk[i]] = pk_values[i];
  }
  return it->second;
}

Row& Engine::Impl::row(TableDef& t, Partition& p, const std::vector<Bytes>& pk_values,
                       const std::vector<Bytes>& ck_values) {
  auto it = p.rows.find(ck_values);
  if (it == p.rows.end()) {
    // Key values are stored in the row as well as in the map key, because matches() and select()
    // read them by column position.
    Row r(t.columns.size());
    for (size_t i = 0; i < t.pk.size(); ++i)
      r[t.pk[i]] = pk_values[i];
    for (size_t i = 0; i < t.ck.size(); ++i)
      r[t.ck[i]] = ck_values[i];
    it = p.rows.emplace(ck_values, std::move(r)).first;
  }
  return it->second;
}

void Engine::Impl::check_writable(const TableDef& t) {
  if (t.generator)
    throw CqlError{0x2100, "Cannot modify system table " + t.keyspace + "." + t.name, "", "", ""};
}

// Answers a conditional statement with one row holding the boolean [applied]. insert() appends the
// existing row's columns to it when the condition fails.
Result Engine::Impl::applied(const TableDef& t, bool ok) {
  Result r;
  r.kind = Result::kRows;
  r.columns.push_back(t.spec("[applied]", make_type(Kind::kBoolean)));
  r.rows.push_back(Row{bool_value(ok)});
  return r;
}

Result Engine::Impl::insert(const Statement& st, ExecContext& ctx) {
  TableDef& t = table(st, ctx, st.name);
  check_writable(t);
  if (t.counter)
    throw_invalid("INSERT statements are not allowed on counter tables, use UPDATE instead");
  // Indexed by table column. An empty slot means the statement did not name the column, which
  // differs from naming it with a null or unset value.
  std::vector<std::optional<WireValue>> vals(t.columns.size());
  for (size_t i = 0; i < st.insert_columns.size(); ++i) {
    size_t c = t.require(st.insert_columns[i]);
    if (vals[c]) throw_invalid("Multiple definitions found for column " + st.insert_columns[i]);
    vals[c] = value_for(*st.insert_values[i], t.columns[c], ctx);
  }
  // Key parts must be present with a real value; missing, unset and null each have their own
  // message.
  auto key_part = [&](size_t c, const char* what) {
    if (!vals[c]) throw_invalid(std::string("Some ") + what + " are missing: " + t.columns[c].name);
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
  // Called for its check of the bound value; the number itself is not used.
  int_param(st.ttl, ctx, "[ttl]");
  Bytes key = composite_key(pk);
  if (st.if_not_exists) {
    // Uses find() and not partition(), so that testing the condition creates nothing. A partition
    // that exists without this clustering key does not count as existing.
    auto p = t.data.find(key);
    if (p != t.data.end() && p->second.rows.count(ck)) {
      Result r = applied(t, false);
      const Row& existing = p->second.rows.find(ck)->second;
      // The row found is returned in declaration order, with static columns read from the
      // partition because the row's own slots for them are not filled.
      for (size_t i = 0; i < t.columns.size(); ++i) {
        r.columns.push_back(t.spec(t.columns[i].name, t.columns[i].type));
        r.rows[0].push_back(t.columns[i].kind == ColumnDefn::kStatic ? p->second.statics[i]
                                                                     : existing[i]);
      }
      return r;
    }
  }
  Partition& p = partition(t, key, pk);
  // The row is created even if no other column has a value, so inserting just the key makes a
  // readable row.
  Row& r = row(t, p, pk, ck);
  for (size_t c = 0; c < t.columns.size(); ++c) {
    // Unset leaves the stored value alone, while null clears it: a column holding 5 stays 5 after
    // unset and reads null after null.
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

// Applies +, - or prepend to one cell and returns its new bytes, or nullopt when a collection ends
// up empty. The argument must be encoded with the type that assignment_type() gives for the same
// operation.
std::optional<Bytes> Engine::Impl::combine(const ColumnDefn& col, const std::optional<Bytes>& cur,
                                           const Bytes& arg, Assignment::Op op) {
  const Type& type = *col.type;
  if (type.kind == Kind::kCounter) {
    if (arg.size() != 8) throw_invalid("Invalid counter increment");
    // A counter never written starts at 0. The sum is done unsigned because signed overflow is
    // undefined in C++; it wraps instead. With 5 stored, subtracting 7 gives -2.
    int64_t base = cur ? read_be(*cur) : 0;
    int64_t d = read_be(arg);
    return be64(static_cast<int64_t>(op == Assignment::kSubtract
                                         ? static_cast<uint64_t>(base) - static_cast<uint64_t>(d)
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
    // Counted in 64 bits, since a large pair count times two would not fit in 32.
    for (int64_t i = 0; i < static_cast<int64_t>(n) * static_cast<int64_t>(per); ++i)
      out.push_back(r.bytes());
    return out;
  };
  size_t cur_per = type.kind == Kind::kMap ? 2 : 1;
  // Subtracting from a map takes a set of keys, so its argument has one element per entry and not
  // two.
  size_t arg_per = (type.kind == Kind::kMap && op != Assignment::kSubtract) ? 2 : 1;
  std::vector<std::optional<Bytes>> have, given;
  // Bytes that do not decode as a collection are reported as an invalid request naming the column.
  try {
    if (cur) have = flat(*cur, cur_per);
    given = flat(arg, arg_per);
  } catch (const DecodeError& e) {
    throw_invalid("Invalid collection value for " + col.name + ": " + e.message);
  }
  // With [2,1] stored, adding [3] gives [2,1,3] and prepending [3] gives [3,2,1]. Subtracting
  // removes every equal element by comparing bytes, so [1,2,1] - [1] is [2].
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
  // Keys are matched with compare_values() under the key type, not by their raw bytes. The linear
  // search is enough for small collections and needs no ordering until the sort at the end.
  std::vector<std::pair<Bytes, std::optional<Bytes>>> entries;
  for (size_t i = 0; i + per - 1 < have.size(); i += per)
    entries.emplace_back(*have[i], per == 2 ? have[i + 1] : std::nullopt);
  size_t gper = (type.kind == Kind::kMap && op != Assignment::kSubtract) ? 2 : 1;
  // Adding {a:2, b:3} to {a:1} replaces the value of a and appends b, giving {a:2, b:3}. For a
  // set, a key already present is left as it is. Subtracting a missing key does nothing.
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
  // Additions were appended at the end, so key order has to be restored before encoding.
  std::sort(entries.begin(), entries.end(),
            [&](const auto& a, const auto& b) { return compare_values(kt, a.first, b.first) < 0; });
  if (entries.empty()) return std::nullopt;
  // The encoding is a 4-byte entry count, then each key, and for maps each value, behind its own
  // 4-byte length.
  Bytes out = be32(static_cast<int32_t>(entries.size()));
  for (auto& e : entries) {
    out += be32(static_cast<int32_t>(e.first.size())) + e.first;
    if (per == 2)
      out +=
          be32(static_cast<int32_t>(e.second ? e.second->size() : 0)) + e.second.value_or(Bytes());
  }
  return out;
}

// Gives the type a SET operand must be encoded with. For m[?] = ? on map<text,int> the key is text
// and the value int; on a list the key is an int index and the value has the element type.
TypePtr Engine::Impl::assignment_type(const ColumnDefn& col, const Assignment& a,
                                      bool element_key) {
  if (a.element) {
    if (col.type->kind == Kind::kMap)
      return element_key ? col.type->params[0] : col.type->params[1];
    if (col.type->kind == Kind::kList)
      return element_key ? make_type(Kind::kInt) : col.type->params[0];
    throw_invalid("Invalid operation (" + col.name + "[?] = ?) for non list/map column " +
                  col.name);
  }
  // Map subtraction names keys only, so its operand is a set of the key type, which combine()
  // reads one element at a time.
  if (a.op == Assignment::kSubtract && col.type->kind == Kind::kMap) {
    auto s = std::make_shared<Type>();
    s->kind = Kind::kSet;
    s->params.push_back(col.type->params[0]);
    return s;
  }
  // A counter delta such as c = c + 5 is encoded as an 8-byte bigint, the size combine() insists
  // on.
  if (col.type->kind == Kind::kCounter && a.op != Assignment::kSet) return make_type(Kind::kBigint);
  return col.type;
}

Result Engine::Impl::update(const Statement& st, ExecContext& ctx) {
  TableDef& t = table(st, ctx, st.name);
  check_writable(t);
  auto fs = filters(t, st, ctx);
  auto pks = key_values(t, fs, t.pk, true, "partition key parts");
  // Holds when there are assignments and all of them are to static columns. Such an update may
  // leave out the clustering key.
  bool only_static = !st.assignments.empty();
  for (const auto& a : st.assignments)
    only_static = only_static && t.columns[t.require(a.column)].kind == ColumnDefn::kStatic;
  // A table without clustering columns yields one empty key here, not none, so its single row goes
  // through the same loop as the others. If a static-only update omits the clustering key, the
  // list is empty and no row is created.
  auto cks = key_values(t, fs, t.ck, !only_static, "clustering keys");
  if (st.column_conditions)
    throw_invalid("Conditions on column values are not supported by qor-sim");
  if (st.if_not_exists)
    throw CqlError{kErrSyntax, "IF NOT EXISTS is only valid for INSERT", "", "", ""};
  int_param(st.ttl, ctx, "[ttl]");
  bool any_applied = false;
  for (const auto& pk : pks) {
    Bytes key = composite_key(pk);
    // The test must precede partition(), which would create the partition being tested for.
    // Partitions that fail it are skipped, and the others are still updated.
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
        // A reference into the partition's statics or the row, so assigning to it stores the
        // result at once and later assignments to the same column see it.
        auto& slot = col.kind == ColumnDefn::kStatic ? p.statics[c] : (*r)[c];
        WireValue v = encode_term(*a.value, *assignment_type(col, a, false), ctx.values, col.name);
        // An unset value skips its assignment and keeps the stored value.
        if (v.kind == WireValue::kUnset) continue;
        if (a.element) {
          WireValue k =
              encode_term(*a.element, *assignment_type(col, a, true), ctx.values, col.name);
          if (k.kind != WireValue::kValue)
            throw_invalid("Invalid null value for map key or list index");
          // Setting one map entry is done as adding a one-entry map, and a null value as
          // subtracting a one-key set. For m['a'] = 7 on map<text,int> the bytes are 00000001,
          // 00000001 61, 00000004 00000007.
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
            // Indexes start at 0 and must hit an existing element, so a null list, of size 0,
            // refuses any index. A null value removes the element: l[1] = null on [5,6,7] leaves
            // [5,7].
            auto items = slot ? split_elements(*slot, true) : std::vector<std::optional<Bytes>>();
            int64_t idx = read_be(k.data);
            if (idx < 0 || static_cast<size_t>(idx) >= items.size()) {
              throw_invalid("List index " + std::to_string(idx) + " out of bound, list has size " +
                            std::to_string(items.size()));
            }
            if (v.kind == WireValue::kValue)
              items[static_cast<size_t>(idx)] = v.data;
            else
              items.erase(items.begin() + idx);
            slot = items.empty() ? std::nullopt : std::optional<Bytes>(join_elements(items, true));
          }
          continue;
        }
        if (a.op == Assignment::kSet) {
          if (col.type->kind == Kind::kCounter)
            throw_invalid("Cannot set the value of counter column " + col.name +
                          " (counters can only be incremented/decremented, not set)");
          slot = v.kind == WireValue::kValue ? std::optional<Bytes>(v.data) : std::nullopt;
          // As in insert(), a non-frozen collection with count 0 is stored as null.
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
      // row() creates a missing row, so an UPDATE without a condition also inserts.
      for (const auto& ck : cks)
        apply(&row(t, p, pk, ck));
    }
    any_applied = true;
  }
  // True if at least one partition passed the condition.
  if (st.conditional) return applied(t, any_applied);
  return Result{};
}

Result Engine::Impl::del(const Statement& st, ExecContext& ctx) {
  TableDef& t = table(st, ctx, st.name);
  check_writable(t);
  if (st.column_conditions)
    throw_invalid("Conditions on column values are not supported by qor-sim");
  if (st.if_not_exists)
    throw CqlError{kErrSyntax, "IF NOT EXISTS is only valid for INSERT", "", "", ""};
  auto fs = filters(t, st, ctx);
  auto pks = key_values(t, fs, t.pk, true, "partition key parts");
  // Unlike update(), the clustering columns need not be fixed exactly. Whatever is given, ranges
  // included, is tested against the rows, so ck > 3 deletes a range.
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
      throw_invalid("Invalid identifier " + c + " for deletion (should not be a PRIMARY KEY part)");
    }
    cols.push_back(i);
  }
  bool any = false;
  for (const auto& pk : pks) {
    // Looks the partition up without creating it, so deleting something absent does nothing.
    auto pit = t.data.find(composite_key(pk));
    if (pit == t.data.end()) continue;
    Partition& p = pit->second;
    any = true;
    // With neither clustering relations nor columns named, the whole partition goes, static values
    // included.
    if (ck_filters.empty() && cols.empty()) {
      t.data.erase(pit);
      continue;
    }
    // Static values belong to the partition, so they are cleared once here and not per row.
    for (size_t c : cols) {
      if (t.columns[c].kind == ColumnDefn::kStatic) p.statics[c].reset();
    }
    // Without clustering filters every row matches, so deleting column v by partition key alone
    // clears v in all its rows. erase() returns the next iterator, hence the increments only on
    // the other paths. The partition entry stays even when its last row goes, which keeps its
    // static values readable.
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

std::vector<size_t> Engine::Impl::star_columns(const TableDef& t) {
  // The order of SELECT * is partition key, clustering key, statics by name, then regular columns
  // by name. A table declared as z, id, a with key id lists id, a, z.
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

// Works out the result columns and, if asked, the table position each is read from. The two lists
// run in parallel. A caller that needs only the metadata passes a null indexes.
std::vector<ColumnSpec> Engine::Impl::select_columns(const TableDef& t, const Statement& st,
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
    // An empty column name stands for the count. It is typed bigint, and SIZE_MAX marks that no
    // table column lies behind it.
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

Result Engine::Impl::select(const Statement& st, ExecContext& ctx) {
  TableDef& t = table(st, ctx, st.name);
  Result r;
  r.kind = Result::kRows;
  std::vector<size_t> idx;
  r.columns = select_columns(t, st, &idx);
  auto fs = filters(t, st, ctx);
  int32_t limit = int_param(st.limit, ctx, "[limit]");
  // int_param() gives -1 for a null LIMIT as for a missing one; testing st.limit refuses the null
  // and lets the missing one through.
  if (st.limit && limit <= 0) throw_invalid("LIMIT must be strictly positive");
  bool reverse = false;
  if (!st.clustering_order.empty()) {
    if (t.ck.empty() || t.columns[t.ck[0]].name != st.clustering_order[0].first) {
      throw_invalid(
          "Order by is currently only supported on the clustered columns of the PRIMARY KEY");
    }
    // Rows are walked backwards only if the requested direction differs from the table's own:
    // ORDER BY c DESC on a table clustered by c DESC reads forwards. The first ordering column
    // alone decides this.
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
  // Takes the full row, since a filter may use a column that is not selected. Projection to the
  // selected columns happens afterwards in emit().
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
      // A partition with static values but no rows yields one row from its statics. The clustering
      // columns are null there, so any relation on them excludes it.
      if (p.rows.empty()) {
        bool any_static = false;
        for (size_t i = 0; i < t.columns.size(); ++i)
          any_static = any_static || (t.columns[i].kind == ColumnDefn::kStatic && p.statics[i]);
        if (any_static) visit(p.statics);
        return;
      }
      auto merge = [&](const Row& row) {
        // The row is copied only when the table has static columns to fill in; otherwise it is
        // visited in place.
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
    // Exact keys only narrow the search, because visit() still applies all filters to every row.
    // An empty list, as from an IN without values, falls through to the full scan, where matches()
    // then rejects every row.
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
  // The count is taken over all matches and forms a single row even when it is 0. LIMIT below
  // therefore applies to that row and not to what was counted.
  if (st.select_count) {
    // every selected column of a count query reads the count
    rows.push_back(Row(idx.size(), be64(static_cast<int64_t>(matched))));
  }
  // Cutting before paging makes LIMIT cover all pages together: LIMIT 5 with a page size of 2
  // gives pages of 2, 2 and 1.
  if (limit > 0 && rows.size() > static_cast<size_t>(limit))
    rows.resize(static_cast<size_t>(limit));
  size_t offset = 0;
  if (ctx.paging_state) {
    const Bytes& ps = *ctx.paging_state;
    // A paging state is the 4 magic bytes and an 8-byte row offset. The query runs again in full
    // for each page and skips that many rows, so writes between pages can shift what is returned.
    if (ps.size() != 12 || ps.compare(0, 4, kPagingMagic) != 0) {
      throw CqlError{kErrProtocol, "Invalid value for the paging state", "", "", ""};
    }
    offset = static_cast<size_t>(read_be(ps.substr(4)));
  }
  // The result may have shrunk since the last page. Without this clamp the unsigned subtraction
  // below would wrap to a huge number.
  if (offset > rows.size()) offset = rows.size();
  // A paging state is given only when rows remain. Five rows at page size 2 end at offsets 2 and 4
  // with a state, and the last page of one row has none. A result that exactly fills the page has
  // none either.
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

} // namespace qorsim
