/*
 * Gathers messages from any thread into rows and hands them to the model in batches. Each take
 * builds a row and passes it to keep, which queues it under lock_ and posts one batchDue to the
 * window's thread. From there addBatch runs at once or when gap_ fires, empties the queue and
 * completes the rows. Only the queue and posted_ are guarded by lock_.
 */
#include "monitor/MonitorFeed.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

#include "monitor/MessageMeaning.h"

namespace qm {

MonitorFeed::MonitorFeed(MonitorModel& model, std::function<bool()> mapX5, QObject* parent)
    : QObject(parent), model_(model), mapX5_(std::move(mapX5))
{
  gap_.setSingleShot(true);
  connect(&gap_, &QTimer::timeout, this, &MonitorFeed::addBatch);
}

void MonitorFeed::take(const Outgoing& message)
{
  if (!listening_.load()) {
    return;
  }
  MonitorRow row;
  row.msecs = QDateTime::currentMSecsSinceEpoch();
  row.bytes.assign(message.bytes.begin(), message.bytes.end());
  row.fate = message.fate;
  keep({std::move(row), message.port});
}

void MonitorFeed::take(const Incoming& message)
{
  if (!listening_.load()) {
    return;
  }
  MonitorRow row;
  row.msecs = QDateTime::currentMSecsSinceEpoch();
  row.received = true;
  row.deed = message.deed;
  const std::size_t kept = std::min(message.bytes.size(), MonitorRow::kKeptBytes);
  row.bytes.assign(message.bytes.begin(),
                   message.bytes.begin() + static_cast<std::ptrdiff_t>(kept));
  // Cut bytes no longer tell the whole meaning, so it is made here, while all of them are at hand.
  if (kept < message.bytes.size()) {
    // Never a parameter change: the program-name map does not matter.
    row.meaning = messageMeaning(message.bytes, false);
  }
  if (message.deed == Incoming::Deed::Malformed || message.deed == Incoming::Deed::Overflow) {
    row.dropped = 1;
    row.lastDropMsecs = row.msecs;
  }
  keep({std::move(row), message.port});
}

void MonitorFeed::keep(Pending pending)
{
  std::unique_lock lock(lock_);
  // The rows' own port texts are still empty here, so takesDrop alone would take drops on
  // different ports for one run; the port pointers keep them apart.
  if (!pending_.empty() && pending_.back().port == pending.port &&
      pending_.back().row.takesDrop(pending.row)) {
    ++pending_.back().row.dropped;
    pending_.back().row.lastDropMsecs = pending.row.msecs;
    return;
  }
  if (pending_.size() == static_cast<std::size_t>(MonitorModel::kCapacity)) {
    pending_.pop_front();
  }
  pending_.push_back(std::move(pending));
  if (std::exchange(posted_, true)) {
    return;
  }
  lock.unlock();
  QMetaObject::invokeMethod(this, &MonitorFeed::batchDue, Qt::QueuedConnection);
}

// On the window's thread, on the pass after the first message of the batch came.
void MonitorFeed::batchDue()
{
  const auto since = std::chrono::milliseconds(sinceBatch_.isValid() ? sinceBatch_.elapsed() : 0);
  // With the last batch 15 ms ago, the timer waits the remaining 25 ms; messages coming meanwhile
  // join the queue.
  if (sinceBatch_.isValid() && since < kBatchGap) {
    gap_.start(kBatchGap - since);
    return;
  }
  addBatch();
}

void MonitorFeed::addBatch()
{
  sinceBatch_.start();
  std::deque<Pending> taken;
  {
    std::lock_guard lock(lock_);
    // Swapping keeps the lock short. Clearing posted_ under the same lock means a message arriving
    // afterwards posts a new call and is not left waiting.
    taken.swap(pending_);
    posted_ = false;
  }
  const bool mapX5 = mapX5_();
  std::vector<MonitorRow> rows;
  rows.reserve(taken.size());
  for (Pending& message : taken) {
    if (message.port && message.port != lastPort_) {
      lastPort_ = message.port;
      lastPortText_ = QString::fromStdString(*lastPort_);
    }
    message.row.port = message.port ? lastPortText_ : QString();
    message.row.mapX5 = mapX5;
    rows.push_back(std::move(message.row));
  }
  model_.append(std::move(rows));
}

}  // namespace qm
