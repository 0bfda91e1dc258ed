// A thread of its own that sends queued messages at the cable's pace, so that the queue keeps
// draining while the user-interface thread is busy with a drag.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "midi/PacingQueue.h"

namespace qm {

class PacedSender {
 public:
  // Called on the sender's thread for each message as it leaves, one call at a time. An
  // exception it throws is handed to the next push or flush on the caller's thread.
  using Send = std::function<void(const PacedMessage&)>;

  explicit PacedSender(Send send);

  // Stops the thread; what still waits is not sent (flush first to send it).
  ~PacedSender() = default;

  PacedSender(const PacedSender&) = delete;
  PacedSender& operator=(const PacedSender&) = delete;

  // Queues a copy of message (PacingQueue's rules). Returns the bytes of the waiting parameter
  // change it replaced, if any: that one never leaves.
  std::optional<std::vector<std::uint8_t>> push(Bytes message);

  // Queues one of MIDI Thru's copies (PacedMessage::thru), from a driver's thread: never handed
  // an exception of the sender's thread, which the next push or flush is.
  void pushThru(Bytes message);

  // Bytes the caller sent past the queue (PacingQueue::occupy): the next message waits for the
  // cable to carry them.
  void occupy(std::size_t bytes);

  // Waits until everything waiting has left, still at the cable's pace, and the cable is free of
  // the last one. On return the thread sends nothing until the next push, so the caller may use
  // the output directly (a reset, a close).
  void flush();

  // The same, giving up at limit: what has not left by then is dropped and returned in order.
  // Returns after limit at the latest, plus the one send that may be under way then.
  std::vector<PacedMessage> flushWithin(std::chrono::milliseconds limit);

 private:
  void run(std::stop_token stop);
  // With lock_ held: waits until the queue is empty and no send is under way, or deadline.
  bool waitIdle(std::unique_lock<std::mutex>& lock, std::optional<PaceTime> deadline);
  void rethrowFromThread();

  Send send_;
  std::mutex lock_;
  std::condition_variable_any changed_;
  PacingQueue queue_{std::chrono::steady_clock::now};
  bool sending_ = false;
  std::exception_ptr failure_;
  // Last, so that it starts after everything it uses and is stopped and joined before.
  std::jthread thread_;
};

}  // namespace qm
