// The list of recorded parameter changes that the SMF and PRT exports write out.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "midi/Messages.h"

namespace qm {

// The only kind of entry the list holds: a recorded parameter change.
inline constexpr std::uint8_t kRecKindParaChange = 0xF6;

// One recorded parameter change: the tick it was recorded with and bytes 5-8 of the
// parameter-change message, exactly as they were sent (14-bit two's complement included).
struct RecEntry {
  std::uint8_t kind = kRecKindParaChange;
  std::uint8_t tick = 0;
  std::uint8_t paramLow = 0;
  std::uint8_t paramHigh = 0;
  std::uint8_t valueLow = 0;
  std::uint8_t valueHigh = 0;

  bool operator==(const RecEntry&) const = default;
};

// Up to 99 entries, oldest first. It lives in memory only; the exports read it and leave it as
// it is.
class RecList {
 public:
  static constexpr int kCapacity = 99;

  // Appends an entry with this tick (1..127, the caller's tick control keeps it there) and the
  // parameter and value bytes of msg; the main window's ParaRec records through it. A full list
  // stores nothing and returns false.
  bool record(std::uint8_t tick, const ParaMsgBytes& msg);

  int count() const { return count_; }
  // The free entries, shown as "Rest".
  int rest() const { return kCapacity - count_; }
  void clear() { count_ = 0; }
  // Takes the newest entry away ("Delete Last Entry"); an empty list stays empty and returns
  // false.
  bool removeLast();

  std::span<const RecEntry> entries() const
  {
    return std::span<const RecEntry>(entries_.data(), static_cast<std::size_t>(count_));
  }

 private:
  std::array<RecEntry, kCapacity> entries_{};
  int count_ = 0;
};

// The parameter-change message an entry was recorded from, on that global channel: the list
// keeps the parameter and value only.
ParaMsgBytes paraMsgOf(const RecEntry& entry, int channel = 1);

}  // namespace qm
