// The schema store: the keyspace map of the published copy and of the working copy a full
// refresh builds, the snapshots readers take of it, and the writes that keep both whole. The
// readers of the schema tables are in metadata_readers.cpp, the objects in metadata_objects.cpp.
#include "schema/metadata.hpp"

#include "schema/metadata_support.hpp"

#include <utility>

namespace cass {

// The search runs on the map from mutable_get, so the returned pointer leads into the writable
// map. Use it within the current write only: after a new snapshot, a later write may work on
// another copy of the map.
KeyspaceMetadata* Metadata::InternalData::get_or_create_keyspace(const std::string& name) {
  KeyspaceMetadata::Map* keyspaces = keyspaces_.mutable_get();
  KeyspaceMetadata::Map::iterator it = keyspaces->find(name);
  if (it == keyspaces->end()) {
    it = keyspaces->insert(std::make_pair(name, KeyspaceMetadata(name))).first;
  }
  return &it->second;
}

KeyspaceMetadata* Metadata::InternalData::find_keyspace(const std::string& name) {
  // Looks through the read-only view first, so a miss does not ask for a writable map. The second
  // search is needed because mutable_get may return a different map from the one just searched.
  if (keyspaces_->find(name) == keyspaces_->end()) return nullptr;
  return &keyspaces_.mutable_get()->find(name)->second;
}

void Metadata::InternalData::drop_keyspace(const std::string& name) {
  keyspaces_.mutable_get()->erase(name);
}

void Metadata::InternalData::clear() {
  // Installs a new map instead of emptying the old one, so snapshots that share the old map keep
  // their contents.
  keyspaces_ = CopyOnWritePtr<KeyspaceMetadata::Map>(new KeyspaceMetadata::Map());
}

// One write of the store. Outside a full refresh it holds the lock from start to end, so a
// snapshot sees all of the write or none of it, and it starts a new serial: objects published
// earlier are copied before they change. During a full refresh the working copy is private to
// the writer; the lock is taken only to count the version, and every write of the refresh
// shares one serial.
class Metadata::WriteScope {
public:
  // The lock is created unlocked and taken only outside a full refresh. That must happen before
  // count_version, which looks at the lock to decide whether to take the mutex itself.
  explicit WriteScope(Metadata* metadata)
      : metadata_(metadata), lock_(metadata->mutex_, std::defer_lock) {
    if (!metadata_->is_building()) {
      lock_.lock();
      ++metadata_->serial_;
    }
    count_version();
  }

  // One more change in the version, as if it were a call of its own.
  void count_version() {
    // The mutex is not recursive, so locking it again while this scope holds it would deadlock.
    if (lock_.owns_lock()) {
      ++metadata_->version_;
    } else {
      std::lock_guard<std::mutex> guard(metadata_->mutex_);
      ++metadata_->version_;
    }
  }

  uint64_t serial() const { return metadata_->serial_; }

private:
  Metadata* metadata_;
  // Its destructor ends the write: it releases the mutex if the scope took it, and does nothing
  // during a full refresh.
  std::unique_lock<std::mutex> lock_;
};

// Null for an unknown name. The pointer leads into the snapshot's own map, so it must not outlive
// the snapshot.
const KeyspaceMetadata* Metadata::SchemaSnapshot::get_keyspace(const std::string& name) const {
  KeyspaceMetadata::Map::const_iterator it = keyspaces_->find(name);
  return it != keyspaces_->end() ? &it->second : nullptr;
}

// Writes go to the published copy until a full refresh begins.
Metadata::Metadata() : updating_(&front_), version_(0), serial_(0) {}

Metadata::SchemaSnapshot Metadata::schema_snapshot(int protocol_version,
                                                   const VersionNumber& server_version) const {
  // Version and map are read under one lock, so the version in a snapshot belongs to the map it
  // carries.
  std::lock_guard<std::mutex> guard(mutex_);
  return SchemaSnapshot(version_, protocol_version, server_version, front_.keyspaces());
}

// The front copy is emptied under the lock because readers take snapshots of it; the back copy is
// not published and needs none. The version restarts at 0, so equal versions from before and after
// a clear do not mean equal schemas.
void Metadata::clear() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    version_ = 0;
    front_.clear();
  }
  back_.clear();
}

// Starts a full refresh: until swap_to_back_and_update_front, updates go to the back copy and
// snapshots still show the old schema. The native type names are chosen first, because the table,
// column, type, function and aggregate updates that follow resolve types with them. Clearing the
// back copy drops whatever an unfinished refresh left there.
void Metadata::clear_and_update_back(const VersionNumber& server_version) {
  if (is_from_3_0(server_version)) {
    native_types_.init_cql_names();
  } else {
    native_types_.init_class_names();
  }
  back_.clear();
  updating_ = &back_;
  ++serial_; // every write of the refresh shares this serial
}

// Ends a full refresh by publishing the back copy in one step. The swap counts as one version on
// top of those counted by the refresh's own writes.
void Metadata::swap_to_back_and_update_front() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ++version_;
    front_.swap(back_);
  }
  // The back copy now holds the previous schema. It is dropped after the lock is released, so
  // readers do not wait for that work.
  back_.clear();
  updating_ = &front_;
}

void Metadata::update_keyspaces(int protocol_version, const VersionNumber& server_version,
                                const ResultResponse* result) {
  // The scope must be created before updating_ is used and live to the end of the function, so
  // that outside a full refresh the change and its version appear together. The other writers
  // follow the same pattern.
  WriteScope scope(this);
  updating_->update_keyspaces(protocol_version, server_version, result);
}

void Metadata::update_tables(int protocol_version, const VersionNumber& server_version,
                             const ResultResponse* result) {
  WriteScope scope(this);
  updating_->update_tables(protocol_version, server_version, native_types_, result, scope.serial());
}

void Metadata::update_views(int protocol_version, const VersionNumber& server_version,
                            const ResultResponse* result) {
  WriteScope scope(this);
  updating_->update_views(protocol_version, server_version, result, scope.serial());
}

void Metadata::update_columns(int protocol_version, const VersionNumber& server_version,
                              const ResultResponse* result) {
  WriteScope scope(this);
  updating_->update_columns(protocol_version, server_version, native_types_, result,
                            scope.serial());
  // Before 3.0 the index data comes in the columns result, so the same rows are read a second
  // time, under the same version and serial.
  if (!is_from_3_0(server_version)) {
    updating_->update_legacy_indexes(protocol_version, server_version, result, scope.serial());
  }
}

void Metadata::update_indexes(int protocol_version, const VersionNumber& server_version,
                              const ResultResponse* result) {
  WriteScope scope(this);
  updating_->update_indexes(protocol_version, server_version, result, scope.serial());
}

void Metadata::update_user_types(int protocol_version, const VersionNumber& server_version,
                                 const ResultResponse* result) {
  WriteScope scope(this);
  updating_->update_user_types(protocol_version, server_version, native_types_, result);
}

void Metadata::update_functions(int protocol_version, const VersionNumber& server_version,
                                const ResultResponse* result) {
  WriteScope scope(this);
  updating_->update_functions(protocol_version, server_version, native_types_, result);
}

void Metadata::update_aggregates(int protocol_version, const VersionNumber& server_version,
                                 const ResultResponse* result) {
  WriteScope scope(this);
  updating_->update_aggregates(protocol_version, server_version, native_types_, result);
}

// Applies the results for one table or view as a single write, so outside a full refresh no
// snapshot shows the new table without its new columns. A null result skips its part.
void Metadata::update_table_or_view(int protocol_version, const VersionNumber& server_version,
                                    const ResultResponse* tables, const ResultResponse* views,
                                    const ResultResponse* columns, const ResultResponse* indexes) {
  WriteScope scope(this);
  bool counted = false;
  // The scope's constructor has already counted one version, so the first part adds none. With
  // tables, columns and indexes the version rises by 1 + 1 + 1 = 3, as it would for three separate
  // calls; with nothing to apply it still rises by 1.
  auto count = [&]() {
    if (counted) scope.count_version();
    counted = true;
  };
  // An empty tables result falls through to the views, since the name may belong to a view. Rows
  // in tables win, and views is then ignored.
  if (tables != nullptr && tables->row_count() > 0) {
    count();
    updating_->update_tables(protocol_version, server_version, native_types_, tables,
                             scope.serial());
  } else if (views != nullptr) {
    count();
    updating_->update_views(protocol_version, server_version, views, scope.serial());
  }
  if (columns != nullptr) {
    count();
    updating_->update_columns(protocol_version, server_version, native_types_, columns,
                              scope.serial());
    if (!is_from_3_0(server_version)) {
      updating_->update_legacy_indexes(protocol_version, server_version, columns, scope.serial());
    }
  }
  if (indexes != nullptr) {
    count();
    updating_->update_indexes(protocol_version, server_version, indexes, scope.serial());
  }
}

void Metadata::drop_keyspace(const std::string& keyspace_name) {
  WriteScope scope(this);
  updating_->drop_keyspace(keyspace_name);
}

// An unknown keyspace changes nothing, yet the scope has already counted a version; the other
// drops behave alike. The serial is passed on so that objects published earlier are copied before
// they change.
void Metadata::drop_table_or_view(const std::string& keyspace_name, const std::string& name) {
  WriteScope scope(this);
  KeyspaceMetadata* keyspace = updating_->find_keyspace(keyspace_name);
  if (keyspace != nullptr) keyspace->drop_table_or_view(name, scope.serial());
}

void Metadata::drop_user_type(const std::string& keyspace_name, const std::string& type_name) {
  WriteScope scope(this);
  KeyspaceMetadata* keyspace = updating_->find_keyspace(keyspace_name);
  if (keyspace != nullptr) keyspace->drop_user_type(type_name);
}

// The name includes the argument types, which tell overloads apart.
void Metadata::drop_function(const std::string& keyspace_name,
                             const std::string& full_function_name) {
  WriteScope scope(this);
  KeyspaceMetadata* keyspace = updating_->find_keyspace(keyspace_name);
  if (keyspace != nullptr) keyspace->drop_function(full_function_name);
}

void Metadata::drop_aggregate(const std::string& keyspace_name,
                              const std::string& full_aggregate_name) {
  WriteScope scope(this);
  KeyspaceMetadata* keyspace = updating_->find_keyspace(keyspace_name);
  if (keyspace != nullptr) keyspace->drop_aggregate(full_aggregate_name);
}

// Builds the name with its argument types, without white space: "f" with "int" and "map<int,
// text>" gives "f(int,map<int,text>)", and no arguments give "f()". Letter case is kept.
std::string Metadata::full_function_name(const std::string& name,
                                         const std::vector<std::string>& arguments) {
  std::string full_name = name + "(";
  bool first = true;
  for (const std::string& argument : arguments) {
    std::string compact;
    for (char c : argument) {
      if (!ascii_isspace(c)) compact.push_back(c);
    }
    // A blank argument is dropped together with its comma. That is why the first flag, and not the
    // position in the list, decides where commas go.
    if (compact.empty()) continue;
    if (!first) full_name.push_back(',');
    full_name += compact;
    first = false;
  }
  full_name.push_back(')');
  return full_name;
}

} // namespace cass
