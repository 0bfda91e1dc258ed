// The rows of the MIDI monitor: every message handed to the output and every message that came in
// on the input, newest last, at most kCapacity of them.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "midi/MidiInPort.h"
#include "midi/MidiOutPort.h"

namespace qm {

struct MonitorRow {
  // The most of a message's bytes a row keeps: a long System Exclusive message (up to 64 KiB
  // come in) shows its start, enough to tell what it is, and its meaning made whole beforehand.
  static constexpr std::size_t kKeptBytes = 32;
  // Drops closer than this to the row's last one count into it rather than into a row of their own.
  static constexpr qint64 kDropRunMsecs = 1000;

  qint64 msecs = 0;  // when it was handed over or came in, milliseconds since the epoch
  std::vector<std::uint8_t> bytes;  // at most kKeptBytes of a received message
  bool received = false;
  Outgoing::Fate fate = Outgoing::Fate::Sent;     // what went out
  Incoming::Deed deed = Incoming::Deed::Ignored;  // what came in
  QString port;         // the port's listed name: the one it came in on, or went to when sent
  bool mapX5 = false;   // the program-name map at the time, for the Tone names
  std::string meaning;  // made when the bytes were cut, from all of them
  // Malformed and Overflow rows: how many were dropped one after another, and when the last was.
  std::size_t dropped = 0;
  qint64 lastDropMsecs = 0;

  // Whether it is a drop row that `next`, a drop row just after it, counts into.
  bool takesDrop(const MonitorRow& next) const;
};

class MonitorModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kCapacity = 10000;
  enum Column { Time, Place, Data, Meaning, ColumnCount };

  explicit MonitorModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // Adds rows at the end; the oldest leave beyond kCapacity. A first drop row that the last row
  // takes (MonitorRow::takesDrop) counts into it.
  void append(std::vector<MonitorRow> batch);
  void clear();

  const MonitorRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
  // One row as a line of text: time, destination, bytes and meaning, tab-separated.
  QString rowText(int index) const;

  // What the place column shows for a message that was not sent; empty for one that was (the
  // column shows its port: "→ Port A").
  static QString notSentText(Outgoing::Fate fate);
  // What a received message did, at the head of its meaning: "(反映)", "(スルー)", "(無視)"; the
  // whole meaning of the row of an input opened again.
  static QString deedText(Incoming::Deed deed);
  // The meaning of a row of `count` dropped messages (Malformed or Overflow).
  static QString droppedText(Incoming::Deed deed, int count);

  // Tells the views that the texts changed language.
  void retranslate();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString cellText(const MonitorRow& row, int column) const;
  static QString meaningText(const MonitorRow& row);

  std::deque<MonitorRow> rows_;
};

// "F0 42 30 ..." as the monitor shows a message.
QString hexText(Bytes bytes);

}  // namespace qm
