/*
 * Serves a Qt table from its own copy of the record list, so the row count views see changes only
 * inside the begin/end calls. follow() compares that copy with the list, drops the rows from the
 * first difference on and appends the remaining entries, working out each meaning text once.
 * data() reads just the stored rows, while headerData() looks its texts up on each call, so a
 * language change needs only a signal.
 */
#include "monitor/RecordModel.h"

#include <algorithm>
#include <utility>

#include "monitor/MessageMeaning.h"

namespace qm {

RecordModel::RecordModel(const RecList& list, std::function<bool()> mapX5, QObject* parent)
    : QAbstractTableModel(parent), list_(list), mapX5_(std::move(mapX5))
{
  follow();
}

void RecordModel::follow()
{
  const auto entries = list_.entries();
  // Both ranges are bounded, so either may be the shorter: with rows A B C and entries A X, kept
  // is 1, rows 1 to 2 leave and X becomes row 1.
  const auto same = std::mismatch(rows_.begin(), rows_.end(), entries.begin(), entries.end(),
                                  [](const Row& row, const RecEntry& e) { return row.entry == e; });
  const auto kept = static_cast<int>(same.first - rows_.begin());
  if (kept < static_cast<int>(rows_.size())) {
    beginRemoveRows({}, kept, static_cast<int>(rows_.size()) - 1);
    rows_.erase(same.first, rows_.end());
    endRemoveRows();
  }
  // With nothing to add, the range below would end at kept - 1, before its own start.
  if (same.second == entries.end()) {
    return;
  }
  beginInsertRows({}, kept, static_cast<int>(entries.size()) - 1);
  // Asked once, so that the rows of one batch all use the same map.
  const bool mapX5 = mapX5_();
  for (auto e = same.second; e != entries.end(); ++e) {
    const ParaMsgBytes msg = paraMsgOf(*e);
    rows_.push_back({*e, QString::fromStdString(messageMeaning(msg, mapX5))});
  }
  endInsertRows();
}

void RecordModel::retranslate()
{
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int RecordModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecordModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid()) {
    return {};
  }
  if (role == Qt::TextAlignmentRole && index.column() != Meaning) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) {
    return {};
  }
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case Number:
      return QString::number(index.row() + 1);
    case Tick:
      return QString::number(row.entry.tick);
    case Meaning:
      return row.meaning;
  }
  return {};
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case Number:
      return tr("番号");
    case Tick:
      // The instrument's word, the same in both languages, as in the bottom panel.
      return QStringLiteral("Tick");
    case Meaning:
      return tr("意味");
  }
  return {};
}

}  // namespace qm
