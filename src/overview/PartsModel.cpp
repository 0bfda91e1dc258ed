/*
 * Answers a view from the editor's current values: nothing is cached here but the marked row, the
 * waiting cell and the noted cell with its text. The change methods update that state first and
 * then emit the signal for the cells or heads concerned, upon which a view asks data or headerData
 * again. So the editor must already hold a new value or map when it is reported here. The number
 * of rows and columns never changes, which is why plain model indexes can be kept between calls.
 */
#include "overview/PartsModel.h"

#include <QFont>
#include <utility>

#include "contracts/PartsEditor.h"
#include "multi/PartParams.h"
#include "multi/ToneMaps.h"

namespace qm {

namespace {

QString caption(int kind)
{
  const std::string_view text = kPartParamKinds[static_cast<std::size_t>(kind)].caption;
  // The length is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString head(int part)
{
  return "CH" + QString::fromStdString(channelText(part));
}

}  // namespace

PartsModel::PartsModel(const PartsEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), editor_(editor), marked_(editor.curPart())
{
}

int PartsModel::rowCount(const QModelIndex& parent) const
{
  // A valid parent is a cell, and the cells of a flat table have no children.
  return parent.isValid() ? 0 : kParts;
}

int PartsModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : kKinds;
}

QVariant PartsModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid()) {
    return {};
  }
  const int part = index.row();
  const int kind = index.column();
  const int v = editor_.partPara().get(part, kind);
  // A lambda, so that the label is built only for the two roles that need it.
  const auto text = [&] {
    return QString::fromStdString(kind == kTone ? toneLabel(v, editor_.mapX5())
                                                : valueLabel(kind, v));
  };
  switch (role) {
    case Qt::DisplayRole:
      return text();
    case ValueRole:
      return v;
    case LearnWaitingRole:
      // index is valid here, so it never equals waiting_ while no cell waits, as that is then an
      // invalid index.
      return index == waiting_;
    case Qt::AccessibleTextRole: {
      // What a screen reader says: the cell's part and parameter, then what it shows (without
      // the tone names' trailing spaces), and that it waits for MIDI Learn.
      const QString name = head(part) + ' ' + caption(kind) + ' ' + text().trimmed();
      return index == waiting_ ? tr("%1 (MIDIラーン待ち)").arg(name) : name;
    }
    case Qt::AccessibleDescriptionRole:
      return index == noted_ ? note_ : QString();
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(kind == kTone ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignCenter);
    default:
      return {};
  }
}

QString PartsModel::markedHead(int part)
{
  return QString::fromUtf8("▶ ") + head(part);
}

QVariant PartsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation == Qt::Horizontal) {
    return role == Qt::DisplayRole ? QVariant(caption(section)) : QVariant();
  }
  switch (role) {
    case Qt::DisplayRole:
      return section == marked_ ? markedHead(section) : head(section);
    case Qt::AccessibleTextRole:
      return section == marked_ ? tr("%1 (表示中)").arg(head(section)) : head(section);
    case Qt::ToolTipRole:
      return tr("ダブルクリックか Enter でマルチページに表示します");
    case Qt::FontRole:
      if (section == marked_) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags PartsModel::flags(const QModelIndex& index) const
{
  // Not editable through Qt's editors: the table's own keys change the values.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void PartsModel::valueChanged(int part, int kind)
{
  const QModelIndex cell = index(part, kind);
  emit dataChanged(cell, cell, {Qt::DisplayRole, ValueRole, Qt::AccessibleTextRole});
}

void PartsModel::partsReplaced()
{
  emit dataChanged(index(0, 0), index(kParts - 1, kKinds - 1),
                   {Qt::DisplayRole, ValueRole, Qt::AccessibleTextRole});
}

void PartsModel::shownPartChanged(int part)
{
  // Going from part 2 to part 5 refreshes heads 2 and 5, one losing the mark and one gaining it;
  // the same part again emits nothing.
  const int was = std::exchange(marked_, part);
  if (was != part) {
    emit headerDataChanged(Qt::Vertical, was, was);
    emit headerDataChanged(Qt::Vertical, part, part);
  }
}

void PartsModel::mapChanged()
{
  // ValueRole is left out: another map renames the tones, while their numbers stay.
  emit dataChanged(index(0, kTone), index(kParts - 1, kTone),
                   {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void PartsModel::setWaiting(int part, int kind)
{
  // A negative part clears the mark, whatever kind is. Both the old and the new cell are reported,
  // so the old one loses its frame.
  const QModelIndex was = std::exchange(waiting_, part < 0 ? QModelIndex() : index(part, kind));
  for (const QModelIndex& cell : {was, waiting_}) {
    if (cell.isValid()) {
      emit dataChanged(cell, cell, {LearnWaitingRole, Qt::AccessibleTextRole});
    }
  }
}

void PartsModel::setNote(const QModelIndex& cell, const QString& note)
{
  const QModelIndex was = std::exchange(noted_, cell);
  // Stored before the signals, since a directly connected view may read the description back while
  // they are emitted.
  note_ = note;
  for (const QModelIndex& changed : {was, noted_}) {
    if (changed.isValid()) {
      emit dataChanged(changed, changed, {Qt::AccessibleDescriptionRole});
    }
  }
}

void PartsModel::retranslate()
{
  // The translated head texts are made afresh at each request, so asking again is enough; the
  // column captions are not translated.
  emit headerDataChanged(Qt::Vertical, 0, kParts - 1);
}

}  // namespace qm
