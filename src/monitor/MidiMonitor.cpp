#include "monitor/MidiMonitor.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "midi/MidiSession.h"
#include "widgets/EditorFont.h"
#include "widgets/ErrorBox.h"
#include "widgets/FileDialogLanguage.h"
#include "widgets/FormatSaveDialog.h"

namespace qm {

namespace {

// The height the window first opens with; its width is what a typical row needs.
constexpr int kFirstHeight = 360;
// The newest driver errors shown; the tooltip holds them all.
constexpr std::size_t kShownErrors = 3;
// What the columns are measured by: a time, the bytes of a parameter change, a port name as wide
// as the place column grows (longer ones are elided) and a typical meaning, received.
constexpr char kTimeSample[] = "00:00:00.000";
constexpr char kDataSample[] = "F0 42 30 36 41 12 00 64 00 F7";
constexpr int kWidestPlace = 40;
constexpr char kMeaningSample[] = "CH16 Tone A04:Spruce Gtr";

// A typical meaning of a received row, with the widest of what it did.
QString meaningSample(const QFontMetrics& metrics)
{
  QString widest;
  for (const auto deed :
       {Incoming::Deed::Followed, Incoming::Deed::Passed, Incoming::Deed::Ignored}) {
    const QString text = MonitorModel::deedText(deed);
    if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) {
      widest = text;
    }
  }
  return widest + QLatin1Char(' ') + QString::fromLatin1(kMeaningSample);
}

// The width a cell needs for text: the style's margin either side, the grid line and a digit
// to spare.
int cellWidth(const QTableView& view, const QString& text)
{
  const QFontMetrics metrics = view.fontMetrics();
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  return metrics.horizontalAdvance(text) + 2 * margin + 1 + metrics.horizontalAdvance('0');
}

// The monitor's list, as wide as its columns and a typical meaning: the window's first size
// follows from it.
class MonitorList : public QTableView {
 public:
  using QTableView::QTableView;

  QSize sizeHint() const override
  {
    int width = 2 * frameWidth() +
                style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar()) +
                cellWidth(*this, meaningSample(fontMetrics()));
    for (int column = 0; column < MonitorModel::Meaning; ++column) {
      width += columnWidth(column);
    }
    return {width, QTableView::sizeHint().height()};
  }
};

enum Side { Right, Below, Left, Above, kSides };

// The room on one side of `main` inside `area`, as high or as wide as the area.
QRect roomBeside(int side, const QRect& main, const QRect& area)
{
  switch (side) {
    case Right:
      return {QPoint(main.right() + 1, area.top()), area.bottomRight()};
    case Below:
      return {QPoint(area.left(), main.bottom() + 1), area.bottomRight()};
    case Left:
      return {area.topLeft(), QPoint(main.left() - 1, area.bottom())};
    default:
      return {area.topLeft(), QPoint(area.right(), main.top() - 1)};
  }
}

struct Placement {
  QRect monitor;     // with its frame
  QPoint mainShift;  // how far the main window moves aside
};

// Where the monitor first stands, its frame `first` large and at least `least`: beside the main
// window's frame `main`, so that it hides none of it, inside `area`. Right of it, else below,
// left or above it: the first side with room for all of it; with room for all of it on no side,
// the side that shows the most, the main window moving aside just enough where the room is
// below the monitor's minimum. Along that side from the main window's top or left, as far as
// the area allows. None where even moving the main window leaves no room (it fills the area).
std::optional<Placement> placeBeside(const QRect& main, const QRect& area, QSize first, QSize least)
{
  const auto surface = [](QSize size) { return qint64(size.width()) * size.height(); };
  int side = kSides;
  QSize shown;
  for (int i = 0; i < kSides; ++i) {
    const QSize fits = first.boundedTo(roomBeside(i, main, area).size());
    if (fits == first) {
      side = i;
      shown = fits;
      break;
    }
    if (!fits.isEmpty() && (side == kSides || surface(fits) > surface(shown))) {
      side = i;
      shown = fits;
    }
  }
  if (side == kSides) {
    return std::nullopt;
  }
  const QSize size = shown.expandedTo(least).boundedTo(area.size());
  const QRect room = roomBeside(side, main, area);
  const int wide = std::max(0, size.width() - room.width());
  const int high = std::max(0, size.height() - room.height());
  const std::array<QPoint, kSides> shifts{QPoint(-wide, 0), QPoint(0, -high), QPoint(wide, 0),
                                          QPoint(0, high)};
  const QRect moved = main.translated(shifts[static_cast<std::size_t>(side)]);
  if (!area.contains(moved)) {
    return std::nullopt;
  }
  const QRect next = roomBeside(side, moved, area);
  const int x = std::clamp(moved.left(), area.left(), area.right() + 1 - size.width());
  const int y = std::clamp(moved.top(), area.top(), area.bottom() + 1 - size.height());
  const std::array<QPoint, kSides> corners{QPoint(next.left(), y), QPoint(x, next.top()),
                                           QPoint(next.right() + 1 - size.width(), y),
                                           QPoint(x, next.bottom() + 1 - size.height())};
  return Placement{QRect(corners[static_cast<std::size_t>(side)], size),
                   shifts[static_cast<std::size_t>(side)]};
}

// A cell too narrow for its text shows it elided; its tooltip then holds the whole text.
class ElidedTips : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override
  {
    if (event->type() != QEvent::ToolTip) {
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle* style = view->style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    if (item.fontMetrics.horizontalAdvance(item.text) > room.width() - 2 * margin) {
      QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
};

QPushButton* button(const char* name, QWidget* parent)
{
  auto* push = new QPushButton(parent);
  push->setObjectName(name);
  return push;
}

// A read-only list of rows in the fixed font, all as high as a line, the last column taking the
// room left. Fixed sizes: measuring the contents of ten thousand rows would cost more than the
// rows.
// A list of rows as both tabs show them, its cells' elided texts whole in their tooltips.
QTableView* rowList(QTableView* view, const char* name, QAbstractItemModel* model,
                    QAbstractItemView::SelectionMode selection)
{
  view->setObjectName(name);
  view->setItemDelegate(new ElidedTips(view));
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(selection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the buttons below; the arrow keys move between the rows.
  view->setTabKeyNavigation(false);
  view->setWordWrap(false);
  view->setAlternatingRowColors(true);
  view->setFont(fixedFont());
  QHeaderView* rowsHeader = view->verticalHeader();
  rowsHeader->hide();
  rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
  rowsHeader->setDefaultSectionSize(view->fontMetrics().height() + 4);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

bool isSysEx(const std::vector<std::uint8_t>& bytes)
{
  return !bytes.empty() && bytes.front() == 0xF0;
}

}  // namespace

MidiMonitor::MidiMonitor(MidiSession& midi, std::function<bool()> mapX5, OpenStore openStore,
                         const RecList& records, QWidget* parent)
    : QWidget(parent, Qt::Window),
      port_(midi.output),
      input_(midi.input),
      openStore_(std::move(openStore)),
      feed_(model_, mapX5, this),
      records_(records, std::move(mapX5))
{
  setObjectName("MidiMonitor");

  MonitorTabs = new QTabWidget(this);
  MonitorTabs->setObjectName("MonitorTabs");
  MonitorTabs->addTab(buildMonitorPage(), QString());
  MonitorTabs->addTab(buildRecordPage(), QString());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MonitorTabs);

  retranslate();
  if (auto stored = readValue(*openStore_(), kMonitorGeometryValue)) {
    storedGeometry_ = QByteArray(reinterpret_cast<const char*>(stored->data()),
                                 static_cast<qsizetype>(stored->size()));
    placed_ = restoreGeometry(storedGeometry_);
  }

  connect(&model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) { rowsLeaving(last - first + 1); });
  connect(&model_, &QAbstractItemModel::rowsAboutToBeInserted, this, &MidiMonitor::rowsComing);
  connect(&model_, &QAbstractItemModel::rowsInserted, this, &MidiMonitor::followEnd);
  connect(&model_, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { fitPlace(first, last); });
  connect(MonitorView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
    if (!fitting_ && column < MonitorModel::Meaning) {
      sizedByUser_[static_cast<std::size_t>(column)] = true;
    }
  });
  connectGuarded(MonitorClear, &QPushButton::clicked, this, &MidiMonitor::MonitorClearClick);
  connectGuarded(MonitorPause, &QPushButton::toggled, this, &MidiMonitor::MonitorPauseClick);
  connectGuarded(MonitorSave, &QPushButton::clicked, this, &MidiMonitor::MonitorSaveClick);
  connect(DeleteLastRec, &QPushButton::clicked, this, &MidiMonitor::deleteLastRecRequested);

  observer_ = port_.addObserver([this](const Outgoing& message) { feed_.take(message); });
  input_.setObserver([this](const Incoming& message) { feed_.take(message); });
  // Errors come on any thread; those from before the monitor was made show at once.
  if (DriverLog* log = port_.driverLog()) {
    log->setListener([this] {
      QMetaObject::invokeMethod(
          this, [this] { guarded(this, [this] { showDriverErrors(); }); }, Qt::QueuedConnection);
    });
  }
  showDriverErrors();
}

QWidget* MidiMonitor::buildMonitorPage()
{
  auto* page = new QWidget;
  page->setObjectName("MonitorPage");
  MonitorNote = new QLabel(page);
  MonitorNote->setObjectName("MonitorNote");
  MonitorNote->setWordWrap(true);

  MonitorView =
      rowList(new MonitorList(page), "MonitorView", &model_, QAbstractItemView::ExtendedSelection);
  MonitorView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The widths follow the texts (fitColumns) in the language and font of the moment.
  MonitorView->installEventFilter(this);

  MonitorErrors = new QLabel(page);
  MonitorErrors->setObjectName("MonitorErrors");
  MonitorErrors->setTextFormat(Qt::PlainText);
  MonitorErrors->setWordWrap(true);
  MonitorErrors->setTextInteractionFlags(Qt::TextSelectableByMouse);
  MonitorErrors->hide();

  MonitorClear = button("MonitorClear", page);
  MonitorPause = button("MonitorPause", page);
  MonitorPause->setCheckable(true);
  MonitorSave = button("MonitorSave", page);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(MonitorClear);
  buttons->addWidget(MonitorPause);
  buttons->addWidget(MonitorSave);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(MonitorNote);
  layout->addWidget(MonitorView);
  layout->addWidget(MonitorErrors);
  layout->addLayout(buttons);
  return page;
}

// Read-only: the list changes only through "Rec", File > New and "Delete Last Entry".
QWidget* MidiMonitor::buildRecordPage()
{
  auto* page = new QWidget;
  page->setObjectName("RecordPage");
  RecordNote = new QLabel(page);
  RecordNote->setObjectName("RecordNote");
  RecordNote->setWordWrap(true);

  RecordView =
      rowList(new QTableView(page), "RecordView", &records_, QAbstractItemView::SingleSelection);
  const int digit = RecordView->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  RecordView->setColumnWidth(RecordModel::Number, digit * 8);
  RecordView->setColumnWidth(RecordModel::Tick, digit * 8);

  DeleteLastRec = button("DeleteLastRec", page);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DeleteLastRec);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(RecordNote);
  layout->addWidget(RecordView);
  layout->addLayout(buttons);
  recordsChanged();
  return page;
}

void MidiMonitor::recordsChanged()
{
  records_.follow();
  RecordView->scrollToBottom();
  DeleteLastRec->setEnabled(records_.rowCount() > 0);
}

MidiMonitor::~MidiMonitor()
{
  input_.setObserver(nullptr);
  port_.removeObserver(observer_);
  if (DriverLog* log = port_.driverLog()) {
    log->setListener(nullptr);
  }
}

void MidiMonitor::showDriverErrors()
{
  const DriverLog* log = port_.driverLog();
  const std::vector<std::string> errors =
      log != nullptr ? log->errors() : std::vector<std::string>{};
  MonitorErrors->setVisible(!errors.empty());
  QStringList shown;
  QStringList all;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const QString line = QString::fromStdString(errors[i]);
    all << line;
    if (i + kShownErrors >= errors.size()) {
      shown << tr("ドライバのエラー: %1").arg(line);
    }
  }
  MonitorErrors->setText(shown.join(QLatin1Char('\n')));
  MonitorErrors->setToolTip(all.join(QLatin1Char('\n')));
}

void MidiMonitor::retranslate()
{
  setWindowTitle(tr("MIDIモニタ"));
  MonitorNote->setText(
      tr("プログラムが MIDI システムに渡したメッセージ (→) と、MIDI 入力から受け取ったメッセージ "
         "(←) の一覧です。送ったものを楽器が受け取ったかどうかは分かりません。"));
  MonitorClear->setText(tr("クリア"));
  MonitorPause->setText(tr("一時停止"));
  MonitorSave->setText(tr("保存..."));
  MonitorTabs->setTabText(0, tr("メッセージ"));
  MonitorTabs->setTabText(1, tr("記録"));
  RecordNote->setText(
      tr("「Rec」で記録したパラメータの一覧です。SMF 形式と PRT "
         "形式の出力はこの一覧を書き出します。"));
  DeleteLastRec->setText(tr("最後の記録を削除"));
  MonitorView->setAccessibleName(tr("メッセージの一覧"));
  RecordView->setAccessibleName(tr("記録の一覧"));
  model_.retranslate();
  records_.retranslate();
  showDriverErrors();
  fitColumns();
}

// Each column before the meaning as wide as its texts and its head need, unless the user sized
// it; the meaning takes the rest.
void MidiMonitor::fitColumns()
{
  const QHeaderView* heads = MonitorView->horizontalHeader();
  for (const auto& [column, sample] :
       {std::pair{MonitorModel::Time, kTimeSample}, std::pair{MonitorModel::Data, kDataSample}}) {
    if (!sizedByUser_[column]) {
      fitColumn(column, std::max(cellWidth(*MonitorView, sample), heads->sectionSizeHint(column)));
    }
  }
  if (!sizedByUser_[MonitorModel::Place]) {
    int widest = heads->sectionSizeHint(MonitorModel::Place);
    for (const auto fate :
         {Outgoing::Fate::Muted, Outgoing::Fate::NoPort, Outgoing::Fate::Replaced}) {
      widest = std::max(widest, cellWidth(*MonitorView, MonitorModel::notSentText(fate)));
    }
    fitColumn(MonitorModel::Place, widest);
    fitPlace(0, model_.rowCount() - 1);
  }
  MonitorView->updateGeometry();
}

void MidiMonitor::fitColumn(int column, int width)
{
  fitting_ = true;
  MonitorView->setColumnWidth(column, width);
  fitting_ = false;
}

// The place column grows to the widest port name with its direction mark among rows first..last,
// up to kWidestPlace digits. Consecutive rows nearly always share their port and direction: each
// is measured once per run of rows.
void MidiMonitor::fitPlace(int first, int last)
{
  if (sizedByUser_[MonitorModel::Place]) {
    return;
  }
  const int most = cellWidth(*MonitorView, QString(kWidestPlace, QLatin1Char('0')));
  int widest = MonitorView->columnWidth(MonitorModel::Place);
  const MonitorRow* measured = nullptr;
  for (int i = first; i <= last && widest < most; ++i) {
    const MonitorRow& row = model_.row(i);
    const bool named = row.received || row.fate == Outgoing::Fate::Sent;
    if (named &&
        (measured == nullptr || row.port != measured->port || row.received != measured->received)) {
      const QString text = model_.index(i, MonitorModel::Place).data().toString();
      widest = std::max(widest, std::min(most, cellWidth(*MonitorView, text)));
      measured = &row;
    }
  }
  if (widest > MonitorView->columnWidth(MonitorModel::Place)) {
    fitColumn(MonitorModel::Place, widest);
  }
}

QSize MidiMonitor::sizeHint() const
{
  const QSize hint = QWidget::sizeHint();
  return {hint.width(), std::max(hint.height(), kFirstHeight)};
}

void MidiMonitor::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  QWidget::changeEvent(event);
}

void MidiMonitor::listen()
{
  feed_.setListening(isVisible() && !MonitorPause->isChecked());
}

void MidiMonitor::showEvent(QShowEvent* event)
{
  // The first opening without a stored place: before the window appears.
  if (!std::exchange(placed_, true)) {
    guarded(this, [this] { placeBesideMainWindow(); });
  }
  QWidget::showEvent(event);
  listen();
  emit shownChanged(true);
}

void MidiMonitor::hideEvent(QHideEvent* event)
{
  QWidget::hideEvent(event);
  listen();
  guarded(this, [this] { storeGeometry(); });
  emit shownChanged(false);
}

// Its first size, beside the main window (see placeBeside), before it first appears.
void MidiMonitor::placeBesideMainWindow()
{
  QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  const QRect area = (main != nullptr ? main : this)->screen()->availableGeometry();
  resize(sizeHint().boundedTo(area.size()));
  if (main == nullptr) {
    return;
  }
  const QRect beside = main->frameGeometry();
  // Its own frame is not known before it first appears: taken to be the main window's.
  const QSize frame = beside.size() - main->size();
  const auto place = placeBeside(beside, area, sizeHint() + frame, minimumSizeHint() + frame);
  if (!place) {
    return;
  }
  resize(place->monitor.size() - frame);
  move(place->monitor.topLeft());
  if (!place->mainShift.isNull()) {
    main->move(main->pos() + place->mainShift);
  }
}

// Written when the user is done moving it: each time the window goes away, if it moved.
void MidiMonitor::storeGeometry()
{
  const QByteArray geometry = saveGeometry();
  if (geometry == storedGeometry_) {
    return;
  }
  storeValue(*openStore_(), kMonitorGeometryValue, Blob(geometry.begin(), geometry.end()));
  storedGeometry_ = geometry;
}

bool MidiMonitor::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == MonitorView && event->type() == QEvent::FontChange) {
    guarded(this, [this] { fitColumns(); });
  }
  if (watched == MonitorView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    guarded(this, [this] { copySelection(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool MidiMonitor::atEnd() const
{
  const QScrollBar* scroll = MonitorView->verticalScrollBar();
  return scroll->value() == scroll->maximum();
}

// A batch first makes room (the oldest rows leave), then comes in. The list follows the end
// unless the user scrolled up; then the rows in view stay in view.
void MidiMonitor::rowsLeaving(int count)
{
  follow_ = atEnd() ? Follow::End : Follow::Stay;
  stayAt_ = std::max(0, MonitorView->verticalScrollBar()->value() - count);
}

void MidiMonitor::rowsComing()
{
  if (follow_ == Follow::Undecided) {
    follow_ = atEnd() ? Follow::End : Follow::Keep;
  }
}

void MidiMonitor::followEnd()
{
  switch (std::exchange(follow_, Follow::Undecided)) {
    case Follow::End:
      MonitorView->scrollToBottom();
      break;
    case Follow::Stay:
      MonitorView->verticalScrollBar()->setValue(stayAt_);
      break;
    case Follow::Keep:
    case Follow::Undecided:
      break;
  }
}

void MidiMonitor::MonitorClearClick()
{
  model_.clear();
}

void MidiMonitor::MonitorPauseClick()
{
  listen();
}

void MidiMonitor::copySelection()
{
  QModelIndexList selected = MonitorView->selectionModel()->selectedRows();
  if (selected.isEmpty()) {
    return;
  }
  std::sort(selected.begin(), selected.end());
  QString text;
  for (const QModelIndex& index : selected) {
    text += model_.rowText(index.row()) + QLatin1Char('\n');
  }
  QApplication::clipboard()->setText(text);
}

void MidiMonitor::MonitorSaveClick()
{
  // Made on first use, like the other file dialogs: Qt's dialog is slow to build.
  if (MonitorSaveDialog == nullptr) {
    MonitorSaveDialog = new TFormatSaveDialog("MonitorSaveDialog", this);
    followLanguage(*MonitorSaveDialog);
  }
  MonitorSaveDialog->setWindowTitle(tr("モニタの内容を保存"));
  MonitorSaveDialog->setFormats(
      {{tr("SysEx メッセージ (*.syx)"), "syx"}, {tr("テキスト (*.txt)"), "txt"}});
  if (const auto chosen = MonitorSaveDialog->choose()) {
    saveRows(chosen->path, chosen->format == 0);
  }
}

// A .syx file holds what an instrument would have been sent: the System Exclusive messages that
// went out, none that came in. A .txt file holds every row as the list shows it. An empty file is
// not written: it would look like a save that worked.
void MidiMonitor::saveRows(const QString& path, bool asSysEx)
{
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < model_.rowCount(); ++i) {
    const MonitorRow& row = model_.row(i);
    if (asSysEx) {
      if (!row.received && isSysEx(row.bytes) && row.fate == Outgoing::Fate::Sent) {
        bytes.insert(bytes.end(), row.bytes.begin(), row.bytes.end());
      }
    } else {
      const QByteArray line = (model_.rowText(i) + QLatin1Char('\n')).toUtf8();
      bytes.insert(bytes.end(), line.begin(), line.end());
    }
  }
  if (bytes.empty()) {
    QMessageBox::information(this, QCoreApplication::applicationName(),
                             tr("保存するメッセージがありません。"));
    return;
  }
  writeFileOrReport(this, path, bytes);
}

}  // namespace qm
