// The controllers that MIDI Learn has bound, as MIDI Thru sees them on the driver's thread: a
// bound controller moves a control of the editor and is not passed on to the instrument. While
// the editor waits to learn one, no learnable controller is passed on either, so that the one
// being learned never reaches the instrument. Written on the window's thread, read on the
// driver's without a lock or an allocation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "midi/Messages.h"

namespace qm {

class HeldControllers {
 public:
  // The window's thread: the (channel 0..15, controller 0..119) pairs now bound.
  void setBound(const std::vector<std::pair<int, int>>& bound);
  void setLearning(bool learning) { learning_.store(learning); }

  // Any thread: whether the message is a Control Change of a controller held back.
  bool holds(Bytes message) const;

 private:
  // One bit per channel and controller number (0..127), 64 to a word.
  std::array<std::atomic<std::uint64_t>, 16 * 128 / 64> bits_{};
  std::atomic<bool> learning_{false};
};

}  // namespace qm
