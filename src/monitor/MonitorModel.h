// The rows of the MIDI monitor: every message handed to the output, newest last, at most
// kCapacity of them.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <deque>
#include <vector>

#include "midi/MidiOutPort.h"

namespace qm {

struct MonitorRow {
  qint64 msecs = 0;  // when it was handed over, milliseconds since the epoch
  std::vector<std::uint8_t> bytes;
  Outgoing::Fate fate = Outgoing::Fate::Sent;
  QString port;        // the port's listed name, when sent
  bool mapX5 = false;  // the program-name map at the time, for the Tone names
};

class MonitorModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kCapacity = 10000;
  enum Column { Time, Destination, Data, Meaning, ColumnCount };

  explicit MonitorModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Adds rows at the end; the oldest leave beyond kCapacity.
  void append(std::vector<MonitorRow> batch);
  void clear();

  const MonitorRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  // One row as a line of text: time, destination, bytes and meaning, tab-separated.
  QString rowText(int index) const;

  // What the destination column shows for a message that was not sent; empty for one that was
  // (the column shows its port).
  static QString notSentText(Outgoing::Fate fate);

  // Tells the views that the texts changed language.
  void retranslate();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString cellText(const MonitorRow& row, int column) const;

  std::deque<MonitorRow> rows_;
};

// "F0 42 30 ..." as the monitor shows a message.
QString hexText(Bytes bytes);

}  // namespace qm
