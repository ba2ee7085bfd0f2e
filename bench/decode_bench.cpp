// Decoding one ROWS page of 5000 rows x 10 columns and reading every value through the C
// interface, as an application walking a result does: a page with collections, and the
// scalar page of bench/run.sh's W3. Built with -DQOR_BUILD_BENCHMARKS=ON:
//
//   build/<dir>/bench/decode_bench [--benchmark_repetitions=5]
#include "cass.h"
#include "protocol/responses/result_response.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shared by the row count in the header, the loops that write the rows and the items figure, so
// the declared and the written number of rows cannot drift apart.
const int kRows = 5000;

// Column type ids of the protocol.
enum : uint16_t {
  BIGINT = 0x0002,
  BLOB = 0x0003,
  BOOLEAN = 0x0004,
  DOUBLE = 0x0007,
  INT = 0x0009,
  TIMESTAMP = 0x000B,
  UUID = 0x000C,
  VARCHAR = 0x000D,
  LIST = 0x0020,
  MAP = 0x0021
};

// Builds a message body by appending to one string, multi-byte numbers with the high byte first.
// Nothing is patched afterwards, so every count and size has to be known and written before the
// content it describes.
class BodyWriter {
public:
  void u16(uint16_t v) {
    out_.push_back(static_cast<char>(v >> 8));
    out_.push_back(static_cast<char>(v));
  }
  // The unsigned copy makes the shifts independent of the sign: 258 (0x00000102) is appended as
  // the bytes 00 00 01 02.
  void i32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8)
      out_.push_back(static_cast<char>(u >> shift));
  }
  // Two 32-bit halves, the upper one first, which gives the same bytes as one big-endian 64-bit
  // number.
  void i64(int64_t v) {
    i32(static_cast<int32_t>(static_cast<uint64_t>(v) >> 32));
    i32(static_cast<int32_t>(v));
  }
  // Used for names in the header. The length prefix has 16 bits, so a name must not exceed 65535
  // bytes; cell values go through bytes(), whose prefix has 32.
  void string(const std::string& s) {
    u16(static_cast<uint16_t>(s.size()));
    out_ += s;
  }
  void bytes(const std::string& s) {
    i32(static_cast<int32_t>(s.size()));
    out_ += s;
  }
  // A value of `size` bytes whose content the caller writes next.
  void value_size(int32_t size) { i32(size); }
  const std::string& body() const { return out_; }

private:
  std::string out_;
};

// The start of a rows body with a global table spec: the kind, the flags, the columns (each a
// name and its type ids, a collection's sub-types after it) and the row count.
void rows_header(BodyWriter& w, const char* keyspace,
                 std::initializer_list<std::pair<const char*, std::vector<uint16_t>>> columns) {
  w.i32(2);      // kind: rows
  w.i32(0x0001); // global table spec
  w.i32(static_cast<int32_t>(columns.size()));
  // With the global table spec, keyspace and table are written once here and the columns below
  // carry only a name and a type.
  w.string(keyspace);
  w.string("wide");
  for (const auto& column : columns) {
    w.string(column.first);
    for (uint16_t id : column.second)
      w.u16(id);
  }
  w.i32(kRows);
}

// The order of the cells must follow the column list, and read_row fetches them by the same
// positions, so a change to one needs the other two changed as well.
std::string make_page() {
  BodyWriter w;
  rows_header(w, "bench",
              {{"id", {INT}}, {"big", {BIGINT}}, {"name", {VARCHAR}}, {"score", {DOUBLE}},
               {"flag", {BOOLEAN}}, {"uid", {UUID}}, {"at", {TIMESTAMP}}, {"raw", {BLOB}},
               {"tags", {LIST, INT}}, {"attrs", {MAP, VARCHAR, INT}}});
  for (int r = 0; r < kRows; ++r) {
    w.value_size(4);
    w.i32(r);
    w.value_size(8);
    // Widened before multiplying, because the last row gives 4999 * 1000003 = 4999014997, which
    // does not fit in 32 bits.
    w.i64(int64_t(r) * 1000003);
    w.bytes("name-" + std::to_string(r));
    w.value_size(8);
    // The bit pattern of the double 1.0 with r added to its lowest mantissa bits: each row gets a
    // different value barely above 1, which the reader's cast to an integer turns into 1.
    w.i64(0x3FF0000000000000LL + r);
    w.bytes(std::string(1, static_cast<char>(r & 1)));
    w.bytes(std::string(16, static_cast<char>(r)));
    w.value_size(8);
    w.i64(1700000000000LL + r);
    w.bytes(std::string(24, 'x'));
    // list<int> of 3 items
    w.value_size(4 + 3 * 8);
    // The cell size of 28 declared above covers this count (4 bytes) and three items of a 4-byte
    // size and a 4-byte int.
    w.i32(3);
    for (int i = 0; i < 3; ++i) {
      w.value_size(4);
      w.i32(r + i);
    }
    // map<text, int> of 2 pairs
    w.value_size(4 + 2 * (4 + 2 + 4 + 4));
    // Here the declared size is 32: 4 for the count, then 14 for each pair. The 2 in that sum is
    // the key length, so keys of another length need a new size.
    w.i32(2);
    for (int i = 0; i < 2; ++i) {
      w.bytes(i == 0 ? "k0" : "k1");
      w.value_size(4);
      w.i32(i);
    }
  }
  return w.body();
}

// The page of bench/c_bench.c's W3: the columns of qor_bench.wide, scalars only.
std::string make_wide_page() {
  BodyWriter w;
  rows_header(w, "qor_bench",
              {{"p", {INT}}, {"c", {INT}}, {"t", {VARCHAR}}, {"b", {BIGINT}}, {"d", {DOUBLE}},
               {"f", {BOOLEAN}}, {"ts", {TIMESTAMP}}, {"u", {UUID}}, {"t2", {VARCHAR}},
               {"i", {INT}}});
  for (int r = 0; r < kRows; ++r) {
    w.value_size(4);
    w.i32(0);
    w.value_size(4);
    w.i32(r);
    w.bytes("row " + std::to_string(r));
    w.value_size(8);
    w.i64(int64_t(r) * 1000003);
    w.value_size(8);
    w.i64(0x3FF0000000000000LL + r);
    w.bytes(std::string(1, static_cast<char>(r & 1)));
    w.value_size(8);
    w.i64((1700000000LL + r) * 1000);
    w.bytes(std::string(16, static_cast<char>(r)));
    w.bytes("xxxxxxxxxxxxxxxx");
    w.value_size(4);
    w.i32(r * 3);
  }
  return w.body();
}

// Adds up ints and text lengths so that each item is really read; the list of row 10 gives 10 + 11
// + 12 = 33. The map iterator is tried only when the first call returns null.
int64_t read_collection(const CassValue* value) {
  int64_t sum = 0;
  CassIterator* items = cass_iterator_from_collection(value);
  if (items == nullptr) items = cass_iterator_from_map(value);
  while (cass_iterator_next(items)) {
    const CassValue* item = cass_iterator_get_value(items);
    cass_int32_t n = 0;
    const char* text;
    size_t length;
    // The item's type is found by trying: a failed int read leads to the text read, and an item
    // that is neither adds nothing.
    if (cass_value_get_int32(item, &n) == CASS_OK)
      sum += n;
    else if (cass_value_get_string(item, &text, &length) == CASS_OK)
      sum += length;
  }
  cass_iterator_free(items);
  return sum;
}

int64_t read_row(const CassRow* row) {
  int64_t sum = 0;
  cass_int32_t i32 = 0;
  cass_int64_t i64 = 0;
  cass_double_t d = 0;
  cass_bool_t b = cass_false;
  CassUuid uuid;
  const char* text;
  size_t length = 0;
  const cass_byte_t* bytes;
  cass_value_get_int32(cass_row_get_column(row, 0), &i32);
  cass_value_get_int64(cass_row_get_column(row, 1), &i64);
  cass_value_get_string(cass_row_get_column(row, 2), &text, &length);
  // Added before the reads below, which reuse i64 and length for other columns.
  sum += i32 + i64 + static_cast<int64_t>(length);
  cass_value_get_double(cass_row_get_column(row, 3), &d);
  cass_value_get_bool(cass_row_get_column(row, 4), &b);
  cass_value_get_uuid(cass_row_get_column(row, 5), &uuid);
  cass_value_get_int64(cass_row_get_column(row, 6), &i64);
  cass_value_get_bytes(cass_row_get_column(row, 7), &bytes, &length);
  sum += static_cast<int64_t>(d) + b + static_cast<int64_t>(uuid.clock_seq_and_node & 1) + i64 +
         static_cast<int64_t>(length);
  sum += read_collection(cass_row_get_column(row, 8));
  sum += read_collection(cass_row_get_column(row, 9));
  return sum;
}

// Column positions are those of make_wide_page. The return codes are not checked; the sum only
// serves to make use of the values.
int64_t read_wide_row(const CassRow* row) {
  cass_int32_t p = 0, c = 0, i = 0;
  cass_int64_t b = 0, ts = 0;
  cass_double_t d = 0;
  cass_bool_t f = cass_false;
  const char *t, *t2;
  size_t tn = 0, t2n = 0;
  CassUuid u;
  cass_value_get_int32(cass_row_get_column(row, 0), &p);
  cass_value_get_int32(cass_row_get_column(row, 1), &c);
  cass_value_get_string(cass_row_get_column(row, 2), &t, &tn);
  cass_value_get_int64(cass_row_get_column(row, 3), &b);
  cass_value_get_double(cass_row_get_column(row, 4), &d);
  cass_value_get_bool(cass_row_get_column(row, 5), &f);
  cass_value_get_int64(cass_row_get_column(row, 6), &ts);
  cass_value_get_uuid(cass_row_get_column(row, 7), &u);
  cass_value_get_string(cass_row_get_column(row, 8), &t2, &t2n);
  cass_value_get_int32(cass_row_get_column(row, 9), &i);
  return static_cast<int64_t>(d) + p + c + i + b + ts + static_cast<int64_t>(tn + t2n) + f +
         static_cast<int64_t>(u.time_and_version);
}

// The page builder and its row reader are template arguments and must be paired by layout, as the
// two registrations below do.
template <std::string (*Make)(), int64_t (*Read)(const CassRow*)>
void BM_DecodePage(benchmark::State& state) {
  // Built once, outside the timed loop, so that the figures cover decoding and reading but not the
  // writing of the page.
  const std::string page = Make();
  for (auto _ : state) {
    cass::ResultResponse* result = new cass::ResultResponse();
    // This reference is given up by cass_result_free at the end of the pass, or by dec_ref when
    // decoding fails.
    result->inc_ref();
    if (!result->decode(4, page.data(), page.size())) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError("the page did not decode");
      result->dec_ref();
      break;
    }
    // Treats the decoded object as the C interface's opaque handle, so the rows are walked through
    // the exported functions without a session or a future.
    const CassResult* handle = reinterpret_cast<const CassResult*>(result);
    CassIterator* rows = cass_iterator_from_result(handle);
    int64_t sum = 0;
    while (cass_iterator_next(rows))
      sum += Read(cass_iterator_get_row(rows));
    cass_iterator_free(rows);
    // Keeps the compiler from dropping the reads as unused work.
    benchmark::DoNotOptimize(sum);
    cass_result_free(handle);
  }
  // Counts rows, so the reported rate is rows per second while the time is per page.
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Collections among scalars.
BENCHMARK_TEMPLATE(BM_DecodePage, make_page, read_row)
    ->Name("BM_DecodeMixedPage")
    ->Unit(benchmark::kMillisecond);
// W3's page.
BENCHMARK_TEMPLATE(BM_DecodePage, make_wide_page, read_wide_row)
    ->Name("BM_DecodeWidePage")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
