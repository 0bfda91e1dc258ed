#include "monitor/MonitorModel.h"

#include <QDateTime>
#include <iterator>

#include "monitor/MessageMeaning.h"

namespace qm {

QString hexText(Bytes bytes)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size() * 3));
  for (const std::uint8_t byte : bytes) {
    if (!text.isEmpty()) {
      text += QLatin1Char(' ');
    }
    text += QLatin1Char(kDigits[byte >> 4]);
    text += QLatin1Char(kDigits[byte & 0x0F]);
  }
  return text;
}

void MonitorModel::append(std::vector<MonitorRow> batch)
{
  if (batch.size() > static_cast<std::size_t>(kCapacity)) {
    batch.erase(batch.begin(), batch.end() - kCapacity);
  }
  if (batch.empty()) {
    return;
  }
  const auto count = static_cast<int>(batch.size());
  const int leaving = static_cast<int>(rows_.size()) + count - kCapacity;
  if (leaving > 0) {
    beginRemoveRows({}, 0, leaving - 1);
    rows_.erase(rows_.begin(), rows_.begin() + leaving);
    endRemoveRows();
  }
  const auto first = static_cast<int>(rows_.size());
  beginInsertRows({}, first, first + count - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(batch.begin()),
               std::make_move_iterator(batch.end()));
  endInsertRows();
}

void MonitorModel::clear()
{
  beginResetModel();
  rows_.clear();
  endResetModel();
}

QString MonitorModel::rowText(int index) const
{
  const MonitorRow& shown = row(index);
  QString line;
  for (int column = 0; column < ColumnCount; ++column) {
    if (column > 0) {
      line += QLatin1Char('\t');
    }
    line += cellText(shown, column);
  }
  return line;
}

void MonitorModel::retranslate()
{
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
  if (!rows_.empty()) {
    emit dataChanged(index(0, Destination), index(rowCount() - 1, Destination));
  }
}

int MonitorModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int MonitorModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant MonitorModel::data(const QModelIndex& index, int role) const
{
  if (role != Qt::DisplayRole || !index.isValid()) {
    return {};
  }
  return cellText(row(index.row()), index.column());
}

QString MonitorModel::cellText(const MonitorRow& shown, int column) const
{
  switch (column) {
    case Time:
      return QDateTime::fromMSecsSinceEpoch(shown.msecs).toString(QStringLiteral("hh:mm:ss.zzz"));
    case Destination:
      return shown.fate == Outgoing::Fate::Sent ? shown.port : notSentText(shown.fate);
    case Data:
      return hexText(shown.bytes);
    case Meaning:
      return QString::fromStdString(messageMeaning(shown.bytes, shown.mapX5));
  }
  return {};
}

QString MonitorModel::notSentText(Outgoing::Fate fate)
{
  switch (fate) {
    case Outgoing::Fate::Sent:
      break;
    case Outgoing::Fate::Muted:
      return tr("(送信せず: MIDI オフ)");
    case Outgoing::Fate::NoPort:
      return tr("(送信せず: ポートなし)");
    case Outgoing::Fate::Replaced:
      return tr("(置き換え)");
  }
  return {};
}

QVariant MonitorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (section) {
    case Time:
      return tr("時刻");
    case Destination:
      return tr("送り先");
    case Data:
      return tr("バイト");
    case Meaning:
      return tr("意味");
  }
  return {};
}

}  // namespace qm
