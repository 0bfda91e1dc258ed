// A simulated 31,250-baud MIDI cable, for the pacing figures: when the instrument has heard the
// last of a drag's changes, sent as they come or paced by the program's own queue.
#pragma once

#include <chrono>
#include <vector>

#include "midi/PacingQueue.h"

namespace qm::bench {

struct Handed {
  PaceTime at;
  std::vector<std::uint8_t> bytes;
};

// Sent as they come: the cable carries them one after another, each heard once its last byte
// is through; returns when the last one is heard.
inline PaceTime lastHeardUnpaced(const std::vector<Handed>& drag)
{
  PaceTime free = PaceTime::min();
  for (const Handed& message : drag) {
    free = std::max(free, message.at) + cableTime(message.bytes.size());
  }
  return free;
}

// Paced: the same times through PacingQueue on a simulated clock; returns when the last message
// that left is heard.
inline PaceTime lastHeardPaced(const std::vector<Handed>& drag)
{
  PaceTime now = PaceTime::min();
  PacingQueue queue([&now] { return now; });
  PaceTime heard = PaceTime::min();
  auto leaveUntil = [&](PaceTime until) {
    while (const auto due = queue.nextDue()) {
      if (*due > until) {
        break;
      }
      now = std::max(now, *due);
      const auto left = queue.popDue();
      heard = left->left + cableTime(left->bytes.size());
    }
  };
  for (const Handed& message : drag) {
    leaveUntil(message.at);
    now = message.at;
    queue.push(message.bytes);
  }
  leaveUntil(PaceTime::max());
  return heard;
}

}  // namespace qm::bench
