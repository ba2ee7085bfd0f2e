/*
 * Maps type names, given as marshal class names or as CQL names, to ready-made DataType objects.
 * Two constant tables pair names with value types; an init call turns one table into a map, and
 * the lookups search that map. Until its init call has run, a map is empty and a lookup in it
 * answers DataType::NIL. The init calls take no lock, so they must be finished before other
 * threads use the same object.
 */
#include "values/native_type.hpp"

namespace cass {

namespace {

struct NativeName {
  const char* name;
  CassValueType value_type;
};

// Some names mislead: DateType is a timestamp while SimpleDateType is the date, and IntegerType is
// the varint while Int32Type is the int.
const NativeName CLASS_NAMES[] = {
    {"org.apache.cassandra.db.marshal.AsciiType", CASS_VALUE_TYPE_ASCII},
    {"org.apache.cassandra.db.marshal.BooleanType", CASS_VALUE_TYPE_BOOLEAN},
    {"org.apache.cassandra.db.marshal.ByteType", CASS_VALUE_TYPE_TINY_INT},
    {"org.apache.cassandra.db.marshal.BytesType", CASS_VALUE_TYPE_BLOB},
    {"org.apache.cassandra.db.marshal.CounterColumnType", CASS_VALUE_TYPE_COUNTER},
    {"org.apache.cassandra.db.marshal.DateType", CASS_VALUE_TYPE_TIMESTAMP},
    {"org.apache.cassandra.db.marshal.DecimalType", CASS_VALUE_TYPE_DECIMAL},
    {"org.apache.cassandra.db.marshal.DoubleType", CASS_VALUE_TYPE_DOUBLE},
    {"org.apache.cassandra.db.marshal.FloatType", CASS_VALUE_TYPE_FLOAT},
    {"org.apache.cassandra.db.marshal.InetAddressType", CASS_VALUE_TYPE_INET},
    {"org.apache.cassandra.db.marshal.Int32Type", CASS_VALUE_TYPE_INT},
    {"org.apache.cassandra.db.marshal.IntegerType", CASS_VALUE_TYPE_VARINT},
    {"org.apache.cassandra.db.marshal.LongType", CASS_VALUE_TYPE_BIGINT},
    {"org.apache.cassandra.db.marshal.ShortType", CASS_VALUE_TYPE_SMALL_INT},
    {"org.apache.cassandra.db.marshal.SimpleDateType", CASS_VALUE_TYPE_DATE},
    {"org.apache.cassandra.db.marshal.TimeType", CASS_VALUE_TYPE_TIME},
    {"org.apache.cassandra.db.marshal.TimestampType", CASS_VALUE_TYPE_TIMESTAMP},
    {"org.apache.cassandra.db.marshal.TimeUUIDType", CASS_VALUE_TYPE_TIMEUUID},
    {"org.apache.cassandra.db.marshal.UTF8Type", CASS_VALUE_TYPE_TEXT},
    {"org.apache.cassandra.db.marshal.UUIDType", CASS_VALUE_TYPE_UUID},
};

// text and varchar keep separate value types here, while UTF8Type in the class table gives text.
const NativeName CQL_NAMES[] = {
    {"ascii", CASS_VALUE_TYPE_ASCII},       {"bigint", CASS_VALUE_TYPE_BIGINT},
    {"blob", CASS_VALUE_TYPE_BLOB},         {"boolean", CASS_VALUE_TYPE_BOOLEAN},
    {"counter", CASS_VALUE_TYPE_COUNTER},   {"date", CASS_VALUE_TYPE_DATE},
    {"decimal", CASS_VALUE_TYPE_DECIMAL},   {"double", CASS_VALUE_TYPE_DOUBLE},
    {"float", CASS_VALUE_TYPE_FLOAT},       {"inet", CASS_VALUE_TYPE_INET},
    {"int", CASS_VALUE_TYPE_INT},           {"smallint", CASS_VALUE_TYPE_SMALL_INT},
    {"time", CASS_VALUE_TYPE_TIME},         {"timestamp", CASS_VALUE_TYPE_TIMESTAMP},
    {"timeuuid", CASS_VALUE_TYPE_TIMEUUID}, {"tinyint", CASS_VALUE_TYPE_TINY_INT},
    {"text", CASS_VALUE_TYPE_TEXT},         {"uuid", CASS_VALUE_TYPE_UUID},
    {"varchar", CASS_VALUE_TYPE_VARCHAR},   {"varint", CASS_VALUE_TYPE_VARINT},
};

template <size_t N> void fill(NativeDataTypes::Map* map, const NativeName (&names)[N]) {
  // Filling again would replace the type objects, and references already handed out by a lookup
  // would then show different ones.
  if (!map->empty()) return;
  for (const NativeName& entry : names) {
    (*map)[entry.name] = DataType::ConstPtr(new DataType(entry.value_type));
  }
}

} // namespace

void NativeDataTypes::init_class_names() {
  fill(&by_class_name_, CLASS_NAMES);
}

void NativeDataTypes::init_cql_names() {
  fill(&by_cql_name_, CQL_NAMES);
}

const DataType::ConstPtr& NativeDataTypes::by_class_name(StringRef name) const {
  return find(by_class_name_, name);
}

const DataType::ConstPtr& NativeDataTypes::by_cql_name(StringRef name) const {
  return find(by_cql_name_, name);
}

// The result refers into the map or to the shared NIL, so a caller that outlives the table has to
// copy the pointer.
const DataType::ConstPtr& NativeDataTypes::find(const Map& map, StringRef name) {
  Map::const_iterator it = map.find(name.to_string());
  return it != map.end() ? it->second : DataType::NIL;
}

} // namespace cass
