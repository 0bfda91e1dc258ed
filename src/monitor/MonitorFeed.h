// Carries the messages the output reports and those the input hears, from whatever thread they
// come on, into the monitor's rows: gathered as they come, added in one batch on the next pass of
// the window's event loop, and no more often than kBatchGap: each batch repaints the list, which
// costs far more than the messages, and the eye cannot follow more than that anyway.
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

#include "midi/MidiInPort.h"
#include "midi/MidiOutPort.h"
#include "monitor/MonitorModel.h"

namespace qm {

class MonitorFeed : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kBatchGap{40};

  // mapX5 tells the program-name map in use, asked on the window's thread.
  MonitorFeed(MonitorModel& model, std::function<bool()> mapX5, QObject* parent = nullptr);

  // Any thread. Keeps the message for the next batch while listening; the batch keeps only the
  // newest MonitorModel::kCapacity rows, and counts drops one after another into one row.
  void take(const Outgoing& message);
  void take(const Incoming& message);

  // Whether messages become rows (the window shown, not paused).
  void setListening(bool listening) { listening_.store(listening); }

 private:
  // A row to be, its port's name not yet converted.
  struct Pending {
    MonitorRow row;
    std::shared_ptr<const std::string> port;
  };

  void keep(Pending pending);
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
