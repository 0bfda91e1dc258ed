// Carries the messages the output reports, from whatever thread they leave on, into the
// monitor's rows: gathered as they come, added in one batch on the next pass of the window's
// event loop, and no more often than kBatchGap: each batch repaints the list, which costs far
// more than the messages, and the eye cannot follow more than that anyway.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "midi/MidiOutPort.h"

namespace qm {

class MonitorModel;

class MonitorFeed : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kBatchGap{40};

  // mapX5 tells the program-name map in use, asked on the window's thread.
  MonitorFeed(MonitorModel& model, std::function<bool()> mapX5, QObject* parent = nullptr);

  // Any thread. Keeps the message for the next batch while listening; the batch keeps only the
  // newest MonitorModel::kCapacity messages.
  void take(const Outgoing& message);

  // Whether messages become rows (the window shown, not paused).
  void setListening(bool listening) { listening_.store(listening); }

 private:
  struct Pending {
    qint64 msecs;
    std::vector<std::uint8_t> bytes;
    Outgoing::Fate fate;
    std::shared_ptr<const std::string> port;
  };

  void batchDue();
  void addBatch();

  MonitorModel& model_;
  std::function<bool()> mapX5_;
  std::atomic<bool> listening_{false};
  std::mutex lock_;
  std::deque<Pending> pending_;
  bool posted_ = false;  // a batch is on its way
  QElapsedTimer sinceBatch_;
  QTimer gap_;
  // The last port name converted, since consecutive rows nearly always share it.
  std::shared_ptr<const std::string> lastPort_;
  QString lastPortText_;
};

}  // namespace qm
