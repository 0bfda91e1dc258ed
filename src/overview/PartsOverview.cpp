#include "overview/PartsOverview.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "contracts/EditListener.h"
#include "contracts/PageActions.h"
#include "contracts/PartsEditor.h"
#include "multi/PartParams.h"
#include "multi/ToneMaps.h"
#include "overview/PartsDelegate.h"
#include "overview/PartsText.h"
#include "widgets/Accessibility.h"
#include "widgets/ErrorBox.h"
#include "widgets/ScrollBar.h"

namespace qm {

namespace {

// One notch of a mouse wheel, in the eighths of a degree Qt counts.
constexpr int kNotch = 120;
// The most characters a typed number keeps.
constexpr qsizetype kLongestTyped = 12;
// The least width of a value column, in digits.
constexpr int kValueDigits = 7;

const PartParamKind& kindOf(int kind)
{
  return kPartParamKinds[static_cast<std::size_t>(kind)];
}

QString cellName(int part, int kind)
{
  const std::string_view caption = kindOf(kind).caption;
  return "CH" + QString::fromStdString(channelText(part)) + ' ' +
         QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

// The widest of the texts, measured a character at a time: shaping all 474 tone labels would
// cost most of the window's opening.
template <typename Texts>
int widest(const QFontMetrics& metrics, const Texts& texts)
{
  std::map<char, int> advance;
  int most = 0;
  for (const std::string& text : texts) {
    int width = 0;
    for (const char c : text) {
      auto [at, added] = advance.try_emplace(c, 0);
      if (added) {
        at->second = metrics.horizontalAdvance(QLatin1Char(c));
      }
      width += at->second;
    }
    most = std::max(most, width);
  }
  return most;
}

std::vector<std::string> labelsOf(int kind)
{
  std::vector<std::string> labels;
  const PartParamKind& param = kindOf(kind);
  for (int v = param.min; v <= param.max; ++v) {
    if (kind == kTone) {
      labels.push_back(toneLabel(v, false));
      labels.push_back(toneLabel(v, true));
    } else {
      labels.push_back(valueLabel(kind, v));
    }
  }
  return labels;
}

// The table as large as its 16 rows and 8 columns: the window opens showing all of it.
class PartsView : public QTableView {
 public:
  using QTableView::QTableView;

  QSize sizeHint() const override
  {
    int width = 2 * frameWidth() + verticalHeader()->width();
    for (int column = 0; column < model()->columnCount(); ++column) {
      width += columnWidth(column);
    }
    int height = 2 * frameWidth() + horizontalHeader()->height();
    for (int row = 0; row < model()->rowCount(); ++row) {
      height += rowHeight(row);
    }
    return {width, height};
  }
};

}  // namespace

TPartsOverview::TPartsOverview(PartsEditor& editor, PageActions& pages, EditListener& edits,
                               OpenStore openStore, const QList<QAction*>& partActions,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      editor_(editor),
      pages_(pages),
      edits_(edits),
      openStore_(std::move(openStore)),
      partActions_(partActions),
      model_(editor)
{
  setObjectName("PartsOverview");
  PartsTable = new PartsView(this);
  PartsTable->setObjectName("PartsTable");
  PartsTable->setModel(&model_);
  PartsTable->setItemDelegate(new PartsDelegate(PartsTable));
  PartsTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PartsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PartsTable->setWordWrap(false);
  PartsTable->setContextMenuPolicy(Qt::CustomContextMenu);
  PartsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  PartsTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Bold marks the row of the part shown alone, not the selection too.
  PartsTable->horizontalHeader()->setHighlightSections(false);
  PartsTable->verticalHeader()->setHighlightSections(false);
  PartsTable->installEventFilter(this);
  PartsTable->viewport()->installEventFilter(this);

  PartsLine = new QLabel(this);
  PartsLine->setObjectName("PartsLine");
  PartsLine->setTextFormat(Qt::PlainText);
  // A line of its own height whatever it says: a text coming or going moves nothing else.
  PartsLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PartsTable);
  layout->addWidget(PartsLine);

  retranslate();
  fitTable();
  PartsTable->setCurrentIndex(model_.index(editor_.curPart(), 0));
  if (auto stored = readValue(*openStore_(), kOverviewGeometryValue)) {
    storedGeometry_ = QByteArray(reinterpret_cast<const char*>(stored->data()),
                                 static_cast<qsizetype>(stored->size()));
    placed_ = restoreGeometry(storedGeometry_);
  }

  followGap_.setSingleShot(true);
  followGap_.setInterval(kFollowGap);
  connect(&followGap_, &QTimer::timeout, this, &TPartsOverview::showPendingValues);
  connectGuarded(PartsTable->verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
                 &TPartsOverview::showRowPart);
  connectGuarded(PartsTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
                 &TPartsOverview::cellLeft);
  connectGuarded(PartsTable, &QWidget::customContextMenuRequested, this,
                 &TPartsOverview::showContextMenu);
}

void TPartsOverview::retranslate()
{
  setWindowTitle(tr("全パート一覧"));
  PartsTable->setAccessibleName(tr("全パート一覧"));
  // What was being typed goes with its line, which was in the other language.
  typed_.clear();
  say({});
  model_.retranslate();
}

// Each column as wide as its widest value and its head, the row heads as wide as the marked one,
// in the font of the moment.
void TPartsOverview::fitTable()
{
  QHeaderView* heads = PartsTable->horizontalHeader();
  const QFontMetrics metrics = PartsTable->fontMetrics();
  const int margin =
      2 * (PartsTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, PartsTable) +
           1) +
      metrics.horizontalAdvance(QLatin1Char('0'));
  PartsTable->setColumnWidth(
      kTone, std::max(heads->sectionSizeHint(kTone), widest(metrics, labelsOf(kTone)) + margin));
  // The seven others alike, as the strips of a mixer, wide enough for a bar to be read.
  int valueWidth = metrics.horizontalAdvance(QString(kValueDigits, QLatin1Char('0'))) + margin;
  for (int kind = 1; kind < kKinds; ++kind) {
    valueWidth = std::max(
        {valueWidth, heads->sectionSizeHint(kind), widest(metrics, labelsOf(kind)) + margin});
  }
  for (int kind = 1; kind < kKinds; ++kind) {
    PartsTable->setColumnWidth(kind, valueWidth);
  }
  QHeaderView* rows = PartsTable->verticalHeader();
  rows->setDefaultSectionSize(metrics.height() + 8);
  QFont bold = rows->font();
  bold.setBold(true);
  const QFontMetrics boldMetrics(bold);
  int widestHead = 0;
  for (int part = 0; part < kParts; ++part) {
    widestHead = std::max(widestHead, boldMetrics.horizontalAdvance(PartsModel::markedHead(part)));
  }
  // The mark moving from row to row changes no width: nothing else is laid out or drawn again.
  rows->setFixedWidth(widestHead + 2 * rows->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8);
  PartsLine->setFixedHeight(PartsLine->fontMetrics().height() + 4);
  PartsTable->updateGeometry();
}

bool TPartsOverview::tableInUse() const
{
  return PartsTable->hasFocus() || menuOpen_;
}

std::vector<int> TPartsOverview::selectedParts() const
{
  std::set<int> rows;
  for (const QModelIndex& index : PartsTable->selectionModel()->selectedIndexes()) {
    rows.insert(index.row());
  }
  if (rows.empty()) {
    rows.insert(currentPart());
  }
  return {rows.begin(), rows.end()};
}

int TPartsOverview::currentPart() const
{
  const QModelIndex current = PartsTable->currentIndex();
  return current.isValid() ? current.row() : editor_.curPart();
}

void TPartsOverview::valueChanged(int part, int kind)
{
  if (followGap_.isActive()) {
    pending_.set(static_cast<std::size_t>(part * kKinds + kind));
    return;
  }
  model_.valueChanged(part, kind);
  tellValue(part, kind);
  followGap_.start();
}

void TPartsOverview::showPendingValues()
{
  if (pending_.none()) {
    return;
  }
  for (std::size_t cell = 0; cell < pending_.size(); ++cell) {
    if (pending_.test(cell)) {
      model_.valueChanged(static_cast<int>(cell) / kKinds, static_cast<int>(cell) % kKinds);
      tellValue(static_cast<int>(cell) / kKinds, static_cast<int>(cell) % kKinds);
    }
  }
  pending_.reset();
  followGap_.start();
}

// A screen reader keeps the name it read of a cell until it is told; the one in use hears the
// new value of its cell.
void TPartsOverview::tellValue(int part, int kind)
{
  const QModelIndex cell = model_.index(part, kind);
  announceCell(PartsTable, cell, true, false);
  if (cell == PartsTable->currentIndex() && PartsTable->hasFocus()) {
    tell(cell.data().toString().trimmed());
  }
}

// What the current cell tells a screen reader: its description, announced.
void TPartsOverview::tell(const QString& note)
{
  const QModelIndex current = PartsTable->currentIndex();
  model_.setNote(current, note);
  announceCell(PartsTable, current, false, true);
  if (PartsTable->hasFocus()) {
    announce(PartsTable, note);
  }
}

void TPartsOverview::partsReplaced()
{
  model_.partsReplaced();
  announceCell(PartsTable, PartsTable->currentIndex(), true, false);
}

void TPartsOverview::shownPartChanged(int part)
{
  model_.shownPartChanged(part);
}

void TPartsOverview::mapChanged()
{
  model_.mapChanged();
  announceCell(PartsTable, PartsTable->currentIndex(), true, false);
}

bool TPartsOverview::eventFilter(QObject* watched, QEvent* event)
{
  bool taken = false;
  if (watched == PartsTable && event->type() == QEvent::KeyPress) {
    guarded(this, [&] { taken = tableKey(static_cast<QKeyEvent*>(event)); });
  } else if (watched == PartsTable && event->type() == QEvent::FontChange) {
    guarded(this, [this] { fitTable(); });
  } else if (watched == PartsTable->viewport() && event->type() == QEvent::Wheel) {
    guarded(this, [&] { wheelOn(static_cast<QWheelEvent*>(event)); });
    taken = true;
  }
  return taken || QWidget::eventFilter(watched, event);
}

// The table's own keys move between cells; these change the value of the current one, or show
// its part.
bool TPartsOverview::tableKey(QKeyEvent* event)
{
  const QModelIndex current = PartsTable->currentIndex();
  if (!current.isValid()) {
    return false;
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if (modifiers == Qt::AltModifier) {
    switch (key) {
      case Qt::Key_Up:
        step(1);
        return true;
      case Qt::Key_Down:
        step(-1);
        return true;
      case Qt::Key_PageUp:
        step(TScrollBar::kPageStep);
        return true;
      case Qt::Key_PageDown:
        step(-TScrollBar::kPageStep);
        return true;
      case Qt::Key_Home:
        toEnd(false);
        return true;
      case Qt::Key_End:
        toEnd(true);
        return true;
      default:
        return false;
    }
  }
  if (modifiers != Qt::NoModifier) {
    return false;
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key == Qt::Key_Minus && typed_.isEmpty())) {
    typeDigit(QChar(key));
    return true;
  }
  switch (key) {
    case Qt::Key_Backspace:
      if (typed_.isEmpty()) {
        return false;
      }
      typed_.chop(1);
      say(typed_.isEmpty() ? QString() : tr("入力: %1").arg(typed_));
      return true;
    case Qt::Key_Escape:
      if (typed_.isEmpty()) {
        return false;
      }
      typed_.clear();
      say({});
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      enter();
      return true;
    case Qt::Key_F2:
      if (current.column() != kTone) {
        return false;
      }
      editor_.pickPartTone(current.row(), this);
      return true;
    case Qt::Key_Left:
      // Left of the first column is the row's head: the whole row, which Enter shows.
      if (current.column() != 0) {
        return false;
      }
      PartsTable->selectRow(current.row());
      return true;
    default:
      return false;
  }
}

void TPartsOverview::typeDigit(QChar c)
{
  // Longer than any range's number is out of range already: a held key adds no more.
  if (typed_.size() >= kLongestTyped) {
    return;
  }
  typed_ += c;
  say(tr("入力: %1").arg(typed_));
}

void TPartsOverview::enter()
{
  const QModelIndex current = PartsTable->currentIndex();
  const int part = current.row();
  const int kind = current.column();
  if (!typed_.isEmpty()) {
    const QString typed = std::exchange(typed_, QString());
    const std::optional<long> number = readTypedNumber(typed.toStdString());
    if (!number) {
      say(tr("%1: 「%2」は数ではありません").arg(cellName(part, kind), typed));
    } else if (!inKindRange(kind, *number)) {
      say(tr("%1: %2 は範囲外です (%3 から %4 まで)")
              .arg(cellName(part, kind), typed)
              .arg(kindOf(kind).min)
              .arg(kindOf(kind).max));
    } else {
      say({});
      editor_.setPartValue(part, kind, static_cast<int>(*number));
    }
    return;
  }
  if (PartsTable->selectionModel()->isRowSelected(part, {})) {
    showRowPart(part);
  } else if (kind == kTone) {
    editor_.pickPartTone(part, this);
  } else {
    say(tr("%1: 数を入力してから Enter を押してください").arg(cellName(part, kind)));
  }
}

void TPartsOverview::step(int steps)
{
  const QModelIndex current = PartsTable->currentIndex();
  const int kind = current.column();
  const int v = editor_.partPara().get(current.row(), kind);
  typed_.clear();
  say({});
  editor_.setPartValue(current.row(), kind, steppedValue(kind, v, steps));
}

void TPartsOverview::toEnd(bool top)
{
  const QModelIndex current = PartsTable->currentIndex();
  typed_.clear();
  say({});
  const PartParamKind& param = kindOf(current.column());
  editor_.setPartValue(current.row(), current.column(), top ? param.max : param.min);
}

// Each notch over a cell steps it by one, up raising it; the cell becomes the current one.
void TPartsOverview::wheelOn(QWheelEvent* event)
{
  const QModelIndex over = PartsTable->indexAt(event->position().toPoint());
  if (!over.isValid()) {
    return;
  }
  if (over != PartsTable->currentIndex()) {
    PartsTable->setCurrentIndex(over);
  }
  wheelEighths_ += event->angleDelta().y();
  const int notches = wheelEighths_ / kNotch;
  wheelEighths_ -= notches * kNotch;
  if (notches != 0) {
    step(notches);
  }
}

void TPartsOverview::showRowPart(int part)
{
  edits_.otherAction();
  pages_.goToPart(part);
}

// A run of changes of one cell is one undo step: leaving the cell ends it.
void TPartsOverview::cellLeft()
{
  typed_.clear();
  wheelEighths_ = 0;
  model_.setNote({}, {});
  say({});
  edits_.otherAction();
}

void TPartsOverview::showContextMenu(const QPoint& at)
{
  const QModelIndex over = PartsTable->indexAt(at);
  // A click outside the selection picks that cell, as in a spreadsheet.
  if (over.isValid() && !PartsTable->selectionModel()->isSelected(over)) {
    PartsTable->setCurrentIndex(over);
  }
  QMenu menu(this);
  menu.addActions(partActions_);
  // Learning takes the cell under the pointer, even in a selection of many.
  if (over.isValid() && cellEntries_) {
    menu.addSeparator();
    const QPointer<TPartsOverview> self(this);
    const int part = over.row();
    const int kind = over.column();
    cellEntries_(menu, part, kind, [self, part, kind](bool waiting) {
      if (self) {
        self->markWaiting(part, kind, waiting);
      }
    });
  }
  menuOpen_ = true;
  menu.exec(PartsTable->viewport()->mapToGlobal(at));
  menuOpen_ = false;
}

void TPartsOverview::setCellEntries(CellEntries entries)
{
  cellEntries_ = std::move(entries);
}

void TPartsOverview::markWaiting(int part, int kind, bool waiting)
{
  learnWaiting_ = waiting;
  model_.setWaiting(waiting ? part : -1, kind);
  announceCell(PartsTable, model_.index(part, kind), true, false);
  showLine();
}

void TPartsOverview::say(const QString& line)
{
  line_ = line;
  showLine();
}

// The line is told to a screen reader on the current cell as it comes.
void TPartsOverview::showLine()
{
  PartsLine->setText(
      !line_.isEmpty() || !learnWaiting_
          ? line_
          : tr("MIDIラーン: 割り当てるコントローラを動かしてください (Escで取り消し)"));
  if (!PartsLine->text().isEmpty()) {
    tell(PartsLine->text());
  }
}

void TPartsOverview::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  QWidget::changeEvent(event);
}

void TPartsOverview::showEvent(QShowEvent* event)
{
  // The first opening without a stored place: before the window appears.
  if (!std::exchange(placed_, true)) {
    guarded(this, [this] { placeBesideMainWindow(); });
  }
  QWidget::showEvent(event);
  emit shownChanged(true);
}

void TPartsOverview::hideEvent(QHideEvent* event)
{
  QWidget::hideEvent(event);
  guarded(this, [this] { storeGeometry(); });
  emit shownChanged(false);
}

// Right of the main window where the screen has room for it, else below, left of or above it;
// else where the window manager puts it.
void TPartsOverview::placeBesideMainWindow()
{
  resize(sizeHint());
  QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (main == nullptr || main->screen() == nullptr) {
    return;
  }
  const QRect area = main->screen()->availableGeometry();
  const QRect beside = main->frameGeometry();
  // Its own frame is not known before it first appears: taken to be the main window's.
  const QSize outer = size() + beside.size() - main->size();
  for (const QPoint corner :
       {QPoint(beside.right() + 1, beside.top()), QPoint(beside.left(), beside.bottom() + 1)}) {
    if (area.contains(QRect(corner, outer))) {
      move(corner);
      return;
    }
  }
}

// Written when the user is done moving it: each time the window goes away, if it moved.
void TPartsOverview::storeGeometry()
{
  const QByteArray geometry = saveGeometry();
  if (geometry == storedGeometry_) {
    return;
  }
  storeValue(*openStore_(), kOverviewGeometryValue, Blob(geometry.begin(), geometry.end()));
  storedGeometry_ = geometry;
}

}  // namespace qm
