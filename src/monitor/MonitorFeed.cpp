#include "monitor/MonitorFeed.h"

#include <QDateTime>
#include <vector>

#include "monitor/MonitorModel.h"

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
  Pending pending{QDateTime::currentMSecsSinceEpoch(),
                  {message.bytes.begin(), message.bytes.end()},
                  message.fate,
                  message.port};
  std::unique_lock lock(lock_);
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
    rows.push_back({message.msecs, std::move(message.bytes), message.fate,
                    message.port ? lastPortText_ : QString(), mapX5});
  }
  model_.append(std::move(rows));
}

}  // namespace qm
