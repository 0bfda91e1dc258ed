#include "midi/PacingQueue.h"

#include <algorithm>
#include <utility>

#include "midi/ParaMsgRead.h"

namespace qm {

PacingQueue::PacingQueue(PaceClock clock) : clock_(std::move(clock)) {}

std::optional<std::vector<std::uint8_t>> PacingQueue::push(Bytes message, bool thru)
{
  std::optional<int> param;
  if (const auto change = readParaMsg(message)) {
    // One key for the parameter on its global channel.
    param = (change->channel - 1) << 14 | change->param;
    // Back to the newest message that is not a parameter change: past it nothing may merge.
    // Earlier changes of this parameter have merged already, so the scan meets each waiting
    // parameter once at most.
    for (auto it = waiting_.rbegin(); it != waiting_.rend() && it->param; ++it) {
      if (*it->param == *param) {
        std::vector<std::uint8_t> replaced(message.begin(), message.end());
        it->bytes.swap(replaced);
        return replaced;
      }
    }
  }
  waiting_.push_back({{message.begin(), message.end()}, param, thru});
  return std::nullopt;
}

std::optional<PaceTime> PacingQueue::nextDue() const
{
  if (waiting_.empty()) {
    return std::nullopt;
  }
  return cableFree_;
}

std::optional<PacedMessage> PacingQueue::popDue()
{
  if (waiting_.empty()) {
    return std::nullopt;
  }
  const PaceTime now = clock_();
  if (now < cableFree_) {
    return std::nullopt;
  }
  PacedMessage message{std::move(waiting_.front().bytes), now, waiting_.front().thru};
  waiting_.pop_front();
  // From the moment it left: a late sender does not earn the next message an earlier start.
  cableFree_ = now + cableTime(message.bytes.size());
  return message;
}

void PacingQueue::occupy(std::size_t bytes)
{
  cableFree_ = std::max(cableFree_, clock_()) + cableTime(bytes);
}

std::vector<PacedMessage> PacingQueue::takeAll()
{
  std::vector<PacedMessage> all;
  all.reserve(waiting_.size());
  for (Waiting& w : waiting_) {
    all.push_back({std::move(w.bytes), PaceTime{}, w.thru});
  }
  waiting_.clear();
  return all;
}

}  // namespace qm
