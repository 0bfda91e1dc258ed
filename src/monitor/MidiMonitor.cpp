#include "monitor/MidiMonitor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "record/FileWrite.h"
#include "widgets/EditorFont.h"
#include "widgets/ErrorBox.h"
#include "widgets/FileDialogLanguage.h"

namespace qm {

namespace {

constexpr QSize kFirstSize{800, 360};
// The newest driver errors shown; the tooltip holds them all.
constexpr std::size_t kShownErrors = 3;

QPushButton* button(const char* name, QWidget* parent)
{
  auto* push = new QPushButton(parent);
  push->setObjectName(name);
  return push;
}

bool isSysEx(const std::vector<std::uint8_t>& bytes)
{
  return !bytes.empty() && bytes.front() == 0xF0;
}

}  // namespace

MidiMonitor::MidiMonitor(MidiOutPort& port, std::function<bool()> mapX5, OpenStore openStore,
                         const RecList& records, QWidget* parent)
    : QWidget(parent, Qt::Window),
      port_(port),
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
  resize(kFirstSize);
  if (auto stored = readValue(*openStore_(), kMonitorGeometryValue)) {
    storedGeometry_ = QByteArray(reinterpret_cast<const char*>(stored->data()),
                                 static_cast<qsizetype>(stored->size()));
    restoreGeometry(storedGeometry_);
  }

  connect(&model_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex&, int first, int last) { rowsLeaving(last - first + 1); });
  connect(&model_, &QAbstractItemModel::rowsAboutToBeInserted, this, &MidiMonitor::rowsComing);
  connect(&model_, &QAbstractItemModel::rowsInserted, this, &MidiMonitor::followEnd);
  connectGuarded(MonitorClear, &QPushButton::clicked, this, &MidiMonitor::MonitorClearClick);
  connectGuarded(MonitorPause, &QPushButton::toggled, this, &MidiMonitor::MonitorPauseClick);
  connectGuarded(MonitorSave, &QPushButton::clicked, this, &MidiMonitor::MonitorSaveClick);

  observer_ = port_.addObserver([this](const Outgoing& message) { feed_.take(message); });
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

  MonitorView = new QTableView(page);
  MonitorView->setObjectName("MonitorView");
  MonitorView->setModel(&model_);
  MonitorView->setSelectionBehavior(QAbstractItemView::SelectRows);
  MonitorView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  MonitorView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MonitorView->setWordWrap(false);
  MonitorView->setAlternatingRowColors(true);
  MonitorView->setFont(fixedFont());
  // Fixed sizes: measuring the contents of ten thousand rows would cost more than the rows.
  QHeaderView* rowsHeader = MonitorView->verticalHeader();
  rowsHeader->hide();
  rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
  rowsHeader->setDefaultSectionSize(MonitorView->fontMetrics().height() + 4);
  QHeaderView* heads = MonitorView->horizontalHeader();
  heads->setSectionResizeMode(QHeaderView::Interactive);
  heads->setStretchLastSection(true);
  const int digit = MonitorView->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  MonitorView->setColumnWidth(MonitorModel::Time, digit * 14);
  MonitorView->setColumnWidth(MonitorModel::Destination, digit * 22);
  MonitorView->setColumnWidth(MonitorModel::Data, digit * 31);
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

  RecordView = new QTableView(page);
  RecordView->setObjectName("RecordView");
  RecordView->setModel(&records_);
  RecordView->setSelectionBehavior(QAbstractItemView::SelectRows);
  RecordView->setSelectionMode(QAbstractItemView::SingleSelection);
  RecordView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RecordView->setWordWrap(false);
  RecordView->setAlternatingRowColors(true);
  RecordView->setFont(fixedFont());
  QHeaderView* rowsHeader = RecordView->verticalHeader();
  rowsHeader->hide();
  rowsHeader->setSectionResizeMode(QHeaderView::Fixed);
  rowsHeader->setDefaultSectionSize(MonitorView->verticalHeader()->defaultSectionSize());
  RecordView->horizontalHeader()->setStretchLastSection(true);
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
      tr("プログラムが MIDI システムに渡したメッセージの一覧です。"
         "楽器が受け取ったかどうかは分かりません。"));
  MonitorClear->setText(tr("クリア"));
  MonitorPause->setText(tr("一時停止"));
  MonitorSave->setText(tr("保存..."));
  MonitorTabs->setTabText(0, tr("メッセージ"));
  MonitorTabs->setTabText(1, tr("記録"));
  RecordNote->setText(
      tr("「Rec」で記録したパラメータの一覧です。SMF 形式と PRT "
         "形式の出力はこの一覧を書き出します。"));
  DeleteLastRec->setText(tr("最後の記録を削除"));
  model_.retranslate();
  records_.retranslate();
  showDriverErrors();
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
  const QString sysExFilter = tr("SysEx メッセージ (*.syx)");
  const QString textFilter = tr("テキスト (*.txt)");
  // Made on first use, like the other file dialogs: Qt's dialog is slow to build.
  if (MonitorSaveDialog == nullptr) {
    MonitorSaveDialog = new QFileDialog(this);
    MonitorSaveDialog->setObjectName("MonitorSaveDialog");
    MonitorSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    MonitorSaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    followLanguage(*MonitorSaveDialog);
    MonitorSaveDialog->setDefaultSuffix("syx");
    connect(MonitorSaveDialog, &QFileDialog::filterSelected, MonitorSaveDialog,
            [this, sysExFilter](const QString& filter) {
              MonitorSaveDialog->setDefaultSuffix(filter == sysExFilter ? "syx" : "txt");
            });
  }
  MonitorSaveDialog->setWindowTitle(tr("モニタの内容を保存"));
  MonitorSaveDialog->setNameFilters({sysExFilter, textFilter});
  if (MonitorSaveDialog->exec() != QDialog::Accepted ||
      MonitorSaveDialog->selectedFiles().isEmpty()) {
    return;
  }
  const QString path = MonitorSaveDialog->selectedFiles().constFirst();
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool asSysEx = suffix == "syx" ||
                       (suffix != "txt" && MonitorSaveDialog->selectedNameFilter() == sysExFilter);
  saveRows(path, asSysEx);
}

// A .syx file holds what an instrument would have been sent: the System Exclusive messages that
// went out. A .txt file holds every row as the list shows it.
void MidiMonitor::saveRows(const QString& path, bool asSysEx)
{
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < model_.rowCount(); ++i) {
    const MonitorRow& row = model_.row(i);
    if (asSysEx) {
      if (isSysEx(row.bytes) && row.fate == Outgoing::Fate::Sent) {
        bytes.insert(bytes.end(), row.bytes.begin(), row.bytes.end());
      }
    } else {
      const QByteArray line = (model_.rowText(i) + QLatin1Char('\n')).toUtf8();
      bytes.insert(bytes.end(), line.begin(), line.end());
    }
  }
  if (const auto reason = writeFileAtomically(path, bytes)) {
    reportError(this, tr("'%1' に書き込めません: %2").arg(QDir::toNativeSeparators(path), *reason));
  }
}

}  // namespace qm
