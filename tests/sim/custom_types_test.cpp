// Custom-typed columns (the extended server's geometry classes): their class names in prepared
// and result metadata, and their values stored and returned byte for byte.
#include <gtest/gtest.h>

#include "cluster.hpp"
#include "raw_client.hpp"
#include "rows.hpp"
#include "sim_test_util.hpp"

using namespace qorsim;
using namespace qorsim_test;

namespace {

// Creates a table whose three columns use these class names, then checks over a raw protocol
// connection that the bind metadata and the result metadata both name the classes, and that the
// stored values come back unchanged. The array order matches the column order in the table, the
// insert and the select, so each metadata check can walk the array with one moving offset.
const char* const kClasses[] = {"org.apache.cassandra.db.marshal.PointType",
                                "org.apache.cassandra.db.marshal.LineStringType",
                                "org.apache.cassandra.db.marshal.PolygonType"};

// A custom type option as the metadata carries it: id 0x0000 and the class name.
Bytes custom_option(const std::string& class_name) {
  Bytes b;
  Writer w(&b);
  w.u16(0);
  w.string(class_name);
  return b;
}

TEST(CustomTypes, GeometryColumnsKeepTheirClassAndBytes) {
  ClusterConfig config;
  Cluster cluster(config);
  std::string error;
  ASSERT_TRUE(cluster.start(&error)) << error;
  cluster.execute("CREATE KEYSPACE g WITH replication = {'class': 'SimpleStrategy', "
                  "'replication_factor': '1'}");
  Result created =
      cluster.execute(std::string("CREATE TABLE g.s (k int PRIMARY KEY, p '") + kClasses[0] +
                      "', l '" + kClasses[1] + "', y '" + kClasses[2] + "')");
  EXPECT_EQ(created.kind, Result::kSchemaChange);

  RawClient c(4);
  ASSERT_TRUE(c.connect(cluster.address(1), cluster.port()));
  ASSERT_TRUE(c.startup());
  Bytes prepare;
  Writer(&prepare).long_string("INSERT INTO g.s (k, p, l, y) VALUES (?, ?, ?, ?)");
  Frame prepared = c.call(kOpPrepare, prepare);
  ASSERT_EQ(prepared.header.opcode, kOpResult) << error_message(prepared);
  size_t at = 0;
  for (const char* cls : kClasses) {
    // Each search starts just past the start of the previous match, so a class listed out of
    // column order is not found.
    size_t found = prepared.body.find(custom_option(cls), at);
    ASSERT_NE(found, Bytes::npos) << cls << " in the bind metadata, in column order";
    at = found + 1;
  }
  // A prepared result starts with its kind as an int, which has to be consumed before the
  // statement id can be read.
  Reader pr(prepared.body);
  pr.i32();
  Bytes id = pr.short_bytes();

  const Bytes point = unhex("0101000000000000000000f03f0000000000000040");
  const Bytes line = unhex("010200000000000000");
  const Bytes polygon = unhex("010300000001000000 00000000");
  Bytes exec;
  Writer w(&exec);
  w.short_bytes(id);
  // After the id, protocol 4 expects the consistency, a flag byte whose bit 0x01 announces values,
  // and the value count. The values then follow in marker order: k, p, l, y.
  w.u16(1);
  w.byte(0x01);
  w.u16(4);
  w.bytes(be32(1));
  w.bytes(point);
  w.bytes(line);
  w.bytes(polygon);
  Frame done = c.call(kOpExecute, exec);
  ASSERT_EQ(done.header.opcode, kOpResult) << error_message(done);

  Frame selected = c.call(kOpQuery, query_body("SELECT p, l, y FROM g.s WHERE k = 1", 4));
  at = 0;
  for (const char* cls : kClasses) {
    size_t found = selected.body.find(custom_option(cls), at);
    ASSERT_NE(found, Bytes::npos) << cls << " in the result metadata, in column order";
    at = found + 1;
  }
  Rows rows = decode_rows(selected);
  ASSERT_EQ(rows.rows.size(), 1u);
  ASSERT_EQ(rows.rows[0].size(), 3u);
  // A null cell becomes the text "null", whose hex differs from the expected bytes, so it fails
  // the comparison instead of dereferencing an empty optional.
  EXPECT_EQ(hex(rows.rows[0][0].value_or("null")), hex(point));
  EXPECT_EQ(hex(rows.rows[0][1].value_or("null")), hex(line));
  EXPECT_EQ(hex(rows.rows[0][2].value_or("null")), hex(polygon));
  c.close();
  cluster.shutdown();
}

} // namespace
