// The parts overview's table: the 16 parts as rows "CH01".."CH16", the eight parameters as
// columns, each cell the text the multi page's label shows for that value. It reads the values
// where the multi page keeps them and is told of every change, cell by cell where it can, so that
// a view repaints only what changed.
#pragma once

#include <QAbstractTableModel>

namespace qm {

class PartsEditor;

class PartsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The value the bar holds, an int.
  static constexpr int ValueRole = Qt::UserRole;
  // True for the cell waiting for MIDI Learn's controller.
  static constexpr int LearnWaitingRole = Qt::UserRole + 1;

  explicit PartsModel(const PartsEditor& editor, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // What changed: one value, every value, the part shown (the marked row), the Tone names'
  // map; the row heads' hint after a language switch.
  void valueChanged(int part, int kind);
  void partsReplaced();
  void shownPartChanged(int part);
  void mapChanged();
  void retranslate();
  // The cell waiting for MIDI Learn's controller, or none (-1).
  void setWaiting(int part, int kind);
  // What a screen reader is told of one cell, its description: the line under the table, or its
  // new value, after a change made there. None for an invalid cell.
  void setNote(const QModelIndex& cell, const QString& note);

  // The mark of the shown part's row head.
  static QString markedHead(int part);

 private:
  const PartsEditor& editor_;
  int marked_;
  QModelIndex waiting_;
  QModelIndex noted_;
  QString note_;
};

}  // namespace qm
