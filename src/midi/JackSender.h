// Hands messages to RtMidi's JACK output no faster than the watch admits them, without holding
// up the caller while the server runs no cycle: what cannot go now waits in the program, in
// order (a Backlog), and a thread of the sender's own hands it over as the cycles resume.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

#include "midi/Backlog.h"
#include "midi/Messages.h"

namespace qm {

class JackWatch;

// One per open port; made once the port is open and ended before it closes, so that nothing is
// handed over after the close.
class JackSender {
 public:
  // Writes one message into RtMidi's output. Called with the sender's lock held, on the caller's
  // thread or the sender's, one call at a time.
  using Hand = std::function<void(Bytes)>;

  // The longest a send waits for the server's next cycle.
  static constexpr std::chrono::milliseconds kCycleWait{20};

  JackSender(JackWatch& watch, Hand hand);
  // Stops the thread; what still waits is dropped (drain() first to send it).
  ~JackSender() = default;
  JackSender(const JackSender&) = delete;
  JackSender& operator=(const JackSender&) = delete;

  // Hands the message over, or has it wait behind those already waiting. Waits kCycleWait at
  // most, and only while nothing waits: once one cycle has not come in that time, the next
  // sends wait in the program until the cycles resume.
  void send(Bytes message);

  // Waits until everything waiting has been handed over, still at a cycle's share per cycle.
  // Gives up once the server has stopped or has run no cycle for a while (JackWatch::waitCycles)
  // and drops what still waits then; returns how many messages it dropped.
  std::size_t drain();

 private:
  void run(std::stop_token stop);

  JackWatch& watch_;
  Hand hand_;
  std::mutex lock_;
  std::condition_variable_any queued_;
  Backlog backlog_;  // with lock_
  // Last, so that it starts after everything it uses and is stopped and joined before.
  std::jthread thread_;
};

}  // namespace qm
