#include "midi/JackSender.h"

#include <utility>

#include "midi/JackWatch.h"

namespace qm {

namespace {

// How often the thread looks for a new cycle while messages wait: the watch counts cycles, it
// does not announce them (its process callback must not take locks).
constexpr auto kLookAgain = std::chrono::microseconds(500);

}  // namespace

JackSender::JackSender(JackWatch& watch, Hand hand)
    : watch_(watch), hand_(std::move(hand)), thread_([this](std::stop_token stop) { run(stop); })
{
}

void JackSender::send(Bytes message)
{
  const std::lock_guard lock(lock_);
  // Behind messages that wait, a message waits too, whatever the cycle: the order is kept.
  if (backlog_.empty() && watch_.admit(kCycleWait)) {
    hand_(message);
    return;
  }
  backlog_.push(message);
  queued_.notify_one();
}

std::size_t JackSender::drain()
{
  while (true) {
    {
      const std::lock_guard lock(lock_);
      if (backlog_.empty()) {
        return 0;
      }
    }
    if (!watch_.waitCycles(1)) {
      const std::lock_guard lock(lock_);
      return backlog_.clear();
    }
  }
}

void JackSender::run(std::stop_token stop)
{
  std::unique_lock lock(lock_);
  while (!stop.stop_requested()) {
    if (backlog_.empty()) {
      queued_.wait(lock, stop, [this] { return !backlog_.empty(); });
      continue;
    }
    if (!watch_.alive()) {
      // Nothing more reaches a server that has stopped; the backend gives its port up.
      backlog_.clear();
      continue;
    }
    while (!backlog_.empty() && watch_.admit(std::chrono::milliseconds(0))) {
      hand_(backlog_.front());
      backlog_.pop();
    }
    queued_.wait_for(lock, stop, kLookAgain, [] { return false; });
  }
}

}  // namespace qm
