/*
 * Checks TextInputStream's line reading. Files written into a scratch folder are opened with
 * OpenAsTextFile and read with ReadLine until EOF. Lines split at LF, CR and CRLF, and a final
 * line end adds no empty line. Bytes come back raw unless an encoding is passed to ReadLine or set
 * on the stream. A read error from the system raises IOException on each ReadLine and never sets
 * EOF.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Encodings.h"
#include "framework/FolderItem.h"
#include "framework/IOException.h"
#include "framework/TextInputStream.h"
#include "support/FileHelpers.h"
#include "support/ScratchFolder.h"

using namespace std::string_literals;

namespace {

// The loop ends only once EOF turns true after the last line.
std::vector<std::string> ReadAllLines(TextInputStream& stream) {
  std::vector<std::string> lines;
  while (!stream.EOF()) lines.push_back(stream.ReadLine());
  return lines;
}

struct LinesCase {
  const char* what;
  std::string content;
  std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.what; }

class TextInputStreamLinesTest : public ::testing::TestWithParam<LinesCase> {
 protected:
  ScratchFolder folder;
};

TEST_P(TextInputStreamLinesTest, SplitsAtEveryKindOfLineEnd) {
  const LinesCase& c = GetParam();
  WriteFileBytes(folder / "file.txt", c.content);
  Ref<TextInputStream> stream = FolderItem(folder / "file.txt").OpenAsTextFile();
  ASSERT_FALSE(stream.IsNil());
  EXPECT_EQ(ReadAllLines(*stream), c.lines) << c.what;
  EXPECT_TRUE(stream->EOF());
  // Once at the end, ReadLine gives an empty string rather than raising.
  EXPECT_EQ(stream->ReadLine(), "") << "reading past the end gives nothing";
}

const std::string kLong(10000, 'x');
// A "\r\n" whose two bytes fall into different reads of the file.
const std::string kUpToChunkEnd(4095, 'y');

// "a\r\r\nb" gives a, "" and b: the CR ends "a", then the CRLF ends an empty line. "\n\r" is two
// line ends, not one, so "a\n\rb" also yields an empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextInputStreamLinesTest,
    ::testing::Values(
        LinesCase{"empty file", "", {}}, LinesCase{"no line end", "a", {"a"}},
        LinesCase{"newline", "a\nb\n", {"a", "b"}}, LinesCase{"last line open", "a\nb", {"a", "b"}},
        LinesCase{"crlf", "a\r\nb\r\n", {"a", "b"}}, LinesCase{"cr", "a\rb\r", {"a", "b"}},
        LinesCase{"mixed", "a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        LinesCase{"empty lines", "\n\n", {"", ""}}, LinesCase{"crlf alone", "\r\n", {""}},
        LinesCase{"cr then crlf", "a\r\r\nb", {"a", "", "b"}},
        LinesCase{"lf then cr", "a\n\rb", {"a", "", "b"}},
        LinesCase{"blanks kept", " a = b \n", {" a = b "}},
        LinesCase{"long line", kLong + "\nz", {kLong, "z"}},
        LinesCase{"crlf across reads", kUpToChunkEnd + "\r\nz", {kUpToChunkEnd, "z"}},
        LinesCase{"NUL inside", "a\0b\n"s, {"a\0b"s}}));

class TextInputStreamTest : public ::testing::Test {
 protected:
  Ref<TextInputStream> Open(const std::string& content) {
    WriteFileBytes(folder / "file.txt", content);
    return FolderItem(folder / "file.txt").OpenAsTextFile();
  }
  ScratchFolder folder;
};

TEST_F(TextInputStreamTest, DecodesWithTheStreamsEncodingOrTheOneGiven) {
  const std::string bytes = "\xFFok\n\xFFok\n\xFFok\n";
  Ref<TextInputStream> stream = Open(bytes);
  ASSERT_FALSE(stream.IsNil());
  // Without an encoding on the call or the stream, the \xFF stays as it is.
  EXPECT_EQ(stream->ReadLine(), "\xFFok") << "without an encoding the bytes come back";
  // An encoding given to ReadLine applies to that call only.
  EXPECT_EQ(stream->ReadLine(Encodings::UTF8()), "\xEF\xBF\xBDok");
  stream->Encoding = Encodings::UTF8();
  // A null argument falls back to the Encoding set on the stream just before.
  EXPECT_EQ(stream->ReadLine(nullptr), "\xEF\xBF\xBDok");
}

TEST_F(TextInputStreamTest, ReadErrorRaisesIOExceptionEveryTime) {
  // Reading a folder fails with EISDIR: a real error from the system.
  const int fd = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The stream wraps the descriptor directly. Opening a folder succeeds, but reading it fails.
  TextInputStream stream(fd);
  EXPECT_FALSE(stream.EOF()) << "the error waits for ReadLine";
  EXPECT_THROW(stream.ReadLine(), IOException);
  // The failure does not count as the end, so the next ReadLine tries again and raises again.
  EXPECT_FALSE(stream.EOF());
  EXPECT_THROW(stream.ReadLine(), IOException);
}

}  // namespace
