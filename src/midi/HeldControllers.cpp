/*
 * Keeps one bit per channel and controller, which setBound rewrites and holds tests through atomic
 * words, so neither thread waits for the other.
 */
#include "midi/HeldControllers.h"

namespace qm {

namespace {

// Controllers 120..127 are channel mode messages: never learned, always passed.
constexpr int kLearnable = 120;

}  // namespace

void HeldControllers::setBound(const std::vector<std::pair<int, int>>& bound)
{
  std::array<std::uint64_t, 16 * 128 / 64> next{};
  for (const auto& [channel, number] : bound) {
    if (channel >= 0 && channel < 16 && number >= 0 && number < kLearnable) {
      // Channel 2, controller 7 gives bit 263: word 4, bit 7.
      const int bit = channel * 128 + number;
      next[static_cast<std::size_t>(bit / 64)] |= std::uint64_t{1} << (bit % 64);
    }
  }
  // Stored from a finished table, so a pair that stays bound never reads as unbound in between.
  for (std::size_t i = 0; i < next.size(); ++i) {
    bits_[i].store(next[i]);
  }
}

bool HeldControllers::holds(Bytes message) const
{
  if (message.size() != 3 || (message[0] & 0xF0) != 0xB0 || message[1] >= kLearnable) {
    return false;
  }
  if (learning_.load()) {
    return true;
  }
  const int bit = (message[0] & 0x0F) * 128 + message[1];
  return (bits_[static_cast<std::size_t>(bit / 64)].load() >> (bit % 64) & 1u) != 0;
}

}  // namespace qm
