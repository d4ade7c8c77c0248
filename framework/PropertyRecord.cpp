/*
 * Parses a design-time property record with a cursor that checks every read against the bytes
 * left, so a short record raises instead of reading past its end. ReadPropertyRecord reads entries
 * until the cursor reaches the end; ReadEntry takes a name up to its blank, asks the lookup for
 * the property and reads a value of that type's width.
 */
#include "framework/PropertyRecord.h"

#include "framework/RuntimeException.h"

namespace {

// Walks the record and refuses every read that would leave it.
class RecordCursor {
 public:
  explicit RecordCursor(std::string_view record) : record_(record) {}

  bool AtEnd() const { return position_ == record_.size(); }

  std::string Name() {
    size_t blank = record_.find(' ', position_);
    // Stray bytes with no blank after them, following the last whole entry, fail here.
    if (blank == std::string_view::npos) Fail("ends inside a property name");
    std::string name(record_.substr(position_, blank - position_));
    position_ = blank + 1;
    return name;
  }

  std::string_view Take(size_t count, const std::string& name) {
    // The count is compared with the bytes left rather than adding it to the position, so a huge
    // String length cannot overflow the sum.
    if (count > record_.size() - position_) Fail("ends inside the value of " + name);
    std::string_view bytes = record_.substr(position_, count);
    position_ += count;
    return bytes;
  }

  uint64_t LittleEndian(size_t width, const std::string& name) {
    std::string_view bytes = Take(width, name);
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) {
      // Byte i lands at bits 8i and up: bytes 01 02 give 0x0201, which is 513.
      value |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
  }

  [[noreturn]] static void Fail(const std::string& what) {
    throw RuntimeException("The design-time property record " + what);
  }

 private:
  std::string_view record_;
  size_t position_ = 0;
};

PropertyRecordEntry ReadEntry(RecordCursor& cursor, const PropertyLookup& lookup) {
  std::string name = cursor.Name();
  const PropertyInfo* property = lookup(name);
  if (property == nullptr) RecordCursor::Fail("names the unknown property \"" + name + "\"");
  PropertyRecordEntry entry{property, {}};
  switch (property->type) {
    case PropertyType::Integer:
      // The 64 bits are taken as two's complement: eight ff bytes give -1.
      entry.value = static_cast<int64_t>(cursor.LittleEndian(8, name));
      break;
    case PropertyType::Boolean: {
      uint64_t flag = cursor.LittleEndian(1, name);
      if (flag > 1) RecordCursor::Fail("gives " + name + " a Boolean that is neither 0 nor 1");
      entry.value = flag == 1;
      break;
    }
    case PropertyType::Color:
      entry.value = static_cast<uint32_t>(cursor.LittleEndian(4, name));
      break;
    case PropertyType::String: {
      // Four bytes allow a length up to 4294967295; Take refuses any length the record is too
      // short to hold.
      size_t length = static_cast<size_t>(cursor.LittleEndian(4, name));
      entry.value = std::string(cursor.Take(length, name));
      break;
    }
  }
  return entry;
}

}  // namespace

std::vector<PropertyRecordEntry> ReadPropertyRecord(std::string_view record,
                                                    const PropertyLookup& lookup) {
  std::vector<PropertyRecordEntry> entries;
  RecordCursor cursor(record);
  while (!cursor.AtEnd()) entries.push_back(ReadEntry(cursor, lookup));
  return entries;
}
