/*
 * Checks the binary property record: PropertyRecordBuilder writes entries as a name, a blank and a
 * typed value, and ReadPropertyRecord reads them back. The reader resolves each name through
 * Gauge's registered property table. SetProperties applies a record to an object through its
 * class's table, including one inherited from a base class. A fixture registers Gauge and
 * RoundGauge before each test. The tests check exact bytes, round trips, every truncation point
 * and malformed records, which must raise RuntimeException.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ClassRegistry.h"
#include "framework/PropertyBinding.h"
#include "framework/PropertyRecord.h"
#include "framework/PropertyRecordBuilder.h"
#include "framework/Runtime.h"
#include "framework/RuntimeException.h"
#include "framework/SetProperties.h"

namespace {

class Gauge : public Object {
 public:
  int64_t Reading = 7;
  bool Lit = false;
  uint32_t Shade = 0;
  std::string Caption = "unset";
  std::string ClassName() const override { return "Gauge"; }
};

// A subclass that adds nothing: its records are typed by its base's table.
class RoundGauge : public Gauge {
 public:
  std::string ClassName() const override { return "RoundGauge"; }
};

// Binds each record name to a public field of Gauge. The record's value type must match the
// field's type.
std::vector<PropertyInfo> GaugeProperties() {
  return {FieldProperty("Reading", &Gauge::Reading), FieldProperty("Lit", &Gauge::Lit),
          FieldProperty("Shade", &Gauge::Shade), FieldProperty("Caption", &Gauge::Caption)};
}

class PropertyRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeReset();
    ClassRegistry::Shared().Register({"Gauge", "", {}, nullptr, GaugeProperties()});
    // RoundGauge names Gauge as its base and lists no properties of its own.
    ClassRegistry::Shared().Register({"RoundGauge", "Gauge", {}, nullptr, {}});
  }
  void TearDown() override { RuntimeReset(); }

  // Looks up every name in Gauge's table alone. A name not found there, like "Needle", makes the
  // read raise.
  static std::vector<PropertyRecordEntry> Read(std::string_view record) {
    return ReadPropertyRecord(record, [](const std::string& name) {
      return ClassRegistry::Shared().FindProperty("Gauge", name);
    });
  }
};

// The record's bytes are checked, not only read back, so that a builder and a
// reader that agree on a wrong layout cannot pass.
TEST_F(PropertyRecordTest, EachTypeHasItsOwnWidthAndByteOrder) {
  // Each value follows its name and one blank. An Integer is eight bytes, low byte first: 180 is
  // 0xB4, giving 7 + 1 + 8 = 16 bytes. A Boolean is one byte. A Color is four bytes, low byte
  // first. A String is a four-byte length followed by its bytes.
  EXPECT_EQ(PropertyRecordBuilder().Integer("Reading", 180).Record(),
            std::string("Reading \xb4\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(PropertyRecordBuilder().Integer("Reading", -2).Record(),
            std::string("Reading \xfe\xff\xff\xff\xff\xff\xff\xff", 16));
  EXPECT_EQ(PropertyRecordBuilder().Boolean("Lit", true).Record(), std::string("Lit \x01", 5));
  EXPECT_EQ(PropertyRecordBuilder().Color("Shade", 0x00FFFFFF).Record(),
            std::string("Shade \xff\xff\xff\x00", 10));
  EXPECT_EQ(PropertyRecordBuilder().String("Caption", "Hi").Record(),
            std::string("Caption \x02\0\0\0Hi", 14));
}

TEST_F(PropertyRecordTest, ReadsEntriesBackInTheirOrder) {
  // This value holds a NUL, blanks and what looks like a whole Lit entry. It reads back as one
  // value only if its length prefix, not its content, decides where the entry ends.
  const std::string awkward("a b\0 Lit \x01", 10);  // text that looks like more entries
  std::string record = PropertyRecordBuilder()
                           .String("Caption", awkward)
                           .Integer("Reading", INT64_MIN)
                           .Boolean("Lit", false)
                           .Color("Shade", 0x80402010)
                           .String("Caption", "")
                           .Record();
  std::vector<PropertyRecordEntry> entries = Read(record);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].property->name, "Caption");
  EXPECT_EQ(std::get<std::string>(entries[0].value), awkward);
  EXPECT_EQ(std::get<int64_t>(entries[1].value), INT64_MIN);
  EXPECT_EQ(std::get<bool>(entries[2].value), false);
  EXPECT_EQ(std::get<uint32_t>(entries[3].value), 0x80402010u);
  EXPECT_EQ(std::get<std::string>(entries[4].value), "");
  // An empty record gives no entries rather than raising.
  EXPECT_TRUE(Read("").empty());
}

// Every prefix of a record is either a whole number of entries or raises.
// Each prefix lies in a buffer of exactly its length, so a read past its end
// shows up under AddressSanitizer.
TEST_F(PropertyRecordTest, RecordCutShortAtAnyLengthRaises) {
  PropertyRecordBuilder builder;
  // boundaries[i] is the record's size after i entries. It starts with 0 for the empty prefix, so
  // a prefix of that exact length must read as exactly i entries.
  std::vector<size_t> boundaries{0};
  builder.Integer("Reading", 42);
  boundaries.push_back(builder.Record().size());
  builder.Boolean("Lit", true);
  boundaries.push_back(builder.Record().size());
  builder.Color("Shade", 0xff);
  boundaries.push_back(builder.Record().size());
  builder.String("Caption", "Ostrel");
  const std::string& record = builder.Record();
  for (size_t length = 0; length < record.size(); ++length) {
    // Copying into a vector of exactly this length leaves no bytes after the prefix for the reader
    // to reach by mistake.
    std::vector<char> prefix(record.begin(), record.begin() + length);
    std::string_view view(prefix.data(), prefix.size());
    auto boundary = std::find(boundaries.begin(), boundaries.end(), length);
    if (boundary != boundaries.end()) {
      // The position of the matching boundary in the list is the number of whole entries the
      // prefix holds.
      EXPECT_EQ(Read(view).size(), static_cast<size_t>(boundary - boundaries.begin())) << length;
    } else {
      EXPECT_THROW(Read(view), RuntimeException) << "cut at " << length;
    }
  }
}

TEST_F(PropertyRecordTest, MalformedRecordsRaise) {
  const std::string lit = PropertyRecordBuilder().Boolean("Lit", true).Record();
  // For "Integer in Boolean width", the reader wants eight value bytes after "Reading " but finds
  // only six: the \x01 and the five bytes of lit. The length 0xFFFFFFFF in the String case
  // likewise asks for far more than the six bytes that remain.
  const struct {
    const char* what;
    std::string record;
  } cases[] = {
      {"unknown property", PropertyRecordBuilder().Integer("Needle", 1).Record()},
      {"empty name", std::string(" \x01", 2)},
      {"Boolean neither 0 nor 1", std::string("Lit \x02", 5)},
      // A Boolean written in an Integer's width leaves seven bytes that the
      // next entry's name then begins with.
      {"Boolean in Integer width", std::string("Lit \x01\0\0\0\0\0\0\0", 12) + lit},
      {"Integer in Boolean width", std::string("Reading \x01", 9) + lit},
      {"String longer than the record", std::string("Caption \xff\xff\xff\xffOstrel", 18)},
      {"name without its blank", lit + "Lit"},
  };
  for (const auto& malformed : cases) {
    EXPECT_THROW(Read(malformed.record), RuntimeException) << malformed.what;
  }
}

TEST_F(PropertyRecordTest, SetPropertiesAppliesEveryEntryThroughTheBaseTable) {
  RoundGauge gauge;
  // RoundGauge has no table of its own, so every name must resolve through Gauge's.
  SetProperties(gauge, PropertyRecordBuilder()
                           .Integer("Reading", 3)
                           .Boolean("Lit", true)
                           .Color("Shade", 0x00FFFFFF)
                           .String("Caption", "Ostrel V0.9")
                           .Integer("Reading", 4)
                           .Record());
  EXPECT_EQ(gauge.Reading, 4);  // entries apply in order, the last one wins
  EXPECT_TRUE(gauge.Lit);
  EXPECT_EQ(gauge.Shade, 0x00FFFFFFu);
  EXPECT_EQ(gauge.Caption, "Ostrel V0.9");
}

TEST_F(PropertyRecordTest, SetPropertiesWithAMalformedRecordChangesNothing) {
  Gauge gauge;
  // The valid Reading entry comes first. Reading still being 7 afterwards means the whole record
  // is checked before any entry is applied.
  std::string record = PropertyRecordBuilder().Integer("Reading", 99).Integer("Needle", 1).Record();
  EXPECT_THROW(SetProperties(gauge, record), RuntimeException);
  EXPECT_EQ(gauge.Reading, 7);
  // Plain Object is not among the registered classes, so SetProperties must raise for it.
  Object unregistered;
  EXPECT_THROW(SetProperties(unregistered, PropertyRecordBuilder().Integer("Reading", 1).Record()),
               RuntimeException);
}

}  // namespace
