/*
 * Stores the monitor's rows as raw values and builds their texts only when asked. append joins,
 * trims and inserts a batch, announcing each change to the views. data and rowText both go through
 * cellText, so a view and a copied line show the same text. No translated text is stored, so after
 * a language change retranslate only has to make the views ask again.
 */
#include "monitor/MonitorModel.h"

#include <QDateTime>
#include <iterator>
#include <string_view>

#include "midi/PortList.h"
#include "monitor/MessageMeaning.h"

namespace qm {

namespace {

// The virtual ports' listed name; the rows keep the untranslated one.
constexpr const char* kVirtualText =
    QT_TRANSLATE_NOOP("qm::MonitorModel", "Quillmere (仮想ポート)");
// The translation macro needs a literal, so the name is written out a second time; this stops the
// build if the two ever differ, since cellText would then no longer recognise the port.
static_assert(std::string_view(kVirtualText) == kVirtualPortEntry);

bool isDrop(const MonitorRow& row)
{
  return row.received &&
         (row.deed == Incoming::Deed::Malformed || row.deed == Incoming::Deed::Overflow);
}

}  // namespace

bool MonitorRow::takesDrop(const MonitorRow& next) const
{
  // The gap runs from the row's latest drop, not its first: drops at 0, 900 and 1800 ms all share
  // one row, though the last came 1800 ms after the first.
  return isDrop(*this) && isDrop(next) && deed == next.deed && port == next.port &&
         next.msecs - lastDropMsecs < kDropRunMsecs;
}

QString hexText(Bytes bytes)
{
  static constexpr char kDigits[] = "0123456789ABCDEF";
  QString text;
  // Two digits and a space for each byte, one more than needed as no space leads.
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
  // Done before the trim below, while the batch's first row is still the one that directly follows
  // the last row. Only that first row is tested; later drop rows in the batch stay rows of their
  // own.
  if (!batch.empty() && !rows_.empty() && rows_.back().takesDrop(batch.front())) {
    rows_.back().dropped += batch.front().dropped;
    rows_.back().lastDropMsecs = batch.front().lastDropMsecs;
    // msecs keeps the time of the first drop, so only the Meaning cell changes.
    const QModelIndex last = index(rowCount() - 1, Meaning);
    emit dataChanged(last, last);
    batch.erase(batch.begin());
  }
  // With the batch at most kCapacity long, leaving below can't exceed the rows there are.
  if (batch.size() > static_cast<std::size_t>(kCapacity)) {
    batch.erase(batch.begin(), batch.end() - kCapacity);
  }
  // Joining may have used up the only row, and an empty range must not be announced as inserted.
  if (batch.empty()) {
    return;
  }
  const auto count = static_cast<int>(batch.size());
  const int leaving = static_cast<int>(rows_.size()) + count - kCapacity;
  // With 9990 rows and a batch of 30, leaving is 20: rows 0 to 19 go, and the new ones come in as
  // 9970 to 9999.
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
  // The index is not checked: it must be from 0 to rowCount() - 1.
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
    emit dataChanged(index(0, Place), index(rowCount() - 1, Meaning));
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
    case Place: {
      if (!shown.received && shown.fate != Outgoing::Fate::Sent) {
        return notSentText(shown.fate);
      }
      const QString virtualName = QString::fromUtf8(kVirtualText);
      // Only the leading name is translated; whatever follows it in the port's name is kept.
      const QString port = shown.port.startsWith(virtualName)
                               ? tr(kVirtualText) + shown.port.mid(virtualName.size())
                               : shown.port;
      return (shown.received ? QStringLiteral("← ") : QStringLiteral("→ ")) + port;
    }
    case Data: {
      const QString text = hexText(shown.bytes);
      // A stored meaning marks bytes that were cut, hence the ellipsis.
      return shown.meaning.empty() ? text : text + QStringLiteral(" …");
    }
    case Meaning:
      return meaningText(shown);
  }
  return {};
}

QString MonitorModel::meaningText(const MonitorRow& shown)
{
  // Drops come first, as deedText has no text for them.
  if (isDrop(shown)) {
    return droppedText(shown.deed, static_cast<int>(shown.dropped));
  }
  if (shown.received && shown.deed == Incoming::Deed::Reconnected) {
    return deedText(shown.deed);
  }
  // Uses the map saved with the row, so switching maps later doesn't rename the Tones of older
  // rows.
  const QString meaning = QString::fromStdString(
      shown.meaning.empty() ? messageMeaning(shown.bytes, shown.mapX5) : shown.meaning);
  return shown.received ? deedText(shown.deed) + QLatin1Char(' ') + meaning : meaning;
}

QString MonitorModel::deedText(Incoming::Deed deed)
{
  switch (deed) {
    case Incoming::Deed::Followed:
      return tr("(反映)");
    case Incoming::Deed::Passed:
      return tr("(スルー)");
    case Incoming::Deed::Ignored:
      return tr("(無視)");
    case Incoming::Deed::Reconnected:
      return tr("(再接続しました)");
    case Incoming::Deed::Malformed:
    case Incoming::Deed::Overflow:
      break;
  }
  return {};
}

QString MonitorModel::droppedText(Incoming::Deed deed, int count)
{
  return deed == Incoming::Deed::Malformed
             ? tr("(破損したメッセージ %n 件を破棄)", nullptr, count)
             : tr("(処理が追いつかずメッセージ %n 件を破棄)", nullptr, count);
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
    case Place:
      return tr("ポート");
    case Data:
      return tr("バイト");
    case Meaning:
      return tr("意味");
  }
  return {};
}

}  // namespace qm
