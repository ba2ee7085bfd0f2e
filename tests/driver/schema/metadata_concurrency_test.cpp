// One writer refreshes the schema the way the control connection does (table ALTERs, a view
// refreshed again, a user type changed, views dropped and made, full refreshes) while readers on
// other threads take snapshots and walk everything in them. Run under ThreadSanitizer in CI.
#include "schema/metadata.hpp"

#include "result_builder.hpp"
#include "schema_tables.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using cass::ColumnMetadata;
using cass::KeyspaceMetadata;
using cass::Metadata;
using cass::TableMetadata;
using cass::VersionNumber;
using cass::ViewMetadata;
using qor_test::Cell;
using qor_test::column_3_0;

namespace {

using ResultPtr = cass::SharedRefPtr<cass::ResultResponse>;

// The rows are encoded with the same protocol version that is passed to the Metadata calls, so
// that the collections in them are read in the form they were written.
const int PV = 4;
const VersionNumber SV(3, 0, 15);

Cell T(const std::string& text) {
  return Cell::text(text);
}

// Results decoded once before any thread starts and then used only by the writer. The vectors hold
// three variants each, and the same index belongs together across them. The results without rows
// fill the table or view argument of update_table_or_view when an event concerns only the other
// kind.
struct Results {
  ResultPtr keyspaces, tables, views, columns, indexes, types, no_rows_tables, no_rows_views;
  std::vector<ResultPtr> alter_tables, alter_columns, view_again, view_columns, type_versions;
  ResultPtr by_bucket_view, by_bucket_columns;
};

Results make_results() {
  Results r;
  r.keyspaces =
      qor_test::keyspaces_3_0(PV)
          .row({{"keyspace_name", T("ks")},
                {"replication",
                 Cell::text_map(PV, {{"class", "SimpleStrategy"}, {"replication_factor", "1"}})}})
          .decode();
  r.tables = qor_test::tables_3_0(PV)
                 .row({{"keyspace_name", T("ks")}, {"table_name", T("users")}})
                 .row({{"keyspace_name", T("ks")}, {"table_name", T("other")}})
                 .decode();
  r.views = qor_test::views_3_0(PV)
                .row({{"keyspace_name", T("ks")},
                      {"view_name", T("by_bucket")},
                      {"base_table_name", T("users")}})
                .row({{"keyspace_name", T("ks")},
                      {"view_name", T("by_name")},
                      {"base_table_name", T("users")}})
                .decode();
  // One result carries the columns of tables and views alike. Regular columns have position -1,
  // key columns count from 0. The addr column uses the user type address, which ties the table to
  // the type changes made later.
  r.columns = qor_test::columns_3_0(PV)
                  .row(column_3_0("ks", "by_bucket", "bucket", "partition_key", 0, "int"))
                  .row(column_3_0("ks", "by_name", "name", "partition_key", 0, "text"))
                  .row(column_3_0("ks", "other", "k", "partition_key", 0, "int"))
                  .row(column_3_0("ks", "users", "addr", "regular", -1, "frozen<address>"))
                  .row(column_3_0("ks", "users", "id", "partition_key", 0, "uuid"))
                  .row(column_3_0("ks", "users", "ts", "clustering", 0, "timeuuid", "desc"))
                  .decode();
  r.indexes = qor_test::indexes_3_0(PV)
                  .row({{"keyspace_name", T("ks")},
                        {"table_name", T("users")},
                        {"index_name", T("users_idx")},
                        {"kind", T("COMPOSITES")},
                        {"options", Cell::text_map(PV, {{"target", "addr"}})}})
                  .decode();
  r.types = qor_test::types_3_0(PV)
                .row({{"keyspace_name", T("ks")},
                      {"type_name", T("address")},
                      {"field_names", Cell::text_list(PV, {"street"})},
                      {"field_types", Cell::text_list(PV, {"text"})}})
                .decode();
  r.no_rows_tables = qor_test::tables_3_0(PV).decode();
  r.no_rows_views = qor_test::views_3_0(PV).decode();

  // Each pass makes variant i of every changing object, different in size or content from the
  // others, so that applying them in turn changes the schema each time.
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    r.alter_tables.push_back(qor_test::tables_3_0(PV)
                                 .row({{"keyspace_name", T("ks")},
                                       {"table_name", T("users")},
                                       {"comment", T("alter " + n)}})
                                 .decode());
    qor_test::ResultBuilder columns = qor_test::columns_3_0(PV);
    columns.row(column_3_0("ks", "users", "addr", "regular", -1, "frozen<address>"));
    // Variant 0 has one extra column and variant 2 has three, so the table grows and shrinks as
    // the variants cycle. The ts clustering column of the full schema is left out, which is why
    // the walk demands only columns and a partition key.
    for (int c = 0; c <= i; ++c) {
      columns.row(column_3_0("ks", "users", "extra" + std::to_string(c), "regular", -1, "int"));
    }
    columns.row(column_3_0("ks", "users", "id", "partition_key", 0, "uuid"));
    r.alter_columns.push_back(columns.decode());

    // The where_clause and the column v0, v1 or v2 change together, while the view's name and base
    // table stay the same.
    r.view_again.push_back(qor_test::views_3_0(PV)
                               .row({{"keyspace_name", T("ks")},
                                     {"view_name", T("by_name")},
                                     {"base_table_name", T("users")},
                                     {"where_clause", T("again " + n)}})
                               .decode());
    r.view_columns.push_back(
        qor_test::columns_3_0(PV)
            .row(column_3_0("ks", "by_name", "name", "partition_key", 0, "text"))
            .row(column_3_0("ks", "by_name", "v" + n, "regular", -1, "int"))
            .decode());

    std::vector<std::string> field_names, field_types;
    // Variant i has i + 1 fields, so going from variant 2 back to variant 0 shrinks the type from
    // three fields to one. This is the case where a reader in the middle of the list can find a
    // sub-type gone.
    for (int f = 0; f <= i; ++f) {
      field_names.push_back("f" + std::to_string(f));
      field_types.push_back(f % 2 == 0 ? "text" : "list<int>");
    }
    r.type_versions.push_back(qor_test::types_3_0(PV)
                                  .row({{"keyspace_name", T("ks")},
                                        {"type_name", T("address")},
                                        {"field_names", Cell::text_list(PV, field_names)},
                                        {"field_types", Cell::text_list(PV, field_types)}})
                                  .decode());
  }
  // The same definition of by_bucket as in the full schema, used to make the view again after each
  // drop.
  r.by_bucket_view = qor_test::views_3_0(PV)
                         .row({{"keyspace_name", T("ks")},
                               {"view_name", T("by_bucket")},
                               {"base_table_name", T("users")}})
                         .decode();
  r.by_bucket_columns = qor_test::columns_3_0(PV)
                            .row(column_3_0("ks", "by_bucket", "bucket", "partition_key", 0, "int"))
                            .decode();
  return r;
}

void full_refresh(Metadata* metadata, const Results& r) {
  // Between update_tables and update_columns the new tables have no columns, a state the walk
  // reports as a failure. Readers must therefore not get to see these steps before the final swap.
  // Views come after the tables they name as their base, and user types are loaded last, after the
  // column that refers to address.
  metadata->clear_and_update_back(SV);
  metadata->update_keyspaces(PV, SV, r.keyspaces.get());
  metadata->update_tables(PV, SV, r.tables.get());
  metadata->update_views(PV, SV, r.views.get());
  metadata->update_columns(PV, SV, r.columns.get());
  metadata->update_indexes(PV, SV, r.indexes.get());
  metadata->update_user_types(PV, SV, r.types.get());
  metadata->swap_to_back_and_update_front();
}

// Walks everything a snapshot reaches and checks what must hold in any snapshot. Returns a
// count so the walk cannot be optimised away.
size_t walk(const Metadata::SchemaSnapshot& snapshot) {
  size_t seen = 0;
  for (const auto& entry : snapshot.keyspaces()) {
    const KeyspaceMetadata& ks = entry.second;
    seen += ks.strategy_class().size();
    for (const auto& table_entry : ks.tables()) {
      const TableMetadata* table = table_entry.second.get();
      // A table is never visible without its columns and keys.
      EXPECT_FALSE(table->columns().empty()) << table->name();
      EXPECT_FALSE(table->partition_key().empty()) << table->name();
      for (const ColumnMetadata::Ptr& column : table->columns()) {
        if (column->data_type()) seen += column->data_type()->to_string().size();
        const cass::DataType* type = column->data_type().get();
        // A user type's fields may be replaced between any two calls, so each sub-type is read
        // once and may be null once the list has become shorter.
        for (size_t i = 0; type != nullptr && i < type->sub_type_count(); ++i) {
          const cass::DataType* sub = type->sub_type(i);
          if (sub != nullptr) seen += sub->to_string().size();
        }
      }
      for (const ColumnMetadata::Ptr& key : table->partition_key()) {
        if (key) seen += key->name().size();
      }
      for (const ViewMetadata* view : table->views()) {
        // Pointers are compared, not names: a view still linked to an older table object of the
        // same name would pass a comparison by name and fail here.
        EXPECT_EQ(table, view->base_table());
        EXPECT_EQ(ks.get_view(view->name()), view);
        seen += view->columns().size() + view->get_string_field("where_clause").size();
      }
      for (const auto& index : table->indexes())
        seen += index->target().size();
      seen += table->get_string_field("comment").size();
    }
    for (const auto& view_entry : ks.views()) {
      const ViewMetadata* view = view_entry.second.get();
      // The same links followed from the other side. A view has to have a base table, and that
      // table must be the one the keyspace holds and must list this very view.
      const TableMetadata* base = view->base_table();
      EXPECT_EQ(ks.get_table(base->name()), base);
      EXPECT_EQ(base->get_view(view->name()), view);
    }
    for (const auto& type_entry : ks.user_types()) {
      for (const auto& field : type_entry.second->fields())
        seen += field.name.size();
    }
  }
  return seen;
}

} // namespace

TEST(MetadataConcurrencyTest, ReadersWalkSnapshotsWhileTheWriterRefreshes) {
  const Results r = make_results();
  Metadata metadata;
  // Done before the readers start, so that their first snapshot already has a complete schema to
  // walk.
  full_refresh(&metadata, r);

  std::atomic<bool> done(false);
  std::atomic<size_t> walked(0);
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    // The lambda captures by reference, which is sound because the threads are joined before
    // metadata, done and walked go out of scope. Locals declared inside belong to one reader each.
    readers.emplace_back([&]() {
      uint32_t last_version = 0;
      Metadata::SchemaSnapshot held = metadata.schema_snapshot(PV, SV);
      size_t total = 0;
      int rounds = 0;
      // Even if the writer finishes before a reader gets going, the reader still does ten rounds.
      while (!done.load(std::memory_order_acquire) || rounds < 10) {
        Metadata::SchemaSnapshot snapshot = metadata.schema_snapshot(PV, SV);
        // Versions seen by one reader may repeat but must not go back.
        EXPECT_GE(snapshot.version(), last_version);
        last_version = snapshot.version();
        total += walk(snapshot);
        total += walk(held); // an older snapshot stays whole while the store moves on
        // The held snapshot is exchanged every seventh round, so it lags behind the store by up to
        // seven rounds. Exchanging it also lets go of an older schema while the writer may be
        // replacing the current one.
        if (++rounds % 7 == 0) held = snapshot;
      }
      walked.fetch_add(total);
    });
  }

  for (int i = 0; i < 150; ++i) {
    // Cycles through the variants 0, 1, 2, so each is applied 50 times in 150 rounds.
    size_t v = static_cast<size_t>(i) % 3;
    // An ALTER of the base table, then the view refreshed again, as the events arrive.
    metadata.update_table_or_view(PV, SV, r.alter_tables[v].get(), r.no_rows_views.get(),
                                  r.alter_columns[v].get(), r.indexes.get());
    // The empty table result says that the name is not a table, so the call handles by_name as a
    // view. It comes after the ALTER, so the view must end up linked to the table as it then
    // stands.
    metadata.update_table_or_view(PV, SV, r.no_rows_tables.get(), r.view_again[v].get(),
                                  r.view_columns[v].get(), nullptr);
    metadata.update_user_types(PV, SV, r.type_versions[v].get());
    // Between this drop and the call below, a new snapshot can show users with by_name as its only
    // view. The links must agree in that state too.
    metadata.drop_table_or_view("ks", "by_bucket");
    metadata.update_table_or_view(PV, SV, r.no_rows_tables.get(), r.by_bucket_view.get(),
                                  r.by_bucket_columns.get(), nullptr);
    metadata.update_keyspaces(PV, SV, r.keyspaces.get());
    // True for i = 24, 49 and so on up to 149, six times in all. The last round therefore ends
    // with a full refresh, and the checks after the loop can expect the schema of make_results and
    // not one of the variants.
    if (i % 25 == 24) full_refresh(&metadata, r);
  }
  // The release store pairs with the acquire load in the readers' loop condition.
  done.store(true, std::memory_order_release);
  // The joins must come before the assertions below: a failing ASSERT returns from the test at
  // once, and destroying a thread that is still joinable ends the program.
  for (std::thread& reader : readers)
    reader.join();

  EXPECT_GT(walked.load(), 0u);
  Metadata::SchemaSnapshot last = metadata.schema_snapshot(PV, SV);
  const TableMetadata* users = last.get_keyspace("ks")->get_table("users");
  ASSERT_NE(nullptr, users);
  ASSERT_EQ(2u, users->views().size());
  // Both views must be back after the many drops and refreshes, listed in the order of their
  // names.
  EXPECT_EQ("by_bucket", users->views()[0]->name());
  EXPECT_EQ("by_name", users->views()[1]->name());
}
