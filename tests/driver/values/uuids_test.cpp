/*
 * Tests the text and byte forms of UUIDs, time-based and random generation, and the split of epoch
 * seconds into a day number and a time of day. Text and date cases sit in tables and are checked
 * in both directions. Two generator tests install FrozenClock through set_clock, so that a used-up
 * millisecond or a clock moving back can be staged exactly. The others go through the C functions
 * and free each generator they create.
 */
#include "cass.h"
#include "values/uuids.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string to_text(const CassUuid& uuid) {
  // Must have room for the 36 characters and a terminator, because the return statement builds the
  // string from a C string.
  char text[CASS_UUID_STRING_LENGTH];
  cass_uuid_string(uuid, text);
  return text;
}

struct TextCase {
  const char* label;
  uint64_t time_and_version;
  uint64_t clock_seq_and_node;
  const char* text;
};

const TextCase kTextCases[] = {
    // Bits 32-47 then 48-63 of the time word come after the eight zeros of time_low.
    {"field_order", 0x1234567800000000ULL, 0x8000000000000001ULL,
     "00000000-5678-1234-8000-000000000001"},
    {"all_fields", 0x11E0A1B2C3D4E5F6ULL, 0x8899AABBCCDDEEFFULL,
     "c3d4e5f6-a1b2-11e0-8899-aabbccddeeff"},
    {"zero", 0, 0, "00000000-0000-0000-0000-000000000000"},
    {"all_ones", UINT64_MAX, UINT64_MAX, "ffffffff-ffff-ffff-ffff-ffffffffffff"},
};

TEST(UuidTextTest, PrintsAndParsesBackTheSameWords) {
  for (const TextCase& c : kTextCases) {
    CassUuid uuid = {c.time_and_version, c.clock_seq_and_node};
    EXPECT_EQ(c.text, to_text(uuid)) << c.label;

    // Starts from words that occur in no table row, so a parse that returned CASS_OK without
    // storing anything would fail, even for the all-zero case.
    CassUuid parsed = {1, 1};
    ASSERT_EQ(CASS_OK, cass_uuid_from_string(c.text, &parsed)) << c.label;
    EXPECT_EQ(c.time_and_version, parsed.time_and_version) << c.label;
    EXPECT_EQ(c.clock_seq_and_node, parsed.clock_seq_and_node) << c.label;

    // Upper-case hex digits must give the same words. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    std::string upper(c.text);
    for (char& ch : upper)
      ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    parsed = {1, 1};
    ASSERT_EQ(CASS_OK, cass_uuid_from_string(upper.c_str(), &parsed)) << c.label;
    EXPECT_EQ(c.time_and_version, parsed.time_and_version) << c.label;
    EXPECT_EQ(c.clock_seq_and_node, parsed.clock_seq_and_node) << c.label;
  }
}

struct BadTextCase {
  const char* label;
  const char* text;
};

// Five of these texts are exactly 36 characters long, so a length check alone does not reject
// them: the digits and the position of each dash must be checked too.
const BadTextCase kBadTexts[] = {
    {"35_characters", "c3d4e5f6-a1b2-11e0-8899-aabbccddeef"},
    {"37_characters", "c3d4e5f6-a1b2-11e0-8899-aabbccddeeff0"},
    {"not_hex", "c3d4e5f6-a1b2-11e0-8899-aabbccddeefg"},
    {"space_for_dash", "c3d4e5f6 a1b2-11e0-8899-aabbccddeeff"},
    {"36_hex_digits", "c3d4e5f6a1b211e08899aabbccddeeff0000"},
    {"empty", ""},
    {"dash_splits_a_pair", "c3d4e5f6-a1b2-11e0-8899-aabbccddee-f"},
    // 36 characters used up after 12 of the 16 bytes.
    {"dash_before_every_pair", "-00-00-00-00-00-00-00-00-00-00-00-00"},
};

TEST(UuidTextTest, RefusesMalformedTextAndLeavesTheOutputAlone) {
  for (const BadTextCase& c : kBadTexts) {
    // The 7s are markers: a parser that stored a partly read value before finding the error would
    // change them.
    CassUuid uuid = {7, 7};
    EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_uuid_from_string(c.text, &uuid)) << c.label;
    EXPECT_EQ(7u, uuid.time_and_version) << c.label;
    // The _n form over an exact-size copy without a terminator: nothing past it is read.
    std::vector<char> counted(c.text, c.text + std::strlen(c.text));
    EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS,
              cass_uuid_from_string_n(counted.data(), counted.size(), &uuid))
        << c.label;
    EXPECT_EQ(7u, uuid.time_and_version) << c.label;
  }
  CassUuid uuid;
  EXPECT_EQ(CASS_ERROR_LIB_BAD_PARAMETERS, cass_uuid_from_string(nullptr, &uuid));
  // The _n form reads only the length given.
  EXPECT_EQ(CASS_OK, cass_uuid_from_string_n("c3d4e5f6-a1b2-11e0-8899-aabbccddeeffXYZ", 36, &uuid));
  EXPECT_EQ(0x11E0A1B2C3D4E5F6ULL, uuid.time_and_version);
}

TEST(UuidTest, MinAndMaxFromTimeBracketTheMillisecond) {
  const uint64_t ms = 1700000000123ULL;
  CassUuid min;
  CassUuid max;
  cass_uuid_min_from_time(ms, &min);
  cass_uuid_max_from_time(ms, &max);
  EXPECT_EQ(ms, cass_uuid_timestamp(min));
  EXPECT_EQ(ms, cass_uuid_timestamp(max));
  EXPECT_EQ(1, cass_uuid_version(min));
  // Seen as signed bytes, 0x80 is -128 and 0x7F is 127, the lowest and highest values. With equal
  // time words, these two therefore enclose any other UUID of that time in a signed byte-by-byte
  // comparison.
  EXPECT_EQ(0x8080808080808080ULL, min.clock_seq_and_node);
  EXPECT_EQ(0x7F7F7F7F7F7F7F7FULL, max.clock_seq_and_node);
  EXPECT_EQ(min.time_and_version, max.time_and_version);
}

// A clock under the test's control. The generator calls read with the pointer given to set_clock,
// so the object must outlive the generator's use of it, and changing ms between calls moves the
// time.
struct FrozenClock {
  uint64_t ms;
  int readings_left; // readings that still give ms; later ones give ms + 1
  static uint64_t read(void* data) {
    FrozenClock* clock = static_cast<FrozenClock*>(data);
    if (clock->readings_left > 0) {
      --clock->readings_left;
      return clock->ms;
    }
    return clock->ms + 1;
  }
};

TEST(UuidGenTest, TimeUuidsInOneMillisecondStrictlyIncreaseThenWaitForTheClock) {
  cass::UuidGen gen(0x123456789ABCULL);
  // 10000 UUIDs use up the millisecond; the 10001st reading still sees it, so the generator must
  // read the clock again and move into the next millisecond.
  FrozenClock clock = {1600000000000ULL, 10001};
  gen.set_clock(&FrozenClock::read, &clock);

  CassUuid previous;
  gen.generate_time(&previous);
  EXPECT_EQ(clock.ms, cass_uuid_timestamp(previous));
  // UUID time counts in 100 ns steps, 10000 to a millisecond. The first UUID and rounds 1 to 9999
  // use them all; round 10000 finds none left and must land in ms + 1.
  for (int i = 1; i < 10001; ++i) {
    CassUuid uuid;
    gen.generate_time(&uuid);
    ASSERT_EQ(1, cass_uuid_version(uuid));
    ASSERT_GT(uuid.time_and_version, previous.time_and_version) << i;
    // The generator keeps its clock sequence and node, so only the time word tells its time UUIDs
    // apart.
    ASSERT_EQ(gen.clock_seq_and_node(), uuid.clock_seq_and_node);
    if (i < 10000) {
      ASSERT_EQ(clock.ms, cass_uuid_timestamp(uuid)) << i;
    }
    previous = uuid;
  }
  EXPECT_EQ(clock.ms + 1, cass_uuid_timestamp(previous));
}

TEST(UuidGenTest, ClockGoingBackKeepsTimeUuidsIncreasing) {
  cass::UuidGen gen(1);
  FrozenClock clock = {1600000000000ULL, 0}; // always ms + 1
  gen.set_clock(&FrozenClock::read, &clock);
  CassUuid first;
  gen.generate_time(&first);
  clock.ms -= 5000; // five seconds back
  CassUuid second;
  gen.generate_time(&second);
  // With the clock behind the last UUID, the generator does not follow it back but moves one 100
  // ns step on from the last time word.
  EXPECT_EQ(first.time_and_version + 1, second.time_and_version);
}

TEST(UuidGenTest, ExplicitNodeIsKeptExactly) {
  // Besides an ordinary node, the two extremes of the 48-bit range: neither 0 nor all ones may be
  // taken to mean "no node given".
  const uint64_t nodes[] = {0x0000123456789ABCULL, 0, 0x0000FFFFFFFFFFFFULL};
  for (uint64_t node : nodes) {
    // The upper 16 bits of the argument are not part of the node.
    CassUuidGen* gen = cass_uuid_gen_new_with_node(node | 0xABCD000000000000ULL);
    ASSERT_NE(nullptr, gen);
    CassUuid uuid;
    cass_uuid_gen_time(gen, &uuid);
    EXPECT_EQ(node, uuid.clock_seq_and_node & 0x0000FFFFFFFFFFFFULL) << std::hex << node;
    // The top two bits are binary 10, the standard UUID variant, whatever was in the upper bits of
    // the argument.
    EXPECT_EQ(2u, uuid.clock_seq_and_node >> 62) << std::hex << node;
    cass_uuid_gen_from_time(gen, 1234567, &uuid);
    EXPECT_EQ(node, uuid.clock_seq_and_node & 0x0000FFFFFFFFFFFFULL);
    EXPECT_EQ(1234567u, cass_uuid_timestamp(uuid));
    EXPECT_EQ(1, cass_uuid_version(uuid));
    cass_uuid_gen_free(gen);
  }
}

TEST(UuidGenTest, DerivedNodeHasTheVariantAndMulticastBits) {
  CassUuidGen* gen = cass_uuid_gen_new();
  ASSERT_NE(nullptr, gen);
  CassUuid a;
  CassUuid b;
  cass_uuid_gen_time(gen, &a);
  cass_uuid_gen_time(gen, &b);
  EXPECT_EQ(2u, a.clock_seq_and_node >> 62);
  // The mask is the lowest bit of the node's first byte, the multicast bit. Real network card
  // addresses leave it clear, so a derived node cannot collide with one.
  EXPECT_NE(0u, a.clock_seq_and_node & 0x0000010000000000ULL);
  EXPECT_EQ(a.clock_seq_and_node, b.clock_seq_and_node);
  EXPECT_LT(a.time_and_version, b.time_and_version);
  cass_uuid_gen_free(gen);
}

TEST(UuidGenTest, RandomUuidsCarryVersionFourAndTheVariantAndVaryElsewhere) {
  CassUuidGen* gen = cass_uuid_gen_new_with_node(0);
  // OR collects bits that were set at least once, AND keeps bits that were set every time. Hence
  // one starts at zero and the other at all ones.
  uint64_t time_or = 0, time_and = UINT64_MAX, node_or = 0, node_and = UINT64_MAX;
  for (int i = 0; i < 2000; ++i) {
    CassUuid uuid;
    cass_uuid_gen_random(gen, &uuid);
    ASSERT_EQ(4, cass_uuid_version(uuid));
    ASSERT_EQ(2u, uuid.clock_seq_and_node >> 62);
    time_or |= uuid.time_and_version;
    time_and &= uuid.time_and_version;
    node_or |= uuid.clock_seq_and_node;
    node_and &= uuid.clock_seq_and_node;
  }
  // Outside the fixed bits every bit was seen both set and clear.
  EXPECT_EQ(0x4FFFFFFFFFFFFFFFULL, time_or);
  // Only the version digit 4 survives in the time word. In the second word bit 63 is always set
  // and bit 62 never, which is the variant.
  EXPECT_EQ(0x4000000000000000ULL, time_and);
  EXPECT_EQ(0xBFFFFFFFFFFFFFFFULL, node_or);
  EXPECT_EQ(0x8000000000000000ULL, node_and);
  cass_uuid_gen_free(gen);
}

TEST(UuidBytesTest, ByteFormFollowsTheFieldOrder) {
  CassUuid uuid = {0x11E0A1B2C3D4E5F6ULL, 0x8899AABBCCDDEEFFULL};
  uint8_t bytes[16];
  cass::encode_uuid(uuid, bytes);
  const uint8_t expected[16] = {0xC3, 0xD4, 0xE5, 0xF6, 0xA1, 0xB2, 0x11, 0xE0,
                                0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  EXPECT_EQ(0, std::memcmp(expected, bytes, 16));
  CassUuid back = cass::decode_uuid(bytes);
  EXPECT_EQ(uuid.time_and_version, back.time_and_version);
  EXPECT_EQ(uuid.clock_seq_and_node, back.clock_seq_and_node);
}

// The date is a day number with 1970-01-01 at 2^31, which leaves room for earlier days in an
// unsigned value. The time is in nanoseconds since midnight and is not negative, even before 1970.
struct DateTimeCase {
  const char* label;
  int64_t epoch_secs;
  uint32_t date;
  int64_t time;
};

// Worked example: -14182940 / 86400 is about -164.2, rounded down to day -165. The rest is
// -14182940 + 165 * 86400 = 73060 seconds, or 20:17:40.
const uint32_t kEpochDay = 2147483648u;
const int64_t kNs = 1000000000LL;

// The rows before 1970 fail on a truncating division (which would give the next day and a
// negative time of day).
const DateTimeCase kDateTimeCases[] = {
    {"epoch", 0, kEpochDay, 0},
    {"last_second_of_first_day", 86399, kEpochDay, 86399 * kNs},
    {"second_day", 86400, kEpochDay + 1, 0},
    {"one_second_before_epoch", -1, kEpochDay - 1, 86399 * kNs},
    {"midnight_before_epoch", -86400, kEpochDay - 1, 0},
    {"one_second_before_that", -86401, kEpochDay - 2, 86399 * kNs},
    {"1969_07_20_20_17_40", -14182940, kEpochDay - 165, (20 * 3600 + 17 * 60 + 40) * kNs},
    {"2024_02_29_12_00_00", 1709208000, kEpochDay + 19782, 12 * 3600 * kNs},
};

TEST(DateTimeTest, SplitsEpochSecondsIntoDayAndTimeOfDay) {
  for (const DateTimeCase& c : kDateTimeCases) {
    EXPECT_EQ(c.date, cass_date_from_epoch(c.epoch_secs)) << c.label;
    EXPECT_EQ(c.time, cass_time_from_epoch(c.epoch_secs)) << c.label;
    // The way back must restore the exact second, including those before 1970, where the day
    // offset is negative and the time of day is added to it.
    EXPECT_EQ(c.epoch_secs, cass_date_time_to_epoch(c.date, c.time)) << c.label;
  }
  EXPECT_EQ(86400, cass_date_time_to_epoch(kEpochDay + 1, 0));
}

} // namespace
