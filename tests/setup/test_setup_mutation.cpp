// Reading never crashes, hangs or reads outside the file, whatever its bytes: seeded mutations of
// valid .syx, .mid and PRT files. Each copy lies in a buffer of exactly its size, so that the
// sanitizer build catches a read past its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include "ParamChange.h"
#include "SetupSamples.h"
#include "SmfBuild.h"
#include "midi/Messages.h"
#include "record/PrtWriter.h"
#include "record/RecList.h"
#include "setup/Setup.h"
#include "setup/SetupReader.h"
#include "setup/SetupWriter.h"

namespace qm {
namespace {

using namespace build;
using Code = SetupReadError::Code;

// Takes the changes of the extreme setup from the start and stops once list.rest() is 80, so the
// seed holds the first part of them.
ByteVector prtSeed()
{
  RecList list;
  for (const auto& [param, value] : setupParamChanges(samples::extremeSetup(), 0)) {
    if (list.rest() == 80) {
      break;
    }
    list.record(1, test::paraMsg(param, value));
  }
  return encodePrt(list);
}

// Two tracks with channel messages, running status, meta events, a divided SysEx and an escape.
ByteVector formatOneSeed()
{
  // The bytes 0x0A 0x3C 0x00 have no status byte and continue the note-on before them. The divided
  // SysEx is F0 with 3 bytes and F7 with 6, which joined set parameter 16, the level of channel
  // 01, to 64 at tick 10.
  const ByteVector first = cat({
      {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
      {0x00, 0x90, 0x3C, 0x64, 0x0A, 0x3C, 0x00, 0x00, 0xC0, 0x05, 0x00, 0xE0, 0x00, 0x40},
      sysexEvent(0x00, para(0x11, 0x01, 0x05, 0x00)),
      {0x00, 0xF0, 0x03, 0x42, 0x30, 0x36, 0x00, 0xF7, 0x06, 0x41, 0x10, 0x00, 0x40, 0x00, 0xF7},
      sysexEvent(0x1E, para(0x00, 0x00, 0x6C, 0x01)),
      kEndOfTrack,
  });
  // The F7 event with 2 bytes is an escape and continues no SysEx. The last change sets the level
  // of channel 01 to 31 at tick 35, after the 64 of the other track at tick 10, so the seed
  // exercises merging by time.
  const ByteVector second = cat({
      sysexEvent(0x0A, para(0x1C, 0x01, 0x74, 0x7F)),
      {0x00, 0xF7, 0x02, 0xF3, 0x01, 0x00, 0xB0, 0x07, 0x64, 0x05, 0x0A, 0x40},
      sysexEvent(0x14, para(0x10, 0x00, 0x1F, 0x00)),
      kEndOfTrack,
  });
  return cat({header(1, 2), track(first), track(second)});
}

// Makes damaged copies from one random generator that runs on from edit to edit. A copy therefore
// depends on all the draws before it: another seed file, a changed order or one more pick()
// changes those that follow.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  // Works on its own copy, so the seed file stays intact. The 1 to 4 edits build on each other.
  ByteVector mutate(ByteVector bytes)
  {
    const int edits = pick(1, 4);
    for (int i = 0; i < edits; ++i) {
      edit(bytes);
    }
    return bytes;
  }

 private:
  // Bytes with a meaning in these files: status bytes, End of Track, bit 7 just set or not.
  static constexpr std::array<std::uint8_t, 10> kTelling{0x00, 0x01, 0x2F, 0x7F, 0x80,
                                                         0x81, 0xF0, 0xF7, 0xFF, 0x90};

  // Both bounds can be drawn, and low must not be above high.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  // The result may equal the size. That place is valid for inserting and for an empty range but
  // holds no byte, so the edits that touch a byte check rest first.
  std::size_t place(const ByteVector& bytes)
  {
    return static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size())));
  }

  // Half of the draws come from kTelling, since evenly drawn bytes would seldom hit the values
  // that steer a reader.
  std::uint8_t anyByte()
  {
    return pick(0, 1) == 0 ? static_cast<std::uint8_t>(pick(0, 255))
                           : kTelling[static_cast<std::size_t>(pick(0, kTelling.size() - 1))];
  }

  void edit(ByteVector& bytes)
  {
    // Makes a new iterator for each use, because inserting or erasing makes older ones invalid.
    const auto at = [&](std::size_t pos) {
      return bytes.begin() + static_cast<std::ptrdiff_t>(pos);
    };
    const std::size_t pos = place(bytes);
    const std::size_t rest = bytes.size() - pos;
    switch (pick(0, 6)) {
      case 0:  // one byte replaced
        if (rest > 0) {
          bytes[pos] = anyByte();
        }
        break;
      case 1:  // one bit flipped
        if (rest > 0) {
          bytes[pos] ^= static_cast<std::uint8_t>(1 << pick(0, 7));
        }
        break;
      case 2:  // bytes removed
        // Limited to what is left: at place 8 of 10 bytes at most 2 go, and at the end none.
        bytes.erase(at(pos), at(pos + std::min<std::size_t>(rest, pick(1, 16))));
        break;
      case 3: {  // bytes inserted
        ByteVector inserted(static_cast<std::size_t>(pick(1, 16)));
        std::generate(inserted.begin(), inserted.end(), [&] { return anyByte(); });
        bytes.insert(at(pos), inserted.begin(), inserted.end());
        break;
      }
      case 4:  // cut short
        // pos is at most the size, so this cannot lengthen the file. At 0 it leaves an empty one.
        bytes.resize(pos);
        break;
      case 5: {  // a piece repeated somewhere else
        // Copied out first, because a vector may not insert a range of its own elements.
        const ByteVector piece(at(pos), at(pos + std::min<std::size_t>(rest, pick(1, 64))));
        bytes.insert(at(place(bytes)), piece.begin(), piece.end());
        break;
      }
      default:  // four bytes as a length, large or small
        if (rest >= 4) {
          // Small lengths are close to real ones and may end inside the data; those over the full
          // 32 bits mostly point far past the end. Written high byte first, as in MIDI file
          // chunks.
          const std::uint32_t length = pick(0, 1) == 0 ? static_cast<std::uint32_t>(pick(0, 64))
                                                       : static_cast<std::uint32_t>(rng_());
          for (int i = 0; i < 4; ++i) {
            bytes[pos + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(length >> (24 - 8 * i));
          }
        }
        break;
    }
  }

  std::mt19937 rng_;
};

// What holds for every answer, whatever the file held.
void checkAnswer(const std::variant<SetupFileContent, SetupReadError>& result, Bytes file)
{
  if (const auto* content = std::get_if<SetupFileContent>(&result)) {
    // Goes past the highest parameter, 176; numbers without a range are passed over.
    for (int param = 0; param < 256; ++param) {
      if (const auto range = setupParamRange(param)) {
        const int value = setupParam(content->setup, param);
        ASSERT_GE(value, range->min) << setupParamName(param);
        ASSERT_LE(value, range->max) << setupParamName(param);
      }
    }
    // Not an equality, because a message such as the mode change is neither applied nor skipped.
    ASSERT_LE(content->applied + content->skipped, content->messages);
    ASSERT_LE(content->distinctParams, std::min(content->applied, kSetupMessages - 1));
    // The first byte alone must decide the format. Reading it relies on an empty file having been
    // refused, since it has no first byte.
    const SetupFormat format = file[0] == 0xF0  ? SetupFormat::Syx
                               : file[0] == 'M' ? SetupFormat::Mid
                                                : SetupFormat::Prt;
    ASSERT_EQ(content->format, format);
    return;
  }
  const auto& error = std::get<SetupReadError>(result);
  // The offset may equal the size, for a fault found at the end of the file.
  ASSERT_LE(error.offset, file.size());
  if (error.code == Code::ValueOutOfRange) {
    const auto range = setupParamRange(error.param);
    ASSERT_TRUE(range.has_value());
    ASSERT_EQ(error.range.min, range->min);
    ASSERT_EQ(error.range.max, range->max);
    // The reported value must really be outside the reported range, and messages are counted from
    // 1.
    ASSERT_TRUE(error.value < range->min || error.value > range->max);
    ASSERT_GE(error.message, 1);
  }
  if (error.code == Code::SysExWithoutEnd) {
    ASSERT_GE(error.message, 1);
  }
}

TEST(SetupReaderMutation, MutatedFilesAreReadOrRefusedSafely)
{
  struct Seed {
    const char* name;
    ByteVector file;
  };
  const Seed seeds[] = {
      {".syx", encodeSetupSyx(samples::extremeSetup(), samples::kExtremeCurPart)},
      {".mid", encodeSetupSmf(samples::extremeSetup(), samples::kExtremeCurPart)},
      {".mid of two tracks", formatOneSeed()},
      {"PRT", prtSeed()},
  };
  constexpr int kCopiesPerSeed = 5000;
  // A fixed seed, so a failing copy can be produced again by running the test from its start.
  Mutator mutator(0x5E7u);
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    int read = 0;
    int refused = 0;
    for (int i = 0; i < kCopiesPerSeed; ++i) {
      const ByteVector mutated = mutator.mutate(seed.file);
      const auto exact = std::make_unique<std::uint8_t[]>(mutated.size());
      std::copy(mutated.begin(), mutated.end(), exact.get());
      // A view into the buffer, which has to live until the answer has been checked.
      const Bytes file(exact.get(), mutated.size());
      const auto result = readSetup(file);
      // A failed assertion leaves just checkAnswer, so this wrapper is needed to end the test as
      // well and to name the copy.
      ASSERT_NO_FATAL_FAILURE(checkAnswer(result, file)) << "copy " << i;
      (std::holds_alternative<SetupFileContent>(result) ? read : refused) += 1;
    }
    // The mutations reach both outcomes, so both were put to the test.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
}  // namespace qm
