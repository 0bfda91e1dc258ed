#include "app/Mainform.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <deque>
#include <string_view>
#include <utility>

#include "about/About.h"
#include "app/EditHistory.h"
#include "app/InputMenu.h"
#include "app/SetupDocument.h"
#include "effect/EffectPage.h"
#include "guide/UserGuide.h"
#include "language/Language.h"
#include "midi/ParaMsgRead.h"
#include "monitor/MidiMonitor.h"
#include "monitor/TestNote.h"
#include "multi/MultiPage.h"
#include "overview/PartsCommands.h"
#include "overview/PartsOverview.h"
#include "platform/SettingsStore.h"
#include "record/RecordPanel.h"
#include "setup/Setup.h"
#include "widgets/Accessibility.h"
#include "widgets/DeviceList.h"
#include "widgets/EditorFont.h"
#include "widgets/ErrorBox.h"
#include "widgets/FocusFrame.h"
#include "widgets/Labels.h"
#include "widgets/TabWidget.h"

namespace qm {

namespace {

constexpr int kWidth = 369;
// The page control's height on each page; the window fits itself to it.
constexpr int kMultiPageHeight = 201;
constexpr int kEffectPageHeight = 169;
constexpr int kPanelHeight = 56;
// Qt's own names of the tab row's scroll buttons, translated by Qt's translations.
constexpr const char* kQtScrollLeft = "Scroll Left";
constexpr const char* kQtScrollRight = "Scroll Right";

// The shown name of the virtual output entries; the settings keep the untranslated one.
constexpr const char* kVirtualText = QT_TRANSLATE_NOOP("qm::TForm1", "Quillmere (仮想ポート)");
static_assert(std::string_view(kVirtualText) == MidiOutPort::kVirtualName);

QPushButton* topButton(const QString& name, const QString& caption, QWidget* parent, QRect geometry)
{
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setGeometry(geometry);
  return button;
}

// The menus and their items are made without texts: retranslate() sets them.
template <typename Into>
QMenu* menu(Into* into, const char* name)
{
  QMenu* made = into->addMenu(QString());
  made->setObjectName(name);
  return made;
}

// A received parameter change of the instrument's form, of a parameter the editor edits, its value
// inside its control's range: the parameter and the value as the setup takes them.
std::optional<std::pair<int, int>> receivedChange(Bytes message)
{
  const std::optional<ParaChange> change = readParaMsg(message);
  return change ? editedChange(change->param, change->raw) : std::nullopt;
}

// A received message the window follows: such a change on the global channel in use.
bool followed(Bytes message, int globalChannel)
{
  const std::optional<ParaChange> change = readParaMsg(message);
  return change && change->channel == globalChannel && receivedChange(message);
}

QAction* item(QMenu* menu, const char* name, const QList<QKeySequence>& keys = {})
{
  QAction* action = menu->addAction(QString());
  action->setObjectName(name);
  if (!keys.isEmpty()) {
    action->setShortcuts(keys);
  }
  return action;
}

}  // namespace

TForm1::TForm1(MidiSession& midi, QWidget* parent)
    : QMainWindow(parent), midi_(midi), port_(midi.output), input_(midi.input)
{
  setObjectName("Form1");
  setWindowTitle(QCoreApplication::applicationName());
  // System menu and minimize only: the window has one size per page.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(editorFont(17));
  openContextMenusByShiftF10(this);
  useReadableFocusFrames();
  Lang = new TLanguage(this);

  buildFrame();
  buildMenu();
  retranslate();
  guarded(this, [this] { FormCreate(); });
  guideTexts_ = std::make_unique<TGuideTexts>();
  guideTexts_->cover(this, Lang->current());
  // Connected after start-up, which sets the first page from code: only the user's page
  // changes run the handler.
  connectGuarded(PC, &QTabWidget::currentChanged, this, &TForm1::PCChange);
  // One size per page, on every window manager.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The page keys work from anywhere in the window, not only inside the page control; a page
  // change from them is the user's, like a click on the tab.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this,
            [this] { PC->setCurrentIndex(1 - PC->currentIndex()); });
  }
}

// The backend may still be connecting: its callback must not reach a window that has gone.
TForm1::~TForm1()
{
  port_.whenConnected(nullptr);
  // Before Qt deletes the controls: a held note ends through this window's switch, which must
  // still be whole then.
  delete Note;
}

void TForm1::buildFrame()
{
  auto* client = new QWidget(this);
  client->setObjectName("client");
  setCentralWidget(client);
  client->setFixedSize(kWidth, kMultiPageHeight + 1 + kPanelHeight);

  PC = new TTabWidget(client);
  PC->setObjectName("PC");
  PC->setGeometry(0, 0, kWidth, kMultiPageHeight);
  PC->tabBar()->setFont(latinFont(13));
  PC->tabBar()->setExpanding(false);
  Part = new TMultiPage(*this, PC);
  Effect = new TEffectPage(*this, PC);
  PC->addTab(Part, "Tr.Multi");
  PC->addTab(Effect, "ai2Effect");

  // The four buttons sit in the tab row, right of the two tabs.
  QFont buttonFont = font();
  buttonFont.setPixelSize(13);
  PageP = topButton("PageP", "+", client, {176, 1, 30, 21});
  PageM = topButton("PageM", "-", client, {208, 1, 30, 21});
  PInit = topButton("PInit", "Init", client, {240, 1, 52, 21});

  Ctrl = new QFrame(client);
  Ctrl->setObjectName("Ctrl");
  Ctrl->setFrameShape(QFrame::StyledPanel);
  Ctrl->setGeometry(0, PC->height() + 1, kWidth, kPanelHeight);
  Recorder = new TRecordPanel(*this, client, buttonFont, Ctrl, this);
  Note = new TTestNote(
      port_, [this](Bytes message) { return ExcOut(message); }, [this] { return Part->curPart(); },
      Ctrl, this);
  for (QPushButton* button : {PageP, PageM, PInit}) {
    button->setFont(buttonFont);
    button->raise();
  }

  staticLabel("Select", Ctrl, {6, 4, 52, 22});
  Select = new QLabel("Tone", Ctrl);
  Select->setObjectName("Select");
  Select->setGeometry(60, 4, 100, 22);

  EXC_SW = new QCheckBox("MIDI", Ctrl);
  EXC_SW->setObjectName("EXC_SW");
  EXC_SW->setLayoutDirection(Qt::RightToLeft);  // caption left of the box
  EXC_SW->setChecked(true);
  EXC_SW->setGeometry(6, 29, 62, 24);
  Midi_out = new TDeviceList(Ctrl);
  Midi_out->setObjectName("Midi_out");
  // On Linux, Qt names a list by the label it is the buddy of; this one is for screen readers.
  deviceCaption_ = new QLabel(Ctrl);
  deviceCaption_->setBuddy(Midi_out);
  deviceCaption_->hide();
  Midi_out->setGeometry(72, 29, 186, 24);
  Midi_out->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  describeByEntry(Midi_out);

  connectGuarded(PageP, &QPushButton::clicked, Part, &TMultiPage::PagePClick);
  connect(Part, &TMultiPage::shownPartChanged, this, &TForm1::tellShownPart);
  connectGuarded(PageM, &QPushButton::clicked, Part, &TMultiPage::PageMClick);
  connectGuarded(PInit, &QPushButton::clicked, this, &TForm1::PInitClick);
  connectGuarded(Midi_out, &QComboBox::activated, this, &TForm1::Midi_outChange);
  connectGuarded(Midi_out, &TDeviceList::popupRequested, this, &TForm1::RefreshPorts1Click);
  connectGuarded(EXC_SW, &QCheckBox::toggled, this, &TForm1::EXC_SWClick);
}

void TForm1::buildMenu()
{
  // The menu bar has the size of a desktop's menu font rather than the window's 17 px, so that
  // its five menus fit the fixed width in Japanese too.
  menuBar()->setFont(editorFont(15));
  File1 = menu(menuBar(), "File1");
  New1 = item(File1, "New1", {QKeySequence(Qt::CTRL | Qt::Key_N)});
  OpenSetup1 = item(File1, "OpenSetup1", {QKeySequence(Qt::CTRL | Qt::Key_O)});
  RecentSetups1 = menu(File1, "RecentSetups1");
  SaveSetup1 = item(File1, "SaveSetup1", {QKeySequence(Qt::CTRL | Qt::Key_S)});
  SaveSetupAs1 = item(File1, "SaveSetupAs1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  File1->addSeparator();
  SMF1 = item(File1, "SMF1", {QKeySequence(Qt::CTRL | Qt::Key_M)});
  prt_out = item(File1, "prt_out", {QKeySequence(Qt::CTRL | Qt::Key_P)});
  File1->addSeparator()->setObjectName("N1");
  Exit1 = item(File1, "Exit1", {QKeySequence(Qt::CTRL | Qt::Key_Q)});
  // Undo's and Redo's texts name the step; the history sets them.
  Edit1 = menu(menuBar(), "Edit1");
  Undo1 = item(Edit1, "Undo1", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  Redo1 =
      item(Edit1, "Redo1",
           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Edit1->addSeparator();
  CopyPart1 = item(Edit1, "CopyPart1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
  PastePart1 = item(Edit1, "PastePart1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)});
  ResetParts1 = item(Edit1, "ResetParts1");
  buildMidiMenu();
  View1 = menu(menuBar(), "View1");
  Monitor1 = item(View1, "Monitor1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)});
  Monitor1->setCheckable(true);
  PartsOverview1 = item(View1, "PartsOverview1", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
  PartsOverview1->setCheckable(true);
  Lang->addMenu(View1);
  Help1 = menu(menuBar(), "Help1");
  UserGuide1 = item(Help1, "UserGuide1", {QKeySequence(Qt::Key_F1)});
  About1 = item(Help1, "About1");

  Document = new SetupDocument(*this, *this, RecentSetups1);
  History = new EditHistory(*this, *this, Undo1, Redo1, this);
  Parts = new TPartsCommands(*Part, this);
  // The history hears of each of the user's edits and other actions: the pages, the panels, the
  // document and the window's handlers report their own; a menu command, and a click of the
  // switch (whose handler runs for the code's changes too), are told here. Each submenu tells of
  // its own commands: the menu above it hears of them only while the submenu was opened from it.
  Part->setEditListener(History);
  Effect->setEditListener(History);
  Recorder->setEditListener(History);
  Note->setEditListener(History);
  Document->setEditListener(History);
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
    connectGuarded(menu, &QMenu::triggered, History, &EditHistory::otherAction);
  }
  connectGuarded(EXC_SW, &QAbstractButton::clicked, History, &EditHistory::otherAction);
  connectGuarded(New1, &QAction::triggered, Recorder, &TRecordPanel::New1Click);
  connectGuarded(OpenSetup1, &QAction::triggered, Document, &SetupDocument::OpenSetup1Click);
  connectGuarded(SaveSetup1, &QAction::triggered, Document, &SetupDocument::SaveSetup1Click);
  connectGuarded(SaveSetupAs1, &QAction::triggered, Document, &SetupDocument::SaveSetupAs1Click);
  connectGuarded(SMF1, &QAction::triggered, Recorder, &TRecordPanel::SMF1Click);
  connectGuarded(prt_out, &QAction::triggered, Recorder, &TRecordPanel::prt_outClick);
  connectGuarded(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  connectGuarded(Undo1, &QAction::triggered, History, &EditHistory::Undo1Click);
  connectGuarded(Redo1, &QAction::triggered, History, &EditHistory::Redo1Click);
  connectGuarded(SendAll1, &QAction::triggered, this, &TForm1::sendSetup);
  connectGuarded(UserGuide1, &QAction::triggered, this, &TForm1::UserGuide1Click);
  connectGuarded(About1, &QAction::triggered, this, &TForm1::About1Click);
  connectGuarded(Monitor1, &QAction::toggled, this, &TForm1::Monitor1Click);
  connectGuarded(CopyPart1, &QAction::triggered, Parts, &TPartsCommands::CopyPart1Click);
  connectGuarded(PastePart1, &QAction::triggered, Parts, &TPartsCommands::PastePart1Click);
  connectGuarded(ResetParts1, &QAction::triggered, Parts, &TPartsCommands::ResetParts1Click);
  connectGuarded(PartsOverview1, &QAction::toggled, this, &TForm1::PartsOverview1Click);
}

// The MIDI menu and its items, in their order.
void TForm1::buildMidiMenu()
{
  Midi1 = menu(menuBar(), "Midi1");
  SendAll1 = item(Midi1, "SendAll1", {QKeySequence(Qt::CTRL | Qt::Key_T)});
  TestNote1 = item(Midi1, "TestNote1");
  RefreshPorts1 = item(Midi1, "RefreshPorts1", {QKeySequence(Qt::Key_F5)});
  Midi1->addSeparator();
  Pacing1 = item(Midi1, "Pacing1");
  Pacing1->setCheckable(true);
  // Decided on the driver's thread as each message comes, so that the monitor lists it with
  // what it did.
  input_.setFollowRule(&followed);
  Input = new TInputMenu(input_, Midi1, this);
  connectGuarded(Input, &TInputMenu::globalChannelChosen, this, &TForm1::GlobalChannelChange);
  connectGuarded(Input, &TInputMenu::messagesWaiting, this, &TForm1::followInput);
  Learn = new TLearning(*this, input_, Midi1, this);
  offerLearning();
  // After the handlers: Thru follows the switch and the part shown.
  connect(EXC_SW, &QCheckBox::toggled, Input, &TInputMenu::setOutputOn);
  for (QPushButton* button : {PageP, PageM}) {
    connect(button, &QPushButton::clicked, Input, [this] { Input->setShownPart(Part->curPart()); });
  }
  connectGuarded(TestNote1, &QAction::triggered, Note, &TTestNote::TestNote1Click);
  connectGuarded(RefreshPorts1, &QAction::triggered, this, &TForm1::RefreshPorts1Click);
  connectGuarded(Pacing1, &QAction::triggered, this, &TForm1::Pacing1Click);
}

// Every text the window itself shows, in the language now chosen: once built, and on every switch.
// The pages, the panels and the dialogs see to their own.
void TForm1::retranslate()
{
  PageP->setToolTip(tr("ＣＨを順送りに出します。"));
  PageM->setToolTip(tr("ＣＨを逆送りに進めます。"));
  PageP->setAccessibleName(tr("次のパート"));
  PageM->setAccessibleName(tr("前のパート"));
  tellShownPart();
  PInit->setToolTip(tr("現在のパラメータを初期値にします"));
  EXC_SW->setAccessibleName(tr("MIDI 送信"));
  deviceCaption_->setText(tr("MIDI 出力デバイス"));
  File1->setTitle(tr("ファイル(&F)"));
  New1->setText(tr("新規作成(&N)"));
  OpenSetup1->setText(tr("セットアップを開く(&O)..."));
  RecentSetups1->setTitle(tr("最近使ったセットアップ(&R)"));
  Document->retranslate();
  SaveSetup1->setText(tr("セットアップを保存(&S)"));
  SaveSetupAs1->setText(tr("セットアップに名前を付けて保存(&A)..."));
  SMF1->setText(tr("SMF型式に出力(&E)"));
  prt_out->setText(tr("PRT形式に出力(&P)"));
  Exit1->setText(tr("終了(&X)"));
  Edit1->setTitle(tr("編集(&E)"));
  History->retranslate();
  CopyPart1->setText(tr("パートをコピー(&C)"));
  PastePart1->setText(tr("パートに貼り付け(&P)"));
  ResetParts1->setText(tr("パートを初期値に戻す(&D)"));
  Midi1->setTitle(tr("MIDI(&M)"));
  SendAll1->setText(tr("全パラメータを送信(&S)"));
  TestNote1->setText(tr("テストノート(&N)"));
  RefreshPorts1->setText(tr("デバイス一覧を更新(&U)"));
  Pacing1->setText(tr("ケーブルの速度に合わせて送る(&P)"));
  Input->retranslate();
  Learn->retranslate();
  View1->setTitle(tr("表示(&V)"));
  Monitor1->setText(tr("MIDIモニタ(&M)"));
  PartsOverview1->setText(tr("全パート一覧(&P)"));
  Help1->setTitle(tr("ヘルプ(&H)"));
  UserGuide1->setText(tr("ユーザーガイド(&G)"));
  About1->setText(tr("バージョン情報(&A)..."));
  if (guideTexts_) {
    guideTexts_->retranslate(Lang->current());
  }
  // Qt names the tab row's scroll buttons for screen readers only when it makes them.
  for (QToolButton* button : PC->tabBar()->findChildren<QToolButton*>()) {
    if (button->objectName() == "ScrollLeftButton") {
      button->setAccessibleName(QCoreApplication::translate("QTabBar", kQtScrollLeft));
    } else if (button->objectName() == "ScrollRightButton") {
      button->setAccessibleName(QCoreApplication::translate("QTabBar", kQtScrollRight));
    }
  }
}

void TForm1::FormCreate()
{
  settings_ = Settings{};
  try {
    SettingsStore::ensureExists();
    SettingsStore::InitCfg(0, settings_);
  } catch (const SettingsError& e) {
    // Start-up goes on with the defaults for whatever was not read.
    reportError(this, errorText(e));
  }
  const bool pacing = SettingsStore::load(kPacingValue).value_or(false);
  Pacing1->setChecked(pacing);
  port_.setPacing(pacing);

  Part->setMap(settings_.MapX5);
  PC->setCurrentWidget(Part);
  ParaMsg_ = onGlobalChannel(kParaMsgStart, Input->globalChannel());

  if (port_.connected()) {
    startPort();
    return;
  }
  // A JACK server can take tens of milliseconds to answer: the window comes up without waiting,
  // every editing state set, and the device list and the switch follow once it has answered.
  Midi_out->setEnabled(false);
  EXC_SW->setEnabled(false);
  port_.whenConnected([this] {
    QMetaObject::invokeMethod(
        this, [this] { guarded(this, [this] { startPort(); }); }, Qt::QueuedConnection);
  });
}

// The device list, the stored device opened and the start-up message, once. Whatever needs the
// port before the MIDI services have answered comes here first and waits for them, so that its
// messages follow the start-up message, in their order.
void TForm1::startPort()
{
  if (std::exchange(portStarted_, true)) {
    return;
  }
  try {
    port_.enumerate(settings_.OutDevIndex, settings_.deviceName);
  } catch (...) {
    // The list shows what could be listed ("(None)" at least) and stays usable: F5 or opening
    // it tries the start again. The switch waits as while connecting.
    startFailed_ = true;
    fillDeviceList();
    Midi_out->setEnabled(true);
    EXC_SW->setEnabled(false);
    throw;
  }
  fillDeviceList();
  Midi_out->setEnabled(true);

  // With no entry to open at all the switch shows that like a failed open.
  const bool failed = port_.entries().size() == 1 || port_.Init();
  applyOpenResult(failed);
  ExcOut(modeChange());
  Input->start();
}

void TForm1::fillDeviceList()
{
  Midi_out->clear();
  for (int entry = 0; entry < static_cast<int>(port_.entries().size()); ++entry) {
    Midi_out->addItem(deviceText(entry));
  }
  Midi_out->setCurrentIndex(port_.chosen());
}

// A device is marked " (切断)" when it has gone, and, chosen, while its port does not reach it or
// the switch shows a failed open: the list never shows a port as connected when it is not.
QString TForm1::deviceText(int entry) const
{
  const PortEntry& listed = port_.entries()[static_cast<std::size_t>(entry)];
  const QString name = QString::fromStdString(listed.name);
  switch (listed.kind) {
    case PortEntry::Kind::None:
      break;
    case PortEntry::Kind::Device:
      if (entry == port_.chosen() && (!EXC_SW->isEnabled() || !port_.isLinked())) {
        return name + tr(" (切断)");
      }
      break;
    case PortEntry::Kind::Gone:
      return name + tr(" (切断)");
    case PortEntry::Kind::Virtual:
      // The API's mark follows the name.
      return tr(kVirtualText) + name.mid(QString::fromUtf8(kVirtualText).size());
  }
  return name;
}

// After every open, close or failure of the chosen port.
void TForm1::showChosenDevice()
{
  if (port_.chosen() >= 1 && port_.chosen() < Midi_out->count()) {
    Midi_out->setItemText(port_.chosen(), deviceText(port_.chosen()));
  }
}

void TForm1::applyOpenResult(bool failed)
{
  EXC_SW->setChecked(true);
  EXC_SW->setEnabled(true);
  if (failed) {
    showFailedOpen();
  }
  showChosenDevice();
}

// Off and disabled: only a new pick in the list can leave this state.
void TForm1::showFailedOpen()
{
  EXC_SW->setEnabled(false);
  EXC_SW->setChecked(false);
  showChosenDevice();
}

bool TForm1::ExcOut(Bytes message)
{
  startPort();
  if (!EXC_SW->isChecked()) {
    port_.mute(message);
    return false;
  }
  port_.send(message);
  // The port went away under the editor (its JACK server stopped): show it as a failed open,
  // so the user knows to pick the device again.
  if (!port_.isOpen()) {
    showFailedOpen();
    return false;
  }
  return true;
}

void TForm1::ParaOut(int param, int value)
{
  fillParaMsg(ParaMsg_, param, value);
  ++paraCount_;
  ExcOut(ParaMsg_);
  // Every change of the setup goes out through here, after the page stored it.
  Document->noteEdit();
}

void TForm1::openSetupFile(const QString& path)
{
  guarded(this, [&] { Document->openFile(path); });
}

void TForm1::setSelect(const QString& text)
{
  Select->setText(text);
}

void TForm1::saveSettings()
{
  // The stored device is the port's: read only once the list is made.
  startPort();
  settings_.OutDevIndex = static_cast<std::uint8_t>(port_.OutDevIndex());
  settings_.MapX5 = Part->map();
  settings_.deviceName = port_.chosenName();
  SettingsStore::InitCfg(1, settings_);
}

void TForm1::Midi_outChange(int index)
{
  History->otherAction();
  startPort();
  port_.choose(index);
  const bool failed = port_.entries().size() == 1 || port_.Init();
  applyOpenResult(failed);
  ExcOut(GmOnMsg);
  ExcOut(modeChange());
  saveSettings();
}

// The list is made again; the chosen entry stays chosen wherever it moved, and is stored at its
// new place. A chosen device that has gone, a port that closed on its own, or one that no longer
// reaches its device (a JACK port that went and came back), shows as a failed open until the user
// picks an entry.
void TForm1::RefreshPorts1Click()
{
  if (std::exchange(startFailed_, false)) {
    portStarted_ = false;
    startPort();
    return;
  }
  startPort();
  const MidiOutPort::Refreshed refreshed = port_.refresh();
  const bool lost = refreshed.gone || (port_.chosen() >= 1 && !port_.isLinked());
  if (lost && EXC_SW->isEnabled()) {
    if (!EXC_SW->isChecked()) {
      port_.Init();  // the switch left the port open
    }
    showFailedOpen();
  }
  fillDeviceList();
  if (refreshed.moved) {
    saveSettings();
  }
  Input->refresh();
}

void TForm1::EXC_SWClick()
{
  startPort();
  bool open = true;
  if (port_.OutDevIndex() >= 1) {
    open = port_.reopen();
    ExcOut(modeChange());
  }
  if (!open) {
    EXC_SW->setChecked(false);
  }
  showChosenDevice();
}

void TForm1::PInitClick()
{
  History->otherAction();
  startPort();
  // A reopen that fails shows on the switch as after a failed pick, not as a working port_.
  if (port_.Init()) {
    showFailedOpen();
  }
  showChosenDevice();
  Part->resetPart();
}

std::optional<EditorHost::ShownEffect> TForm1::shownEffect() const
{
  if (PC->currentWidget() != Effect) {
    return std::nullopt;
  }
  return ShownEffect{Effect->fx(), Effect->selectedEffect()};
}

Setup TForm1::setup() const
{
  return Setup{Part->partPara(), Effect->fx()};
}

int TForm1::shownPart() const
{
  return Part->curPart();
}

void TForm1::showSetup(const Setup& setup)
{
  Part->showSetup(setup.parts);
  Effect->showSetup(setup.fx);
}

// MIDI > Send all, and after an open: setup order, through the switch, so that ParaMsg ends
// holding a parameter of the part the multi page shows.
void TForm1::sendSetup()
{
  ExcOut(modeChange());
  for (const auto& [param, value] : setupParamChanges(setup(), Part->curPart())) {
    ParaOut(param, value);
  }
}

// The page first, as the user's page change shows it; then the part, as "+" or "-" shows it.
void TForm1::goToPart(int part)
{
  if (PC->currentWidget() != Part) {
    PC->setCurrentWidget(Part);
  }
  if (Part->curPart() != part) {
    Part->goToPart(part);
    Input->setShownPart(part);
  }
}

int TForm1::globalChannel() const
{
  return Input->globalChannel();
}

std::array<std::uint8_t, 8> TForm1::modeChange() const
{
  return onGlobalChannel(ModeChangeMsg, Input->globalChannel());
}

// The module ignored what went out on the earlier channel: the mode change again, on the new one.
void TForm1::GlobalChannelChange(int channel)
{
  ParaMsg_[kGlobalChannelByte] = globalChannelByte(channel);
  History->otherAction();
  if (EXC_SW->isChecked() && port_.isOpen()) {
    ExcOut(modeChange());
  }
}

// What the input heard, in batches: the module's parameter changes that it marked followed, on
// the global channel of the moment they came (see followed), are shown as an opened setup's values
// are, and nothing more (nothing sent, recorded or undone; a change of the parameter whose undo
// step is being built ends that step); the controllers of MIDI Learn are learned or move their
// controls, whether following is on or not, unless MIDI Thru passed them on to the instrument
// (as it does the release of a pedal it passed down). Both in the order they came.
void TForm1::followInput()
{
  const std::deque<InboundMessage> messages = input_.take();
  Input->countDropped();
  Setup followed = setup();
  bool changed = false;
  const auto showFollowed = [&] {
    if (std::exchange(changed, false)) {
      showSetup(followed);
      Document->noteEdit();
    }
  };
  for (const InboundMessage& message : messages) {
    if (!message.passed && readControlChange(message.bytes)) {
      // A move starts from what the window shows.
      showFollowed();
      if (Learn->received(message.bytes)) {
        followed = setup();
      }
      continue;
    }
    if (!message.followed) {
      continue;
    }
    if (const auto taken = receivedChange(message.bytes);
        taken && setupParam(followed, taken->first) != taken->second) {
      setSetupParam(followed, taken->first, taken->second);
      History->valueFollowed(taken->first);
      changed = true;
    }
  }
  showFollowed();
}

// The bars and arrows of both pages offer MIDI Learn; an effect's control learns the parameter
// of the effect selected at that moment.
void TForm1::offerLearning()
{
  for (int kind = 0; kind < kKinds; ++kind) {
    Learn->addControl(Part->bar(kind), [kind] { return LearnTarget::bar(kind); });
  }
  for (const TEffectPage::ParamControl& control : Effect->paramControls()) {
    Learn->addControl(control.control, [this, param = control.param] {
      return LearnTarget::effect(param(Effect->selectedEffect()));
    });
  }
}

int TForm1::targetValue(const LearnTarget& target) const
{
  switch (target.kind) {
    case LearnTarget::Kind::Bar:
      return Part->partPara().get(Part->curPart(), target.param);
    case LearnTarget::Kind::Part:
      return Part->partPara().get(target.part, target.param);
    case LearnTarget::Kind::Effect:
      break;
  }
  return Effect->effectValue(target.param);
}

// Nothing switches page, part or effect: the bar of the part shown moves whichever page is shown.
void TForm1::moveTarget(const LearnTarget& target, int value)
{
  switch (target.kind) {
    case LearnTarget::Kind::Bar:
      Part->editValue(target.param, value);
      return;
    case LearnTarget::Kind::Part:
      Part->setPartValue(target.part, target.param, value);
      return;
    case LearnTarget::Kind::Effect:
      Effect->setEffectValue(target.param, value);
      return;
  }
}

void TForm1::endEditRun()
{
  History->otherAction();
}

// The page first; then the effect, as a click on its radio button selects it.
void TForm1::goToEffect(std::optional<int> effect)
{
  if (PC->currentWidget() != Effect) {
    PC->setCurrentWidget(Effect);
  }
  if (effect && Effect->selectedEffect() != *effect) {
    Effect->clickEffect(*effect);
  }
}

// An undone or redone paste or reset: the history hears nothing of it as a new edit.
void TForm1::putParts(const std::vector<int>& parts, const PartPara& values)
{
  Part->setParts(parts, values, PartsEdit::Paste);
}

void TForm1::editValue(int param, int value)
{
  if (param < kParts * kKinds) {
    Part->editValue(param / kParts, value);
  } else {
    Effect->editValue(param, value);
  }
}

// Changing page: the window fits itself to the page, the part buttons follow, and the shown
// page's state goes to the instrument again, so that it has what the user sees.
void TForm1::PCChange()
{
  History->otherAction();
  const bool effectShown = PC->currentWidget() == Effect;
  fitToPage(effectShown ? kEffectPageHeight : kMultiPageHeight);
  for (QPushButton* button : {PageP, PageM, PInit}) {
    button->setEnabled(!effectShown);
  }
  if (effectShown) {
    Effect->showAgain();
  } else {
    Part->showAgain();
  }
  Ctrl->move(0, PC->height() + 1);
}

// A reader on "+" or "-" hears the part each press shows.
void TForm1::tellShownPart()
{
  const QString shown =
      tr("表示中のパート: CH%1").arg(QString::fromStdString(channelText(Part->curPart())));
  PageP->setAccessibleDescription(shown);
  PageM->setAccessibleDescription(shown);
  for (QPushButton* button : {PageP, PageM}) {
    if (button->hasFocus()) {
      announce(button, shown);
    }
  }
}

void TForm1::fitToPage(int pageHeight)
{
  PC->resize(kWidth, pageHeight);
  centralWidget()->setFixedSize(kWidth, pageHeight + 1 + kPanelHeight);
  adjustSize();
}

void TForm1::Exit1Click()
{
  close();
}

// At the section of the control the pointer rests on in the window in use, else of the one with
// the keyboard: pointing at a control and pressing F1 asks about that one.
void TForm1::UserGuide1Click()
{
  QString anchor;
  if (QWidget* pointed = QApplication::widgetAt(QCursor::pos());
      pointed != nullptr && pointed->window() == QApplication::activeWindow()) {
    anchor = guideTexts_->sectionOf(pointed, Lang->current());
  }
  if (anchor.isEmpty()) {
    anchor = guideTexts_->sectionOf(QApplication::focusWidget(), Lang->current());
  }
  // Made on first use, like the monitor.
  if (!guide_) {
    guide_ = std::make_unique<TUserGuide>([this] { return Lang->current(); }, &SettingsStore::open,
                                          this);
  }
  guide_->showSection(anchor);
}

void TForm1::About1Click()
{
  // Made on first use rather than at start: its fonts would cost a sixth of the start-up.
  if (OKRightDlg == nullptr) {
    OKRightDlg = new TOKRightDlg(this);
  }
  OKRightDlg->exec();
}

void TForm1::Monitor1Click(bool shown)
{
  // Made on first use, like the About dialog.
  if (!monitor_) {
    monitor_ = std::make_unique<MidiMonitor>(
        midi_, [this] { return Part->map() != 0; }, &SettingsStore::open, Recorder->list(), this);
    connect(monitor_.get(), &MidiMonitor::shownChanged, Monitor1, &QAction::setChecked);
    // The record view follows the record panel's list; its one action is the panel's.
    connect(Recorder, &TRecordPanel::listChanged, monitor_.get(), &MidiMonitor::recordsChanged);
    connectGuarded(monitor_.get(), &MidiMonitor::deleteLastRecRequested, Recorder,
                   &TRecordPanel::DeleteLastRecClick);
    monitor_->addAction(UserGuide1);
    guideTexts_->cover(monitor_.get(), Lang->current());
  }
  monitor_->setVisible(shown);
}

void TForm1::PartsOverview1Click(bool shown)
{
  // Made on first use, like the monitor.
  if (!overview_) {
    overview_ =
        std::make_unique<TPartsOverview>(*Part, *this, *History, &SettingsStore::open,
                                         QList<QAction*>{CopyPart1, PastePart1, ResetParts1}, this);
    // The window's own keys for these work in the overview too.
    overview_->addActions({Undo1, Redo1, CopyPart1, PastePart1, ResetParts1, PartsOverview1});
    connect(overview_.get(), &TPartsOverview::shownChanged, PartsOverview1, &QAction::setChecked);
    connect(Part, &TMultiPage::valueChanged, overview_.get(), &TPartsOverview::valueChanged);
    connect(Part, &TMultiPage::partsReplaced, overview_.get(), &TPartsOverview::partsReplaced);
    connect(Part, &TMultiPage::shownPartChanged, overview_.get(),
            &TPartsOverview::shownPartChanged);
    connect(Part, &TMultiPage::mapChanged, overview_.get(), &TPartsOverview::mapChanged);
    Parts->setOverview(overview_.get());
    overview_->addAction(UserGuide1);
    guideTexts_->cover(overview_.get(), Lang->current());
    overview_->setCellEntries(
        [this](QMenu& menu, int part, int kind, std::function<void(bool)> mark) {
          Learn->addEntries(menu, LearnTarget::partParam(part, kind), std::move(mark));
        });
  }
  overview_->setVisible(shown);
}

// Written when the user changes it; the choice holds even when the write fails.
void TForm1::Pacing1Click(bool on)
{
  port_.setPacing(on);
  SettingsStore::store(kPacingValue, on);
}

void TForm1::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  // Centred on the screen the first time it is shown; where the user moves it after that is
  // theirs.
  if (!shownBefore_) {
    shownBefore_ = true;
    // The focus the window opens with is framed as one reached by Tab: the styles frame a
    // control's focus only once a key has moved it.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (const QScreen* screen = this->screen()) {
      move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    }
  }
}

void TForm1::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  QMainWindow::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
  // A question that fails is taken as a failed save: the setup is kept.
  bool leave = false;
  guarded(this, [&] { leave = Document->mayLeave(); });
  if (!leave) {
    event->ignore();
    return;
  }
  // Once the setup is settled, the close is always allowed, whatever the port says.
  guarded(this, [this] {
    Document->leave();
    startPort();
    if (monitor_) {
      monitor_->close();
    }
    if (overview_) {
      overview_->close();
    }
    if (guide_) {
      guide_->close();
    }
    // Nothing passed on by MIDI Thru follows the reset; and on JACK the input's port has closed
    // cycles before its client ends.
    input_.close();
    // What waits for the cable goes out first, for a second at most.
    port_.flushWithin(std::chrono::seconds(1));
    port_.reset();
    port_.close();
  });
  event->accept();
}

}  // namespace qm
