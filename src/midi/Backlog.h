// Messages that wait in the program, in order, while the output cannot take them (a JACK server
// that runs no cycle for a while), with a bound on how many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "midi/Messages.h"

namespace qm {

// Every message waits up to `limit`. Past it, a parameter change takes the place of the waiting
// change of the same parameter on the same global channel (mergeKey), as the pacing queue merges
// them (PacingQueue), so that only the newest value of each parameter waits: never across a
// message that is not a parameter change, and those (GmOnMsg, ModeChangeMsg, channel messages,
// any other SysEx) are never merged or dropped. Not locked: one owner guards it.
class Backlog {
 public:
  static constexpr std::size_t kLimit = 10'000;

  explicit Backlog(std::size_t limit = kLimit) : limit_(limit) {}

  void push(Bytes message);

  bool empty() const { return waiting_.empty(); }
  std::size_t size() const { return waiting_.size(); }
  // The first waiting message; only while one waits.
  Bytes front() const { return waiting_.front().bytes; }
  void pop() { waiting_.pop_front(); }
  // Drops everything; returns how many messages waited.
  std::size_t clear();

 private:
  struct Waiting {
    std::vector<std::uint8_t> bytes;
    // The merge key of a parameter change; nothing for a message never merged.
    std::optional<int> param;
  };

  std::size_t limit_;
  std::deque<Waiting> waiting_;
};

}  // namespace qm
