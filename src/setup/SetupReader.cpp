#include "setup/SetupReader.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <new>
#include <optional>
#include <vector>

#include "record/SmfChunks.h"

namespace qm {

namespace {

using Code = SetupReadError::Code;
using Result = std::variant<SetupFileContent, SetupReadError>;

// The first and last byte of every SysEx message.
constexpr std::uint8_t kSox = 0xF0;
constexpr std::uint8_t kEox = 0xF7;

// F0 42 3n 36 41 pl ph vl vh F7, the parameter change as ParaOut sends it.
constexpr std::size_t kParaMsgSize = kParaMsgStart.size();

SetupReadError fault(Code code, std::size_t offset)
{
  return SetupReadError{code, offset};
}

bool sameAfterF0(Bytes afterF0, Bytes message)
{
  return std::ranges::equal(afterF0, message.subspan(1));
}

// The bytes after F0 of one of the instrument's own messages, on whatever global channel it
// was made: a file made for a module on another channel opens as on its own.
bool sameOnAnyChannel(Bytes afterF0, Bytes message)
{
  constexpr std::size_t channel = kGlobalChannelByte - 1;
  return afterF0.size() == message.size() - 1 && globalChannelOf(afterF0[channel]) &&
         std::ranges::equal(afterF0.first(channel), message.subspan(1, channel)) &&
         std::ranges::equal(afterF0.subspan(channel + 1), message.subspan(channel + 2));
}

// Applies the file's messages to the base one by one and keeps the first value out of range;
// later messages are only counted.
class Applier {
 public:
  Applier(const Setup& base, SetupFormat format) : content_{base, format} {}

  // One complete message: the bytes after its F0, F7 included.
  void take(Bytes afterF0, std::size_t offset)
  {
    ++content_.messages;
    if (error_) {
      return;
    }
    if (sameAfterF0(afterF0, GmOnMsg) || sameOnAnyChannel(afterF0, ModeChangeMsg)) {
      return;
    }
    if (afterF0.size() != kParaMsgSize - 1 ||
        !sameOnAnyChannel(afterF0.first(kParamLow - 1), Bytes(kParaMsgStart).first(kParamLow)) ||
        afterF0.back() != kEox ||
        std::ranges::any_of(afterF0.first(afterF0.size() - 1),
                            [](std::uint8_t b) { return b >= 0x80; })) {
      ++content_.skipped;
      return;
    }
    const auto byte = [&](std::size_t index) { return afterF0[index - 1]; };
    const int param = byte(kParamLow) | byte(kParamHigh) << 7;
    const std::optional<ParamRange> range = setupParamRange(param);
    if (!range) {
      ++content_.skipped;
      return;
    }
    const int value = setupValueOf(param, byte(kValueLow) | byte(kValueHigh) << 7);
    if (value < range->min || value > range->max) {
      error_ =
          SetupReadError{Code::ValueOutOfRange, offset, content_.messages, param, value, *range};
      return;
    }
    setSetupParam(content_.setup, param, value);
    ++content_.applied;
    seen_.set(static_cast<std::size_t>(param));
  }

  // A piece of a message: an F7 escape event or a SysEx divided into packets.
  void takePiece()
  {
    ++content_.messages;
    ++content_.skipped;
  }

  int messages() const { return content_.messages; }

  Result result()
  {
    if (error_) {
      return *error_;
    }
    content_.distinctParams = static_cast<int>(seen_.count());
    return content_;
  }

 private:
  SetupFileContent content_;
  std::optional<SetupReadError> error_;
  // Parameter numbers applied; every edited one is below 256.
  std::bitset<256> seen_;
};

// ---- .syx

Result readSyx(Bytes file, const Setup& base)
{
  Applier applier(base, SetupFormat::Syx);
  std::size_t pos = 0;
  while (pos < file.size()) {
    if (file[pos] != kSox) {
      return fault(Code::SysExStrayData, pos);
    }
    std::size_t end = pos + 1;
    while (end < file.size() && file[end] < 0x80) {
      ++end;
    }
    if (end == file.size() || file[end] != kEox) {
      SetupReadError error = fault(Code::SysExWithoutEnd, pos);
      error.message = applier.messages() + 1;
      return error;
    }
    applier.take(file.subspan(pos + 1, end - pos), pos);
    pos = end + 1;
  }
  return applier.result();
}

// ---- Standard MIDI File

std::uint32_t bigEndian(Bytes file, std::size_t pos, std::size_t size)
{
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < size; ++i) {
    v = v << 8 | file[pos + i];
  }
  return v;
}

// A SysEx event of a track, to be put in time order with those of the other tracks.
struct SysExEvent {
  std::uint64_t tick;
  std::uint32_t offset;  // of the bytes after F0
  std::uint32_t size;
  bool piece;
};

class TrackReader {
 public:
  TrackReader(Bytes file, std::size_t begin, std::size_t end, std::vector<SysExEvent>& events)
      : file_(file), pos_(begin), end_(end), events_(events)
  {
  }

  // Steps through the events up to End of Track and collects the SysEx events.
  std::optional<SetupReadError> read()
  {
    std::uint64_t tick = 0;
    // Meta and SysEx events leave running status alone: a data byte after them can only
    // continue the last channel message, and some writers rely on that.
    std::uint8_t running = 0;
    bool inPackets = false;
    for (;;) {
      const std::size_t eventStart = pos_;
      std::uint32_t delta = 0;
      if (auto error = varLen(delta)) {
        return error;
      }
      tick += delta;
      if (pos_ == end_) {
        return fault(Code::SmfDamaged, pos_);
      }
      std::uint8_t status = file_[pos_];
      if (status < 0x80) {
        if (running == 0) {
          return fault(Code::SmfDamaged, pos_);
        }
        status = running;
      } else {
        ++pos_;
      }

      if (status < kSmfSysEx) {
        running = status;
        const std::size_t kind = status & 0xF0;
        const std::size_t size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
        if (end_ - pos_ < size) {
          return fault(Code::SmfDamaged, eventStart);
        }
        for (std::size_t i = 0; i < size; ++i, ++pos_) {
          if (file_[pos_] >= 0x80) {
            return fault(Code::SmfDamaged, pos_);
          }
        }
      } else if (status == kSmfSysEx || status == kSmfEscape) {
        std::uint32_t size = 0;
        if (auto error = varLen(size)) {
          return error;
        }
        if (end_ - pos_ < size) {
          return fault(Code::SmfDamaged, eventStart);
        }
        const bool ends = size > 0 && file_[pos_ + size - 1] == kEox;
        const SysExEvent event{tick, static_cast<std::uint32_t>(pos_), size, !ends};
        pos_ += size;
        if (status == kSmfSysEx) {
          events_.push_back(event);
          inPackets = !ends;
        } else if (inPackets) {
          // A further packet of the divided message, already counted.
          inPackets = !ends;
        } else {
          events_.push_back(SysExEvent{event.tick, event.offset, event.size, true});
        }
      } else if (status == kSmfMeta) {
        if (pos_ == end_) {
          return fault(Code::SmfDamaged, eventStart);
        }
        const std::uint8_t type = file_[pos_++];
        std::uint32_t size = 0;
        if (auto error = varLen(size)) {
          return error;
        }
        if (end_ - pos_ < size) {
          return fault(Code::SmfDamaged, eventStart);
        }
        pos_ += size;
        if (type == kSmfMetaEndOfTrack) {
          return std::nullopt;
        }
      } else {
        return fault(Code::SmfDamaged, eventStart);
      }
    }
  }

 private:
  std::optional<SetupReadError> varLen(std::uint32_t& value)
  {
    const std::size_t start = pos_;
    value = 0;
    for (std::size_t i = 0; i < kSmfMaxVarLenBytes; ++i) {
      if (pos_ == end_) {
        return fault(Code::SmfDamaged, start);
      }
      const std::uint8_t b = file_[pos_++];
      value = value << 7 | (b & 0x7F);
      if (b < 0x80) {
        return std::nullopt;
      }
    }
    return fault(Code::SmfVarLenTooLong, start);
  }

  Bytes file_;
  std::size_t pos_;
  std::size_t end_;
  std::vector<SysExEvent>& events_;
};

Result readSmf(Bytes file, const Setup& base)
{
  const auto chunkPastEnd = [&](std::size_t pos) {
    return file.size() - pos < kSmfChunkPrefix ||
           bigEndian(file, pos + 4, 4) > file.size() - pos - kSmfChunkPrefix;
  };
  if (chunkPastEnd(0)) {
    return fault(Code::SmfChunkPastEnd, 0);
  }
  const std::uint32_t headerLength = bigEndian(file, 4, 4);
  if (headerLength < kSmfHeaderLength) {
    return fault(Code::SmfDamaged, 4);
  }
  const std::uint32_t format = bigEndian(file, 8, 2);
  const std::uint32_t tracks = bigEndian(file, 10, 2);
  if (format > kSmfFormat1) {
    SetupReadError error = fault(Code::SmfFormatUnsupported, 8);
    error.value = static_cast<int>(format);
    return error;
  }
  if (format == kSmfFormat0 && tracks != 1) {
    return fault(Code::SmfDamaged, 10);
  }

  // Chunks of other names are stepped over; whatever follows the last announced track is not
  // read.
  std::vector<SysExEvent> events;
  std::size_t pos = kSmfChunkPrefix + headerLength;
  for (std::uint32_t track = 0; track < tracks;) {
    if (pos == file.size()) {
      return fault(Code::SmfDamaged, pos);
    }
    if (chunkPastEnd(pos)) {
      return fault(Code::SmfChunkPastEnd, pos);
    }
    const std::size_t begin = pos + kSmfChunkPrefix;
    const std::size_t end = begin + bigEndian(file, pos + 4, 4);
    if (std::ranges::equal(file.subspan(pos, 4), kSmfTrackChunk)) {
      if (auto error = TrackReader(file, begin, end, events).read()) {
        return *error;
      }
      ++track;
    }
    pos = end;
  }
  if (tracks > 1) {
    // Ties keep the order of the tracks.
    std::ranges::stable_sort(events, {}, &SysExEvent::tick);
  }

  Applier applier(base, SetupFormat::Mid);
  for (const SysExEvent& event : events) {
    if (event.piece) {
      applier.takePiece();
    } else {
      applier.take(file.subspan(event.offset, event.size), event.offset);
    }
  }
  return applier.result();
}

// ---- PRT

// "RCPPR", by which the file is recognised, then 01.
constexpr std::array<std::uint8_t, 6> kPrtMagic{'R', 'C', 'P', 'P', 'R', 0x01};
constexpr std::size_t kPrtName = 5;
constexpr std::size_t kPrtHeaderSize = 8;

// One record as the record export writes it; the bytes at the four data positions vary.
constexpr std::array<std::uint8_t, 24> kPrtRecord{0x98, 0x00, 0x60, 0x00, 0xF7, 0x00, 0x42, 0x30,
                                                  0xF7, 0x00, 0x36, 0x41, 0xF7, 0x00, 0x00, 0x00,
                                                  0xF7, 0x00, 0x00, 0x00, 0xF7, 0x00, 0xF7, 0xF7};
constexpr std::array<std::size_t, 4> kPrtData{14, 15, 18, 19};
// Where the global channel's 3n stands.
constexpr std::size_t kPrtChannel = 7;

Result readPrt(Bytes file, const Setup& base)
{
  if (file.size() == kPrtName || file[kPrtName] != kPrtMagic[kPrtName]) {
    return fault(Code::PrtDamaged, kPrtName);
  }
  // The length field holds one more than the number of bytes after it.
  const std::size_t lengthField = kPrtMagic.size();
  if (file.size() < kPrtHeaderSize ||
      static_cast<std::size_t>(file[lengthField] | file[lengthField + 1] << 8) !=
          file.size() - kPrtHeaderSize + 1 ||
      (file.size() - kPrtHeaderSize) % kPrtRecord.size() != 0) {
    return fault(Code::PrtDamaged, lengthField);
  }

  Applier applier(base, SetupFormat::Prt);
  for (std::size_t pos = kPrtHeaderSize; pos < file.size(); pos += kPrtRecord.size()) {
    const Bytes record = file.subspan(pos, kPrtRecord.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
      const bool data = std::ranges::find(kPrtData, i) != kPrtData.end();
      const bool fits = data               ? record[i] < 0x80
                        : i == kPrtChannel ? globalChannelOf(record[i]).has_value()
                                           : record[i] == kPrtRecord[i];
      if (!fits) {
        return fault(Code::PrtDamaged, pos + i);
      }
    }
    ParaMsgBytes msg = kParaMsgStart;
    msg[kGlobalChannelByte] = record[kPrtChannel];
    msg[kParamLow] = record[kPrtData[0]];
    msg[kParamHigh] = record[kPrtData[1]];
    msg[kValueLow] = record[kPrtData[2]];
    msg[kValueHigh] = record[kPrtData[3]];
    applier.take(Bytes(msg).subspan(1), pos);
  }
  return applier.result();
}

bool startsWith(Bytes file, Bytes prefix)
{
  return file.size() >= prefix.size() && std::ranges::equal(file.first(prefix.size()), prefix);
}

}  // namespace

bool isWholeSetupFile(const SetupFileContent& content)
{
  return content.format != SetupFormat::Prt && content.skipped == 0 &&
         content.distinctParams == kSetupMessages - 1;
}

std::variant<SetupFileContent, SetupReadError> readSetup(Bytes file, const Setup& base) noexcept
{
  if (!setupFileSizeAllowed(file.size())) {
    return fault(Code::TooLarge, kSetupFileMaxSize);
  }
  if (file.empty()) {
    return fault(Code::Empty, 0);
  }
  if (file[0] == kSox) {
    return readSyx(file, base);
  }
  if (startsWith(file, kSmfHeaderChunk)) {
    try {
      return readSmf(file, base);
    } catch (const std::bad_alloc&) {
      return fault(Code::OutOfMemory, 0);
    }
  }
  if (startsWith(file, Bytes(kPrtMagic).first(kPrtName))) {
    return readPrt(file, base);
  }
  return fault(Code::UnknownFormat, 0);
}

}  // namespace qm
