// The rows of the record view: one per entry of the record list, oldest first, with its number,
// its tick and what the recorded message means.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

#include "record/RecList.h"

namespace qm {

class RecordModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Number, Tick, Meaning, ColumnCount };

  // Shows list, which must outlive the model; mapX5 tells the program-name map in use, for the
  // Tone names.
  RecordModel(const RecList& list, std::function<bool()> mapX5, QObject* parent = nullptr);

  // Catches up with the list after it changed: rows from the first entry that differs leave,
  // the entries from there come in. An entry keeps the meaning it had when its row came in, as
  // the monitor's rows do.
  void follow();

  // Tells the views that the heads changed language.
  void retranslate();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Row {
    RecEntry entry;
    QString meaning;
  };

  const RecList& list_;
  std::function<bool()> mapX5_;
  std::vector<Row> rows_;
};

}  // namespace qm
