/*
 * One mutex guards the queue, the sending flag and the stored exception. Callers queue under it,
 * and the thread pops under it but releases it around the send callback, so a slow driver does not
 * block a push. One condition variable serves both directions: a push wakes the thread, a finished
 * send wakes a waiting flush.
 */
#include "midi/PacedSender.h"

#include <algorithm>
#include <utility>

namespace qm {

PacedSender::PacedSender(Send send)
    : send_(std::move(send)), thread_([this](std::stop_token stop) { run(stop); })
{
}

std::optional<std::vector<std::uint8_t>> PacedSender::push(Bytes message)
{
  std::unique_lock lock(lock_);
  // Throws before queuing: when an earlier send failed, this message is not queued.
  rethrowFromThread();
  auto replaced = queue_.push(message);
  lock.unlock();
  changed_.notify_all();
  return replaced;
}

void PacedSender::pushThru(Bytes message)
{
  {
    const std::lock_guard lock(lock_);
    queue_.push(message, true);
  }
  changed_.notify_all();
}

void PacedSender::occupy(std::size_t bytes)
{
  const std::lock_guard lock(lock_);
  // Needs no notify: a thread waking at the old due time gets nothing from popDue and waits again.
  queue_.occupy(bytes);
}

void PacedSender::flush()
{
  std::unique_lock lock(lock_);
  waitIdle(lock, std::nullopt);
  rethrowFromThread();
  const PaceTime free = queue_.cableFree();
  lock.unlock();
  std::this_thread::sleep_until(free);
}

std::vector<PacedMessage> PacedSender::flushWithin(std::chrono::milliseconds limit)
{
  const PaceTime deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(lock_);
  std::vector<PacedMessage> dropped;
  if (!waitIdle(lock, deadline)) {
    dropped = queue_.takeAll();
    waitIdle(lock, std::nullopt);
  }
  rethrowFromThread();
  // With a limit of 100 ms, ten bytes leaving at 99 ms hold the cable until 102.2 ms, but the
  // sleep ends at 100.
  const PaceTime free = std::min(queue_.cableFree(), deadline);
  lock.unlock();
  std::this_thread::sleep_until(free);
  return dropped;
}

bool PacedSender::waitIdle(std::unique_lock<std::mutex>& lock, std::optional<PaceTime> deadline)
{
  // The queue is already empty while its last message is being sent, hence the flag.
  const auto idle = [this] { return queue_.empty() && !sending_; };
  if (!deadline) {
    changed_.wait(lock, idle);
    return true;
  }
  return changed_.wait_until(lock, *deadline, idle);
}

void PacedSender::run(std::stop_token stop)
{
  std::unique_lock lock(lock_);
  while (!stop.stop_requested()) {
    const std::optional<PaceTime> due = queue_.nextDue();
    if (!due) {
      changed_.wait(lock, stop, [this] { return !queue_.empty(); });
      continue;
    }
    std::optional<PacedMessage> message = queue_.popDue();
    if (!message) {
      // A push does not move the due time; only the clock and a stop matter.
      changed_.wait_until(lock, stop, *due, [] { return false; });
      continue;
    }
    sending_ = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      send_(*message);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // The first failure is kept until a caller takes it.
    if (!failure_) {
      failure_ = failure;
    }
    sending_ = false;
    changed_.notify_all();
  }
}

void PacedSender::rethrowFromThread()
{
  if (failure_) {
    std::rethrow_exception(std::exchange(failure_, nullptr));
  }
}

}  // namespace qm
