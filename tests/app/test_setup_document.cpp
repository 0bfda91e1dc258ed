// Setups as documents in the real main window: opening through the open dialog, the recent list
// and the command line's entry; saving through the save dialog; the current file, the title and
// the unsaved-changes question; Send all. Device 1 of the recording backend is open, so every
// message the window sends shows in received().
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>
#include <deque>
#include <memory>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "RecordingBackend.h"
#include "SetupGestures.h"
#include "SetupSamples.h"
#include "SmfBuild.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "app/SetupDocument.h"
#include "effect/EffectPage.h"
#include "language/Language.h"
#include "multi/MultiPage.h"
#include "multi/ToneMaps.h"
#include "record/PrtWriter.h"
#include "record/RecordPanel.h"
#include "setup/SetupReader.h"
#include "setup/SetupWriter.h"
#include "widgets/UpDown.h"

namespace qm {

// Every parameter of a setup, for the messages of a failed comparison.
char* toString(const Setup& setup)
{
  // QCOMPARE finds this overload by argument-dependent lookup, which is why it stands in qm beside
  // Setup and not in the unnamed namespace below. QTest takes over the returned buffer and frees
  // it with delete[], so it has to come from QTest::toString and not from a local string.
  QStringList values;
  for (const auto& [param, value] : setupParamChanges(setup, 0)) {
    values << QString("%1=%2").arg(QString::fromStdString(setupParamName(param))).arg(value);
  }
  return QTest::toString(values.join(", "));
}

}  // namespace qm

using namespace qm;
using namespace qm::test;
using Button = QMessageBox::StandardButton;

namespace {

// Written the way ModalAnswers lists a message box: the icon's name, the window title, a colon,
// then the text. The literals starting with "Critical", "Information" and "Warning" further down
// follow the same form, so a changed icon fails a comparison as a changed text does.
const QString kQuestion = "Question Quillmere: セットアップへの変更を保存しますか?";
// This filter and the next are used both to pick a filter in the save dialog and to check its
// nameFilters(), so they have to match the dialog's strings character for character.
const QString kSyxFilter = "セットアップ (SysEx) (*.syx)";
const QString kMidFilter = "Standard MIDI File (*.mid)";
// Another maker's SysEx, 11 bytes: a GS reset.
const qm::build::ByteVector kGsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                     0x00, 0x7F, 0x00, 0x41, 0xF7};

// The pointer-and-size constructor copies the bytes, so the result does not depend on the vector,
// which is often a temporary of the calling expression. The size is passed along because SysEx
// data holds zero bytes.
QByteArray bytesOf(const std::vector<std::uint8_t>& bytes)
{
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Encodes with the program's own writer, so the expected files follow its format without a stored
// sample. curPart is the zero-based part shown at the time of saving; it has to match the window's
// part wherever the bytes are compared with a file the window wrote.
QByteArray syx(const Setup& setup, int curPart = 0)
{
  return bytesOf(encodeSetupSyx(setup, curPart));
}

QByteArray smf(const Setup& setup, int curPart = 0)
{
  return bytesOf(encodeSetupSmf(setup, curPart));
}

// A file that cannot be opened gives the text "(missing)" and not an empty array, so a failed
// comparison tells an absent file from an empty one.
QByteArray fileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Opening with WriteOnly truncates, so an existing file is replaced as a whole. The result is true
// only when the write accepted every byte; the file is closed when the local QFile goes out of
// scope, before the caller opens the path in the window.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The setup a file holds, read by the program's reader (the default setup when it holds none).
Setup setupIn(const QString& path)
{
  // Kept in a named variable because the Bytes made below only points into this array, which has
  // to live until readSetup has returned.
  const QByteArray bytes = fileBytes(path);
  const auto result = readSetup(
      Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
  // get_if gives null when the reader answered with something other than content, and then the
  // defaults are returned. A path that cannot be opened ends there too, as the placeholder text
  // from fileBytes is no setup.
  const auto* content = std::get_if<SetupFileContent>(&result);
  return content != nullptr ? content->setup : Setup{};
}

// The program shows paths with the platform's separators in its messages, its recent list and its
// settings, so expected texts pass through here while file access keeps Qt's forward slashes.
QString native(const QString& path)
{
  return QDir::toNativeSeparators(path);
}

// The main window as a user starts it, with device 1 open, and a folder for the files.
struct Session : EditorSession {
  // The stored settings name device 1, which is "Port A" here. A test that needs further settings
  // appends lines to storedDevice(1), as the recent list tests do.
  explicit Session(const QByteArray& stored = storedDevice(1))
  {
    startEditor({"Port A"}, stored);
    show();
  }

  // The program started again on the same settings.
  void restart()
  {
    // The order matters: the form was built on *output, so it has to be gone before output is
    // replaced. The backend and the settings stay as they are, which lets the new form read what
    // the old one stored.
    form.reset();
    output = std::make_unique<MidiSession>(*midi);
    form = std::make_unique<TForm1>(*output);
    show();
  }

  // Shared by the constructor and restart(). The outcome goes into a flag because a failed QVERIFY
  // would return from this helper only and let the test run on; each test checks opened itself
  // after constructing the session.
  void show()
  {
    form->show();
    opened =
        QTest::qWaitForWindowActive(form.get()) && child<QCheckBox>(*form, "EXC_SW")->isChecked();
    // Drops what the start-up sent, so that sent() lists only what the test itself causes.
    midi->clear();
  }

  // A shortcut of the window, which first takes the focus back from a closed dialog.
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
  {
    // Without the window in front no key is sent at all. The action then does not happen, and the
    // checks after the call fail on its absence.
    if (bringToFront(*form)) {
      QTest::keyClick(form.get(), Qt::Key(key), modifiers);
    }
  }

  // File > Open setup (Ctrl+O), choosing path; the boxes on the way are answered with buttons.
  // A file the setup filter hides is chosen under "all files", as a user has to.
  QStringList open(const QString& path, std::deque<Button> buttons = {}) const
  {
    // The suffix is compared as written, in small letters. "whole.bin" or "notes.txt" is not in
    // this list, so the answer first switches the dialog to the filter for all files and then
    // types the path.
    const bool shown = QStringList{"syx", "mid", "prt"}.contains(QFileInfo(path).suffix());
    ModalAnswers answers({shown ? chooseFile(path) : chooseFile("すべてのファイル (*)", path)},
                         std::move(buttons));
    // The answers have to be in place before the key is pressed: the dialog and its boxes run
    // modally inside this call, and when it returns all of them have been answered and listed.
    key(Qt::Key_O);
    return answers.boxes;
  }

  // File > Save setup as (Ctrl+Shift+S), typing path.
  QStringList saveAs(const QString& path) const
  {
    // No button answers are queued, so this suits a path that does not exist yet. Replacing a file
    // brings up a box, and the test for that builds its own ModalAnswers.
    ModalAnswers answers({chooseFile(path)});
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    return answers.boxes;
  }

  // The folder is a temporary one that belongs to the session, so the files of one session are
  // removed with it and cannot meet those of another.
  QString file(const QString& name) const { return files.path() + "/" + name; }
  // What the window holds in memory. setupOnThePages reads the same values back from the controls
  // instead; comparing both with one setup shows that the model and the display agree.
  Setup setup() const { return setupOf(*form).setup(); }
  QStringList sent() const { return receivedHex(*midi); }
  QScrollBar* bar(int kind) const
  {
    // The kinds count from 0 and the bars from 1: kind 1 (Level) is SC2 and kind 6 (Detune) is
    // SC7. The bars show one part at a time, so page() has to bring up the wanted channel first.
    return child<TMultiPage>(*form, "Part")->findChild<QScrollBar*>(QString("SC%1").arg(kind + 1));
  }
  // Each click moves on by one part, and after part 16 comes part 1 again: from channel 01, four
  // steps show channel 05 and sixteen come back to channel 01.
  void page(int steps) const
  {
    for (int i = 0; i < steps; ++i) {
      QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    }
  }
  // The recent files, without the unsaved setup that leads the list while the edits have no file.
  QStringList recentEntries() const
  {
    QStringList texts;
    // The menu holds more than files: actions that are hidden, separators and the entry of the
    // unsaved setup are passed over. What remains keeps the menu's order, with the most recent
    // file first.
    for (QAction* action : child<QMenu>(*form, "RecentSetups1")->actions()) {
      if (action->isVisible() && !action->isSeparator() &&
          action->objectName() != "UnsavedSetup1") {
        texts << action->text();
      }
    }
    return texts;
  }
  // The title the window system gets, in which Qt has already turned the "[*]" of windowTitle()
  // into "*" or nothing. Tests of the visible mark need this one, tests of the raw pattern
  // windowTitle().
  QString title() const { return form->windowHandle()->title(); }

  // Declared in this struct and not in EditorSession, so it is destroyed before the base with the
  // form and the settings.
  QTemporaryDir files;
  bool opened = false;
};

// A few edits of both pages by hand: Level of channel 01 at 90, Detune of channel 05 at -7, FX2
// selected with its first balance at 20. Ends on the effect page, channel 05 shown.
bool editBothPages(Session& s)
{
  // A step that fails ends the helper at once with false. Going on would apply the later edits to
  // the wrong part or page and make the caller's failure hard to read.
  if (!moveTo(s.bar(1), 90)) {
    return false;
  }
  // Four steps from channel 01 lead to channel 05. Callers rely on this: part 4 is the shown part
  // in the order they expect from Send all and in the files they expect from a save.
  s.page(4);
  if (!moveTo(s.bar(6), -7) || !clickTab(child<QTabWidget>(*s.form, "PC"), 1)) {
    return false;
  }
  // The effect has to be selected before the bar is moved, because Bal1 serves whichever effect is
  // selected; otherwise the 20 would land in FX1.
  QTest::mouseClick(child<QRadioButton>(*s.form, "EF2"), Qt::LeftButton);
  return moveTo(child<QScrollBar>(*s.form, "Bal1"), 20);
}

QString label(const std::string& text)
{
  return QString::fromStdString(text);
}

}  // namespace

// Each test builds a Session of its own, so no test depends on what another left behind and they
// can be run one by one. QtTest calls a slot once per row of the slot with the same name and
// "_data" added.
class SetupDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows vary what was on show before the opening, since that has to survive it: the page, the
  // part and the selected effect, all counted from zero. File format and entry point are spread
  // over the same rows instead of being multiplied with them.
  void openingShowsTheSetupQuietlyThenSendsItOnce_data()
  {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("mid");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("multi page, channel 01, .syx") << 0 << 0 << 0 << false << false;
    QTest::newRow("multi page, channel 03, .mid") << 0 << 2 << 0 << true << false;
    QTest::newRow("effect page, FX2, .syx") << 1 << 0 << 1 << false << false;
    QTest::newRow("effect page, FX1, channel 16, .mid") << 1 << 15 << 0 << true << false;
    QTest::newRow("command line, channel 06") << 0 << 5 << 0 << false << true;
  }

  void openingShowsTheSetupQuietlyThenSendsItOnce()
  {
    QFETCH(int, page);
    QFETCH(int, part);
    QFETCH(int, effect);
    QFETCH(bool, mid);
    QFETCH(bool, commandLine);
    Session s;
    QVERIFY(s.opened);
    // The window is brought into a state other than the one it starts in, so that an opening which
    // resets the view is noticed. The recording is made for the same reason: a record list that
    // holds entries shows a change in either direction.
    s.page(part);
    QTest::mouseClick(child<QRadioButton>(*s.form, "r3"),
                      Qt::LeftButton);  // the row checked stays checked
    QVERIFY(clickTab(child<QTabWidget>(*s.form, "PC"), page));
    if (effect == 1) {
      QTest::mouseClick(child<QRadioButton>(*s.form, "EF2"), Qt::LeftButton);
    }
    QTest::mouseClick(child<QPushButton>(*s.form, "Rec1"), Qt::LeftButton);
    const auto recordedBefore = child<TRecordPanel>(*s.form)->list().count();
    const QString select = child<QLabel>(*s.form, "Select")->text();
    // The file is encoded with the sample's own current part, while the expected order below uses
    // the part on show. The order of the messages in the file therefore has no say in what the
    // window displays or how it sends.
    const Setup extreme = samples::extremeSetup();
    const QString path = s.file(mid ? "extreme.mid" : "extreme.syx");
    QVERIFY(writeBytes(path, mid ? smf(extreme, samples::kExtremeCurPart)
                                 : syx(extreme, samples::kExtremeCurPart)));
    // The clicks above have sent messages of their own; from here on the list belongs to the
    // opening alone.
    s.midi->clear();

    // By the command line's entry no dialog is expected, so no answer is queued for one.
    ModalAnswers answers(commandLine ? std::deque<DialogAnswer>{}
                                     : std::deque<DialogAnswer>{chooseFile(path)});
    if (commandLine) {
      s.form->openSetupFile(path);
    } else {
      s.key(Qt::Key_O);
    }

    QCOMPARE(answers.boxes, QStringList{});
    // Nothing from the handlers while the controls were set: only the setup, in setup order.
    const QStringList order = setupOrder(extreme, part);
    // The whole list is compared, so one extra message from a control's handler, a repeated send
    // or another order fails here.
    QCOMPARE(s.sent(), order);
    // The host's parameter buffer has to hold the last message sent, as it would after an edit by
    // hand. A buffer left at an older message would show that the opening sent past the host.
    QCOMPARE(QString::fromStdString(toHex(
                 Message(hostOf(*s.form).ParaMsg().begin(), hostOf(*s.form).ParaMsg().end()))),
             order.last());
    QCOMPARE(s.setup(), extreme);
    QCOMPARE(child<QTabWidget>(*s.form, "PC")->currentIndex(), page);
    QCOMPARE(child<QLabel>(*s.form, "CH")->text(), label(channelText(part)));
    QVERIFY(child<QRadioButton>(*s.form, "r3")->isChecked());
    QCOMPARE(child<QLabel>(*s.form, "Select")->text(), select);
    QCOMPARE(child<TEffectPage>(*s.form, "Effect")->selectedEffect(), effect);
    QCOMPARE(child<TRecordPanel>(*s.form)->list().count(), recordedBefore);
    // The shown part's bars and labels.
    const std::array<QLabel*, kKinds> labels{
        child<QLabel>(*s.form, "ToneName"), child<QLabel>(*s.form, "Lv"),
        child<QLabel>(*s.form, "Pan"),      child<QLabel>(*s.form, "SendC"),
        child<QLabel>(*s.form, "SendD"),    child<QLabel>(*s.form, "Trans"),
        child<QLabel>(*s.form, "Detune"),   child<QLabel>(*s.form, "Bend")};
    // The label array above is in the order of the kinds, so one index serves the bar, the label
    // and the value. Kind 0 is the tone, whose text comes from toneLabel and not from valueLabel.
    for (int kind = 0; kind < kKinds; ++kind) {
      const int v = extreme.parts.get(part, kind);
      QCOMPARE(s.bar(kind)->value(), v);
      QCOMPARE(labels[std::size_t(kind)]->text(),
               label(kind == 0 ? toneLabel(v, false) : valueLabel(kind, v)));
    }
    // Both name labels, the placement, and the selected effect's controls.
    const auto& fx = extreme.fx.values;
    // Both effects show their names at once, but the other controls exist once and show the
    // selected effect. Their slots are therefore worked out from effect, while the name labels use
    // the fixed indexes 0 and 1.
    TEffectPage& e = *child<TEffectPage>(*s.form, "Effect");
    QCOMPARE(child<QLabel>(e, "EF1_name")->text(), label(effectNameLabel(0, fx[typeSlot(0)])));
    QCOMPARE(child<QLabel>(e, "EF2_name")->text(), label(effectNameLabel(1, fx[typeSlot(1)])));
    QCOMPARE(child<QComboBox>(e, "Place")->currentIndex(), fx[kPlaceSlot]);
    QCOMPARE(child<QComboBox>(e, "EfctBox")->currentIndex(), fx[typeSlot(effect)]);
    QCOMPARE(child<TUpDown>(e, "Source")->Position(), fx[sourceSlot(effect)]);
    QCOMPARE(child<TUpDown>(e, "Amount")->Position(), fx[amountSlot(effect)]);
    QCOMPARE(child<QScrollBar>(e, "Bal1")->value(), fx[bal1Slot(effect)]);
    QCOMPARE(child<QScrollBar>(e, "Bal2")->value(), fx[bal2Slot(effect)]);
    QCOMPARE(child<QLabel>(e, "Src")->text(),
             label(std::string(kSourceNames[std::size_t(fx[sourceSlot(effect)])])));
    QCOMPARE(child<QLabel>(e, "Src2")->text(), label(amountLabel(fx[amountSlot(effect)])));
    QCOMPARE(child<QLabel>(e, "DF_1")->text(), label(balanceLabel(fx[bal1Slot(effect)])));
    QCOMPARE(child<QLabel>(e, "DF_2")->text(), label(balanceLabel(fx[bal2Slot(effect)])));
    QCOMPARE(s.form->windowTitle(), QFileInfo(path).fileName() + "[*] - Quillmere");
    QCOMPARE(s.title(), QFileInfo(path).fileName() + " - Quillmere");
    QCOMPARE(s.form->windowFilePath(), path);
    // Read back as a user would: paging through every part, selecting each effect.
    QCOMPARE(setupOnThePages(*s.form), extreme);
  }

  // Enter while the name field's completion list shows accepts the dialog; the list goes with it.
  void theCompletionListClosesWithTheDialog()
  {
    Session s;
    QVERIFY(s.opened);
    // Two names that begin with the same letter: after "a" both a.syx and ab.syx match, so the
    // completion list has something to offer beyond the name being typed.
    const QString path = s.file("a.syx");
    QVERIFY(writeBytes(path, syx(samples::extremeSetup())));
    QVERIFY(writeBytes(s.file("ab.syx"), syx(samples::extremeSetup())));
    bool listShown = false;
    ModalAnswers answers({[&](QFileDialog& dialog) {
      auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name != nullptr);
      name->setFocus();
      // The last five characters of the path are "a.syx", so this types the folder with its
      // closing slash. The next pieces are the single letter "a", which opens the list, and
      // ".syx", which completes the name.
      QTest::keyClicks(name, path.left(path.size() - 5));
      QVERIFY(name->completer() != nullptr);
      // The folder's files are read in the background; the next letter brings up the list.
      QVERIFY(QTest::qWaitFor([&] { return name->completer()->completionCount() > 0; }, 3000));
      QTest::keyClicks(name, path.mid(path.size() - 5, 1));
      listShown = QTest::qWaitFor([&] { return name->completer()->popup()->isVisible(); }, 3000);
      QTest::keyClicks(name, ".syx");
      QTest::keyClick(name, Qt::Key_Return);
    }});
    s.key(Qt::Key_O);
    // Without this the test could pass with the list never shown, and then nothing would have been
    // left to close.
    QVERIFY(listShown);
    QCOMPARE(s.setup(), samples::extremeSetup());
    // Lets pending events run first, so that a popup whose hiding is still in the queue is not
    // counted as left open.
    QCoreApplication::processEvents();
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      QVERIFY2(!(window->isVisible() && window->windowType() == Qt::Popup),
               qPrintable(window->metaObject()->className()));
    }
  }

  void onlyAWholeSetupFileBecomesTheDocument_data()
  {
    using namespace qm::build;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("document");
    QTest::addColumn<QStringList>("boxes");
    const Setup extreme = samples::extremeSetup();
    const ByteVector gmOn(GmOnMsg.begin(), GmOnMsg.end());
    const ByteVector modeChange(ModeChangeMsg.begin(), ModeChangeMsg.end());
    const ByteVector xgOn{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    // A whole setup becomes the document; the name plays no part, as the row with whole.bin shows.
    // GM On and the mode change in front do no harm, but a message of another maker does, even
    // though no parameter of the setup is absent then.
    QTest::newRow("whole .syx") << "whole.syx" << syx(extreme) << true << QStringList{};
    QTest::newRow("whole .mid") << "whole.mid" << smf(extreme) << true << QStringList{};
    QTest::newRow("whole setup under another name")
        << "whole.bin" << syx(extreme) << true << QStringList{};
    QTest::newRow("whole .syx after GM On and the mode change")
        << "greeted.syx" << bytesOf(gmOn) + bytesOf(modeChange) + syx(extreme) << true
        << QStringList{};
    QTest::newRow("whole .syx with another maker's message")
        << "other.syx" << syx(extreme) + bytesOf(xgOn) << false
        << QStringList{"Information Quillmere: 1 件のメッセージを読み飛ばしました"};
    // In these messages the value's low seven bits come first: 0x40 0x00 is 64, and 0x7B 0x7F is
    // 16379, which as a signed 14-bit number is -5. Such a file is readable and needs no box, but
    // it leaves most parameters open and so is no document.
    QTest::newRow("three changes")
        << "three.syx"
        << bytesOf(cat({para(0x12, 0x00, 0x40, 0x00), para(0x71, 0x00, 0x7B, 0x7F),
                        para(0x10, 0x01, 0x05, 0x00)}))
        << false << QStringList{};
    RecList recorded;
    // Parameter numbers run through the 16 parts kind by kind, so 17 is kind 1 of part 1: Level of
    // channel 02, here at 64.
    ParaMsgBytes level = kParaMsgStart;
    fillParaMsg(level, 17, 64);
    recorded.record(16, level);
    QTest::newRow("PRT export") << "rec.prt" << bytesOf(encodePrt(recorded)) << false
                                << QStringList{};
  }

  // Saving over anything else would lose what the file held besides the setup: such a file
  // leaves the setup without a file, and "Save" asks for a name.
  void onlyAWholeSetupFileBecomesTheDocument()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, document);
    QFETCH(QStringList, boxes);
    Session s;
    QVERIFY(s.opened);
    // A document is opened first, so that an empty path afterwards means that the second file took
    // it away, and not that there was none from the start.
    QVERIFY(writeBytes(s.file("current.syx"), syx(Setup{})));
    QCOMPARE(s.open(s.file("current.syx")), QStringList{});
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), s.file("current.syx"));
    const QString path = s.file(name);
    QVERIFY(writeBytes(path, bytes));

    QCOMPARE(s.open(path), boxes);
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), document ? path : QString());
    QCOMPARE(s.form->windowTitle(), document ? name + "[*] - Quillmere" : QString("Quillmere"));
    // Holds in both cases: with a document the setup equals the file, and without one there is no
    // file to differ from.
    QVERIFY(!s.form->isWindowModified());

    ModalAnswers answers;
    s.key(Qt::Key_S);
    // A document is saved straight to its path. Without one the save dialog comes up, and as no
    // path is queued for it nothing is written.
    QCOMPARE(answers.dialogs.size(), document ? 0 : 1);
    // A document keeps the format its file had, whatever its name.
    const bool mid = bytes.startsWith("MThd");
    // The format is read from the content: a MIDI file starts with "MThd". For a document the
    // expected bytes are the setup encoded anew, so greeted.syx loses the two messages in front of
    // it; for the others the file has to be exactly what it was.
    QCOMPARE(fileBytes(path), document ? (mid ? smf(s.setup()) : syx(s.setup())) : bytes);
  }

  void recordExportsOpenAsTheRecordedChangesOnTheDefaults_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("SMF export") << int(Qt::Key_M) << "rec.mid";
    QTest::newRow("PRT export") << int(Qt::Key_P) << "rec.prt";
  }

  void recordExportsOpenAsTheRecordedChangesOnTheDefaults()
  {
    QFETCH(int, key);
    QFETCH(QString, name);
    Session recorder;
    QVERIFY(recorder.opened);
    // Level of channel 01 recorded; its Panpot moved afterwards but not recorded; Tone of
    // channel 02 recorded; FX1 recorded as "13:Stereo Delay".
    QVERIFY(moveTo(recorder.bar(1), 100));
    // Rec1 takes the change made last. The Panpot moved below gets no press of its own before the
    // next edit, which is why it has to be absent from the exported file.
    QTest::mouseClick(child<QPushButton>(*recorder.form, "Rec1"), Qt::LeftButton);
    QVERIFY(moveTo(recorder.bar(2), 3));
    recorder.page(1);
    QVERIFY(moveTo(recorder.bar(0), 5));
    QTest::mouseClick(child<QPushButton>(*recorder.form, "Rec1"), Qt::LeftButton);
    QVERIFY(clickTab(child<QTabWidget>(*recorder.form, "PC"), 1));
    pickEntry(child<QComboBox>(*recorder.form, "EfctBox"), 13);
    QTest::mouseClick(child<QPushButton>(*recorder.form, "Rec1"), Qt::LeftButton);
    // The three presses give eight entries, more than the three values expected at the end. The
    // others hold what equals the defaults, so they do not show up as a difference.
    QCOMPARE(child<TRecordPanel>(*recorder.form)->list().count(), 8);
    const QString path = recorder.file(name);
    {
      // The inner block ends this ModalAnswers before s.open() makes another one, so two of them
      // are not waiting for the same dialogs.
      ModalAnswers answers({chooseFile(path)});
      recorder.key(key);
      QCOMPARE(answers.boxes, QStringList{});
    }

    Session s;
    QVERIFY(s.opened);
    QCOMPARE(s.open(path), QStringList{});
    // Starts from the defaults, so the Panpot that was moved but not recorded is checked too: it
    // has to be back at its default and not at 3.
    Setup expected;
    expected.parts.set(0, 1, 100);
    expected.parts.set(1, 0, 5);
    expected.fx.values[typeSlot(0)] = 13;
    QCOMPARE(s.sent(), setupOrder(expected, 0));
    QCOMPARE(setupOnThePages(*s.form), expected);
    QCOMPARE(s.form->windowTitle(), QString("Quillmere"));
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), QString());
  }

  void rejectedFilesChangeNothing_data()
  {
    using namespace qm::build;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The size the file is stretched to after writing, or -1 to leave it as written. This tests
    // the size limit without a table row that carries a megabyte.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    const QByteArray whole = syx(samples::extremeSetup());
    QTest::newRow("empty") << "empty.syx" << QByteArray() << qint64(-1) << "ファイルが空です";
    QTest::newRow("text") << "notes.txt" << QByteArray("Tone 12\n") << qint64(-1)
                          << "SysEx ファイルでも MIDI ファイルでもありません";
    // Only the last F7 is cut off. The message names number 140 because a whole setup is 140
    // messages.
    QTest::newRow("no end byte") << "cut.syx" << whole.chopped(1) << qint64(-1)
                                 << "140 番目の SysEx メッセージに終わりのバイト (F7) がありません";
    // Byte positions in these messages count from one: the whole setup is 1398 bytes long, so the
    // single zero byte after it is number 1399.
    QTest::newRow("data after the messages")
        << "stray.syx" << whole + QByteArray(1, '\0') << qint64(-1)
        << "SysEx メッセージの外にデータがあります (1399 バイト目)";
    // The value's bytes 0x48 0x01 are 72 + 1 * 128 = 200, above the 127 that Level allows, and
    // 0x12 is Level of channel 03. The message follows the 140 of the whole setup, hence 141. One
    // bad value refuses the file even though all before it were good.
    QTest::newRow("value out of range")
        << "range.syx" << whole + bytesOf(para(0x12, 0x00, 0x48, 0x01)) << qint64(-1)
        << "141 番目のメッセージ: CH03 Level の値 200 が範囲 0～127 の外です";
    // The track announces 1000 bytes, but only the end-of-track event follows.
    QTest::newRow("chunk past the end")
        << "short.mid" << bytesOf(cat({header(0, 1), text("MTrk"), be32(1000), kEndOfTrack}))
        << qint64(-1) << "MIDI ファイルのチャンクがファイルの終わりを越えています";
    // A set high bit means that the number goes on, so 81 81 81 81 01 takes five bytes where the
    // MIDI file format allows four. The file header is 14 bytes and the track header 8, so the
    // number starts at byte 23.
    QTest::newRow("variable-length number of five bytes")
        << "long.mid"
        << bytesOf(cat({header(0, 1), track({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00})}))
        << qint64(-1) << "MIDI ファイルに 4 バイトを超える可変長数値があります (23 バイト目)";
    QTest::newRow("format 2") << "patterns.mid" << bytesOf(cat({header(2, 1), track(kEndOfTrack)}))
                              << qint64(-1) << "フォーマット 2 の MIDI ファイルは開けません";
    // Both sides of the limit: one byte more than 1 MiB is refused for its size although it starts
    // with a whole setup, while exactly 1 MiB in the next row passes the size check and is refused
    // for its content.
    QTest::newRow("over 1 MiB") << "huge.syx" << whole << qint64(1024 * 1024 + 1)
                                << "ファイルが大きすぎます (1 MiB まで)";
    QTest::newRow("exactly 1 MiB of text") << "big.txt" << QByteArray("x") << qint64(1024 * 1024)
                                           << "SysEx ファイルでも MIDI ファイルでもありません";
    const QString noParameter = "この音源のパラメータが含まれていません";
    // These files are well formed, so they get past the checks of the format. They are refused
    // because opening them would replace the user's setup with the bare defaults.
    QTest::newRow("another maker's SysEx alone")
        << "gs.syx" << bytesOf(kGsReset) << qint64(-1) << noParameter;
    QTest::newRow("another maker's SysEx alone in a MIDI file")
        << "gs.mid"
        << bytesOf(cat({header(0, 1), track(cat({sysexEvent(0, kGsReset), kEndOfTrack}))}))
        << qint64(-1) << noParameter;
    QTest::newRow("GM On and the mode change alone")
        << "greeting.syx"
        << bytesOf(cat({ByteVector(GmOnMsg.begin(), GmOnMsg.end()),
                        ByteVector(ModeChangeMsg.begin(), ModeChangeMsg.end())}))
        << qint64(-1) << noParameter;
  }

  // Over a document with an unsaved edit: the question comes first (Discard), then the file is
  // refused with nothing changed at all, the edit and the document included.
  void rejectedFilesChangeNothing()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    Session s;
    QVERIFY(s.opened);
    // The saved file makes the later edit count as unsaved. Level starts at 127, so 90 is a
    // difference from doc.syx.
    QCOMPARE(s.saveAs(s.file("doc.syx")), QStringList{});
    QVERIFY(moveTo(s.bar(1), 90));
    QVERIFY(s.form->isWindowModified());
    const Setup before = s.setup();
    const QString path = s.file(name);
    QVERIFY(writeBytes(path, bytes));
    if (size >= 0) {
      // Stretching a file this way fills it with zero bytes.
      QVERIFY(QFile::resize(path, size));
    }
    s.midi->clear();

    // Both boxes in this order: Discard only allows the opening to go on, and the edit is given up
    // once the new file has been read without error. Here that does not happen, so the checks
    // below find the 90, the path and the mark as they were.
    QCOMPARE(s.open(path, {Button::Discard}),
             (QStringList{kQuestion,
                          "Critical Quillmere: '" + native(path) + "' を開けません: " + reason}));
    QCOMPARE(s.sent(), QStringList{});
    QCOMPARE(s.setup(), before);
    QCOMPARE(s.bar(1)->value(), 90);
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), s.file("doc.syx"));
    QVERIFY(s.form->isWindowModified());
    // The refused file is not listed; doc.syx is there from being saved.
    QCOMPARE(s.recentEntries(), QStringList{"&1 " + native(s.file("doc.syx"))});
  }

  // The refusal of a file with nothing for this instrument, in English.
  void aFileWithoutParametersIsRefusedInEnglishToo()
  {
    Session s;
    QVERIFY(s.opened);
    // The language is switched in the running window, so this also shows that the reason is put
    // into words when the box appears.
    child<QAction>(*s.form, "LangEn1")->trigger();
    const Setup before = s.setup();
    const QString path = s.file("gs.syx");
    QVERIFY(writeBytes(path, bytesOf(kGsReset)));
    s.midi->clear();
    QCOMPARE(s.open(path), QStringList{"Critical Quillmere: Could not open '" + native(path) +
                                       "': it holds no parameter of this instrument"});
    QCOMPARE(s.sent(), QStringList{});
    QCOMPARE(s.setup(), before);
    QCOMPARE(s.recentEntries(), QStringList{});
  }

  // A file of one parameter change, with or without other messages, opens as any file that is
  // not a whole setup: the defaults with that value, sent whole, and no current file.
  void aFileOfOneParameterOpensOnTheDefaults_data()
  {
    using namespace qm::build;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("boxes");
    // 0x12 is 18, which is kind 1 (Level) of part 2, and the value bytes 0x40 0x00 give 64. The
    // test below expects this as parts.set(2, 1, 64).
    const ByteVector level = para(0x12, 0x00, 0x40, 0x00);  // CH03 Level 64
    QTest::newRow(".syx") << "one.syx" << bytesOf(level) << QStringList{};
    QTest::newRow(".mid") << "one.mid"
                          << bytesOf(cat(
                                 {header(0, 1), track(cat({sysexEvent(0, level), kEndOfTrack}))}))
                          << QStringList{};
    QTest::newRow("after another maker's SysEx")
        << "two.syx" << bytesOf(cat({kGsReset, level}))
        << QStringList{"Information Quillmere: 1 件のメッセージを読み飛ばしました"};
  }

  void aFileOfOneParameterOpensOnTheDefaults()
  {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, boxes);
    Session s;
    QVERIFY(s.opened);
    // An edit that the file says nothing about. It has to be gone afterwards, since the file's
    // value is laid over the defaults and not over the current setup. There is no document, so no
    // question about saving comes up.
    QVERIFY(moveTo(s.bar(1), 90));
    const QString path = s.file(name);
    QVERIFY(writeBytes(path, bytes));
    s.midi->clear();
    QCOMPARE(s.open(path), boxes);
    Setup expected;
    expected.parts.set(2, 1, 64);
    QCOMPARE(s.sent(), setupOrder(expected, 0));
    QCOMPARE(setupOnThePages(*s.form), expected);
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), QString());
    // The recent list and the current file follow different rules: this file is listed because it
    // was opened, though it is no document.
    QCOMPARE(s.recentEntries(), QStringList{"&1 " + native(path)});
  }

  void aFileThatCannotBeReadIsReportedWithTheSystemsReason_data()
  {
    QTest::addColumn<bool>("folder");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder") << true;
  }

  void aFileThatCannotBeReadIsReportedWithTheSystemsReason()
  {
    QFETCH(bool, folder);
    Session s;
    QVERIFY(s.opened);
    const QString path = s.file("gone.syx");
    if (folder) {
      QVERIFY(QDir().mkdir(path));
    }
    ModalAnswers answers;
    // Goes in by the command line's entry, because the open dialog accepts existing files only and
    // would not hand on either of these paths.
    s.form->openSetupFile(path);
    QCOMPARE(answers.boxes.size(), 1);
    const QString start = "Critical Quillmere: '" + native(path) + "' を開けません: ";
    QVERIFY2(answers.boxes[0].startsWith(start), qPrintable(answers.boxes[0]));
    // The reason comes from the system and differs between machines, so only its presence is
    // checked.
    QVERIFY(answers.boxes[0].size() > start.size());
    QCOMPARE(s.sent(), QStringList{});
    QCOMPARE(s.setup(), Setup{});
    QCOMPARE(s.recentEntries(), QStringList{});
  }

  void theUnsavedChangesQuestion_data()
  {
    QTest::addColumn<QString>("document");  // none, saved, reverted, edited, unwritable
    QTest::addColumn<QString>("trigger");   // close, exit, open
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("goesOn");  // the window closed, or the open dialog came
    QTest::addColumn<bool>("saved");   // the file holds the edit
    // NoButton stands in rows where no question is expected. Rows with "none" carry an edit all
    // the same: without a file there is nothing to differ from, so the window closes without
    // asking.
    QTest::newRow("no document, close") << "none"
                                        << "close" << Button::NoButton << false << true << false;
    QTest::newRow("no document, open") << "none"
                                       << "open" << Button::NoButton << false << true << false;
    QTest::newRow("saved, Exit") << "saved"
                                 << "exit" << Button::NoButton << false << true << false;
    QTest::newRow("an edit and its reversal, close")
        << "reverted"
        << "close" << Button::NoButton << false << true << false;
    QTest::newRow("edited, close, Save") << "edited"
                                         << "close" << Button::Save << true << true << true;
    QTest::newRow("edited, Exit, Discard") << "edited"
                                           << "exit" << Button::Discard << true << true << false;
    QTest::newRow("edited, close, Cancel") << "edited"
                                           << "close" << Button::Cancel << true << false << false;
    // With the answer Save, a write that fails has to count as Cancel: closing or opening after it
    // would lose the edit the user has just asked to keep.
    QTest::newRow("edited, close, Save fails") << "unwritable"
                                               << "close" << Button::Save << true << false << false;
    QTest::newRow("edited, open, Save") << "edited"
                                        << "open" << Button::Save << true << true << true;
    QTest::newRow("edited, open, Discard") << "edited"
                                           << "open" << Button::Discard << true << true << false;
    QTest::newRow("edited, open, Cancel") << "edited"
                                          << "open" << Button::Cancel << true << false << false;
    QTest::newRow("edited, open, Save fails") << "unwritable"
                                              << "open" << Button::Save << true << false << false;
  }

  void theUnsavedChangesQuestion()
  {
    QFETCH(QString, document);
    QFETCH(QString, trigger);
    QFETCH(Button, answer);
    QFETCH(bool, asked);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    Session s;
    QVERIFY(s.opened);
    const QString path = s.file("doc.syx");
    if (document != "none") {
      QCOMPARE(s.saveAs(path), QStringList{});
    }
    // This covers "none" as well as the three states with a changed document. Saving comes before
    // the edit, so the file holds Level 127 and the window 90.
    if (document != "saved") {
      QVERIFY(moveTo(s.bar(1), 90));
    }
    if (document == "reverted") {
      // 127 is the value the file was saved with. The mark comes from comparing with the file and
      // not from counting edits, so the question must not appear.
      QVERIFY(moveTo(s.bar(1), 127));
    }
    if (document == "unwritable") {
      // A folder where the file was: the safe writer cannot put the new file in its place.
      QVERIFY(QFile::remove(path));
      QVERIFY(QDir().mkdir(path));
    }

    // No path is queued, so an open dialog that comes up is noted in dialogs and no file is opened
    // from it.
    ModalAnswers answers({}, {answer});
    bool closed = false;
    if (trigger == "open") {
      s.key(Qt::Key_O);
    } else if (trigger == "exit") {
      child<QAction>(*s.form, "Exit1")->trigger();
      // trigger() returns nothing, so the window's visibility tells whether Exit went through;
      // close() returns it directly.
      closed = !s.form->isVisible();
    } else {
      closed = s.form->close();
    }

    QCOMPARE(answers.boxes.contains(kQuestion), asked);
    // "Goes on" means something else for each trigger: for open the dialog has to have come up,
    // otherwise the window has to have closed.
    QCOMPARE(trigger == "open" ? answers.dialogs.size() == 1 : closed, goesOn);
    QCOMPARE(s.form->isVisible(), trigger == "open" || !goesOn);
    if (document == "unwritable") {
      // The question first, then the report of the failed write. The mark stays because the edit
      // is still in no file.
      QCOMPARE(answers.boxes.size(), 2);
      QVERIFY(answers.boxes[1].startsWith("Critical Quillmere: '" + native(path) +
                                          "' に書き込めません: "));
      QVERIFY(s.form->isWindowModified());
    } else if (document != "none") {
      // Level of channel 01 tells the two outcomes apart: 90 is the edit, 127 what was saved
      // before it. "none" is left out, as it has no file to look into.
      QCOMPARE(setupIn(path).parts.get(0, 1), saved ? 90 : 127);
      QCOMPARE(answers.boxes.size(), asked ? 1 : 0);
    }
  }

  void theTitleMarksADifferenceFromTheFile()
  {
    Session s;
    QVERIFY(s.opened);
    QCOMPARE(s.form->windowTitle(), QString("Quillmere"));
    const QString path = s.file("a.syx");
    QCOMPARE(s.saveAs(path), QStringList{});
    QCOMPARE(s.form->windowTitle(), QString("a.syx[*] - Quillmere"));
    QCOMPARE(s.title(), QString("a.syx - Quillmere"));
    QVERIFY(moveTo(s.bar(5), -3));
    QCOMPARE(s.title(), QString("a.syx* - Quillmere"));
    // Paging changes no value; moving the bar back undoes the difference.
    s.page(2);
    s.page(14);
    QCOMPARE(s.title(), QString("a.syx* - Quillmere"));
    QVERIFY(moveTo(s.bar(5), 0));
    QCOMPARE(s.title(), QString("a.syx - Quillmere"));
    QVERIFY(clickTab(child<QTabWidget>(*s.form, "PC"), 1));
    // Two clicks down take the amount of FX1 from 0 to -2, the value looked up in the saved file
    // at the end. The effect page has to mark the title just as the multi page does.
    clickArrow(child<TUpDown>(*s.form, "Amount"), QStyle::SC_SpinBoxDown, 2);
    QCOMPARE(s.title(), QString("a.syx* - Quillmere"));
    ModalAnswers answers;
    s.key(Qt::Key_S);
    // The document has a path, so saving must not ask for a name.
    QCOMPARE(answers.dialogs, QStringList{});
    QCOMPARE(s.title(), QString("a.syx - Quillmere"));
    QCOMPARE(setupIn(path), s.setup());
    QCOMPARE(setupIn(path).fx.values[amountSlot(0)], -2);
  }

  void saveWritesTheFormatOfTheExtensionElseOfTheFilter_data()
  {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("mid");
    // The rules the rows spell out: .syx and .mid decide the format in capitals too, against the
    // chosen filter if need be. A name without an extension gets the filter's. Any other extension
    // is kept as typed, and the filter decides what is written. An empty filter leaves the dialog
    // at its first choice, SysEx.
    QTest::newRow(".syx typed") << QString() << "a.syx"
                                << "a.syx" << false;
    QTest::newRow(".mid typed under the SysEx filter") << QString() << "b.mid"
                                                       << "b.mid" << true;
    QTest::newRow("no extension, SysEx filter") << QString() << "c"
                                                << "c.syx" << false;
    QTest::newRow("no extension, MIDI filter") << kMidFilter << "d"
                                               << "d.mid" << true;
    QTest::newRow(".syx typed under the MIDI filter") << kMidFilter << "e.syx"
                                                      << "e.syx" << false;
    QTest::newRow("another extension, MIDI filter") << kMidFilter << "f.txt"
                                                    << "f.txt" << true;
    QTest::newRow("another extension, SysEx filter") << kSyxFilter << "g.dat"
                                                     << "g.dat" << false;
    QTest::newRow("capitals") << QString() << "H.MID"
                              << "H.MID" << true;
  }

  // Save with no document yet asks for a name, as Save as does.
  void saveWritesTheFormatOfTheExtensionElseOfTheFilter()
  {
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, mid);
    Session s;
    QVERIFY(s.opened);
    QVERIFY(editBothPages(s));
    // Read from the window because the encoded bytes depend on the part on show, which is channel
    // 05 after editBothPages.
    const int curPart = child<TMultiPage>(*s.form, "Part")->curPart();
    s.midi->clear();
    ModalAnswers answers(
        {filter.isEmpty() ? chooseFile(s.file(typed)) : chooseFile(filter, s.file(typed))});
    s.key(Qt::Key_S);
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(answers.dialogs.size(), 1);
    const QString path = s.file(written);
    QCOMPARE(fileBytes(path), mid ? smf(s.setup(), curPart) : syx(s.setup(), curPart));
    // Exactly one file: no temporary file is left over, and for "c" no second file under the name
    // as it was typed.
    QCOMPARE(QDir(s.files.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), path);
    QCOMPARE(s.title(), written + " - Quillmere");
    // Writing a file must not reach the instrument.
    QCOMPARE(s.sent(), QStringList{});
  }

  void saveAsAsksBeforeReplacingAFile_data()
  {
    QTest::addColumn<Button>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Yes") << Button::Yes << true;
    QTest::newRow("No") << Button::No << false;
  }

  void saveAsAsksBeforeReplacingAFile()
  {
    QFETCH(Button, answer);
    QFETCH(bool, replaced);
    Session s;
    QVERIFY(s.opened);
    const QString path = s.file("x.syx");
    QVERIFY(writeBytes(path, "old"));
    ModalAnswers answers({chooseFile(path)}, {answer});
    s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answers.boxes.size(), 1);
    // This box comes from Qt's file dialog and not from the program, so its wording is left open
    // and only the icon and the file's name are checked.
    QVERIFY2(answers.boxes[0].startsWith("Warning ") && answers.boxes[0].contains("x.syx"),
             qPrintable(answers.boxes[0]));
    // Nothing was edited, so the new content is the default setup. After No the old bytes stay,
    // and the path must not become the document either.
    QCOMPARE(fileBytes(path), replaced ? syx(Setup{}) : QByteArray("old"));
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), replaced ? path : QString());
  }

  void theDialogsAreQtsOwnMadeOnFirstUse()
  {
    Session s;
    QVERIFY(s.opened);
    // findChild is used here because null is the expected answer: the dialogs must not exist
    // before they are first asked for.
    QVERIFY(s.form->findChild<QFileDialog*>("SetupOpenDialog") == nullptr);
    QVERIFY(s.form->findChild<QFileDialog*>("SetupSaveDialog") == nullptr);
    const auto openBoth = [&] {
      ModalAnswers answers;
      s.key(Qt::Key_O);
      s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(answers.dialogs.size(), 2);
    };
    openBoth();
    QFileDialog* open = child<QFileDialog>(*s.form, "SetupOpenDialog");
    QFileDialog* save = child<QFileDialog>(*s.form, "SetupSaveDialog");
    // Made once: the second time the same two come up.
    openBoth();
    QCOMPARE(child<QFileDialog>(*s.form, "SetupOpenDialog"), open);
    QCOMPARE(child<QFileDialog>(*s.form, "SetupSaveDialog"), save);
    QCOMPARE(open->nameFilters(),
             (QStringList{"セットアップ (*.syx *.mid *.prt)", "すべてのファイル (*)"}));
    QCOMPARE(save->nameFilters(), (QStringList{kSyxFilter, kMidFilter}));
    // Qt's own dialogs are widgets inside the program, and only those can be found by name and
    // filled in by ModalAnswers; a native dialog would be out of its reach.
    QVERIFY(open->testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(save->testOption(QFileDialog::DontUseNativeDialog));
    // This option has to stay off, as the question before replacing a file comes from the dialog
    // itself.
    QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
  }

  // Both dialogs start in the folder of the file opened or saved last, with its name; a PRT
  // file's name is offered without its extension; a new run starts in the stored folder.
  void theDialogsStartWhereTheLastFileWas()
  {
    Session s;
    QVERIFY(s.opened);
    const QString one = s.file("one");
    const QString two = s.file("two");
    QVERIFY(QDir().mkdir(one) && QDir().mkdir(two));
    // Sets the folder, the name and, by its extension, the MIDI filter that the first two dialogs
    // are expected to start with.
    QCOMPARE(s.saveAs(one + "/a.mid"), QStringList{});
    RecList recorded;
    recorded.record(16, kParaMsgStart);
    QVERIFY(writeBytes(two + "/rec.prt", bytesOf(encodePrt(recorded))));

    // One answer for each dialog in turn; an empty one chooses nothing. The first two show that a
    // dismissed dialog moves nothing, the third opens rec.prt, and the fourth shows the result.
    // The fifth dialog, after the restart, finds no answer left and is only noted.
    ModalAnswers answers({{}, {}, chooseFile(two + "/rec.prt"), {}});
    s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    s.key(Qt::Key_O);
    s.key(Qt::Key_O);
    s.key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    s.restart();
    s.key(Qt::Key_O);
    QCOMPARE(answers.boxes, QStringList{});
    const QString openFilter = "セットアップ (*.syx *.mid *.prt)";
    // Each entry is the dialog's name, its folder, the offered file name in brackets and the
    // filter. After rec.prt both the folder and the name change, but the save filter is still the
    // MIDI one. The new run knows the folder but no name.
    QCOMPARE(answers.dialogs, (QStringList{"SetupSaveDialog " + one + " [a.mid] " + kMidFilter,
                                           "SetupOpenDialog " + one + " [a.mid] " + openFilter,
                                           "SetupOpenDialog " + one + " [a.mid] " + openFilter,
                                           "SetupSaveDialog " + two + " [rec] " + kMidFilter,
                                           "SetupOpenDialog " + two + " [] " + openFilter}));
  }

  void theRecentListHoldsTheLastFiveOpenedOrSaved()
  {
    Session s;
    QVERIFY(s.opened);
    QVERIFY(!child<QMenu>(*s.form, "RecentSetups1")->menuAction()->isEnabled());
    for (const char* name : {"a.syx", "b.syx", "c.mid"}) {
      QCOMPARE(s.saveAs(s.file(name)), QStringList{});
    }
    // Opening a file that is already listed moves it to the front: a, b, c becomes a, c, b. The
    // three saves that follow push b.syx out, which leaves f, e, d, a, c.
    QCOMPARE(s.open(s.file("a.syx")), QStringList{});
    for (const char* name : {"d.syx", "e.syx", "f.syx"}) {
      QCOMPARE(s.saveAs(s.file(name)), QStringList{});
    }
    QStringList expected;
    QStringList stored;
    int n = 0;
    for (const char* name : {"f.syx", "e.syx", "d.syx", "a.syx", "c.mid"}) {
      // The "&" makes the number the entry's shortcut in the menu. The path is put in last, so
      // nothing in it can be taken for a place marker.
      expected << QString("&%1 %2").arg(++n).arg(native(s.file(name)));
      stored << "[" + native(s.file(name)) + "]";
    }
    QCOMPARE(s.recentEntries(), expected);
    QVERIFY(child<QMenu>(*s.form, "RecentSetups1")->menuAction()->isEnabled());
    const QStringList values = s.settings->readBack({"--values"}).split('\n');
    QVERIFY(values.contains("RecentSetups: " + stored.join(' ')));
    QVERIFY(values.contains("SetupFolder: " + native(s.files.path())));
    // The order has to come back from the settings, not only from the running menu.
    s.restart();
    QCOMPARE(s.recentEntries(), expected);
  }

  void theStoredRecentListIsReadAtStart_data()
  {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("missing") << QByteArray() << QStringList{};
    // Repeated and empty entries are dropped before the list is cut to five. Cutting first would
    // leave only 1, 2 and 3; this way 4 and 5 still fit and only 6 falls off.
    QTest::newRow("seven, one twice, one empty")
        << QByteArray(
               "RecentSetups=/m/1.syx, /m/2.syx, \"\", /m/1.syx, /m/3.mid, /m/4.syx, "
               "/m/5.syx, /m/6.syx\n")
        << QStringList{"&1 /m/1.syx", "&2 /m/2.syx", "&3 /m/3.mid", "&4 /m/4.syx", "&5 /m/5.syx"};
    QTest::newRow("of another type")
        << QByteArray("RecentSetups=@ByteArray(/m/1.syx)\n") << QStringList{};
    // A single ampersand in a menu text marks a shortcut letter and is not shown, so the one in
    // the file name has to be doubled.
    QTest::newRow("an ampersand in a name")
        << QByteArray("RecentSetups=/m/R&B.syx\n") << QStringList{"&1 /m/R&&B.syx"};
  }

  // Entries that are missing or unusable are left out without a word; files that no longer
  // exist stay listed until they are chosen.
  void theStoredRecentListIsReadAtStart()
  {
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, entries);
    // Made before the session, so that a box during start-up is caught as well.
    ModalAnswers answers;
    Session s(storedDevice(1) + stored);
    QVERIFY(s.opened);
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(s.recentEntries(), entries);
    QCOMPARE(child<QMenu>(*s.form, "RecentSetups1")->menuAction()->isEnabled(), !entries.isEmpty());
  }

  void choosingARecentSetupOpensItOrDropsItWhenItHasGone()
  {
    QTemporaryDir folder;
    const QString here = folder.path() + "/here.syx";
    const QString gone = folder.path() + "/gone.syx";
    const Setup extreme = samples::extremeSetup();
    QVERIFY(writeBytes(here, syx(extreme)));
    // The file that does not exist is put first, so the other one is the second entry.
    Session s(storedDevice(1) + "RecentSetups=" + gone.toUtf8() + ", " + here.toUtf8() + "\n");
    QVERIFY(s.opened);

    ModalAnswers answers;
    child<QAction>(*s.form, "RecentSetup2")->trigger();
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(s.sent(), setupOrder(extreme, 0));
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), here);
    // The opened file has moved to the front, which makes the absent one second. The actions stand
    // for places in the list and not for files, so the same RecentSetup2 below now means gone.syx.
    QCOMPARE(s.recentEntries(), (QStringList{"&1 " + here, "&2 " + gone}));

    s.midi->clear();
    child<QAction>(*s.form, "RecentSetup2")->trigger();
    QCOMPARE(answers.boxes,
             QStringList{"Critical Quillmere: '" + gone +
                         "' が見つかりません。最近使ったセットアップから削除しました。"});
    QCOMPARE(s.sent(), QStringList{});
    QCOMPARE(s.setup(), extreme);
    QCOMPARE(s.recentEntries(), QStringList{"&1 " + here});
    // The removal is stored too; otherwise the entry would be back at the next start.
    QVERIFY(
        s.settings->readBack({"--values"}).split('\n').contains("RecentSetups: [" + here + "]"));
  }

  void aFailedWriteOfTheRecentListIsReportedAndTheOpenStands_data()
  {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("said");
    QTest::newRow("Japanese") << false << "'RecentSetups' の設定に失敗しました";
    QTest::newRow("English") << true << "Could not store 'RecentSetups'";
  }

  void aFailedWriteOfTheRecentListIsReportedAndTheOpenStands()
  {
    QFETCH(bool, english);
    QFETCH(QString, said);
    Session s;
    QVERIFY(s.opened);
    // Done while the settings can still be written, so that only the opening runs after the place
    // is blocked.
    if (english) {
      child<QAction>(*s.form, "LangEn1")->trigger();
    }
    const QString path = s.file("a.syx");
    const Setup extreme = samples::extremeSetup();
    QVERIFY(writeBytes(path, syx(extreme)));
    QVERIFY(QFile::remove(s.settings->file()));
    // A folder of that name cannot be replaced by a file, and this holds for root as well, unlike
    // taking away permissions.
    QVERIFY(QDir().mkpath(s.settings->file()));  // a folder where the file should be
    // The one box is about the list. The setup, the messages sent, the document and the menu entry
    // checked below are as after any other opening.
    QCOMPARE(s.open(path), QStringList{"Critical Quillmere: " + said});
    QCOMPARE(s.setup(), extreme);
    QCOMPARE(s.sent(), setupOrder(extreme, 0));
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), path);
    QCOMPARE(s.recentEntries(), QStringList{"&1 " + path});
  }

  void sendAllSendsTheSetupAndChangesNothing_data()
  {
    QTest::addColumn<bool>("switchOn");
    QTest::newRow("MIDI switch on") << true;
    QTest::newRow("MIDI switch off") << false;
  }

  void sendAllSendsTheSetupAndChangesNothing()
  {
    QFETCH(bool, switchOn);
    Session s;
    QVERIFY(s.opened);
    QVERIFY(editBothPages(s));
    // Puts something into the record list, so that the count taken below has entries to lose or
    // gain.
    QTest::mouseClick(child<QPushButton>(*s.form, "Rec1"), Qt::LeftButton);
    if (!switchOn) {
      QTest::mouseClick(child<QCheckBox>(*s.form, "EXC_SW"), Qt::LeftButton);
    }
    const Setup before = s.setup();
    const QString select = child<QLabel>(*s.form, "Select")->text();
    const auto recorded = child<TRecordPanel>(*s.form)->list().count();
    // Cleared after the switch was clicked, so whatever that click sends is not counted against
    // Send all.
    s.midi->clear();

    ModalAnswers answers;
    s.key(Qt::Key_T);

    const QStringList order = setupOrder(before, 4);
    // Makes sure the expected list is a whole setup; an empty one would match a window that sends
    // nothing.
    QCOMPARE(order.size(), 140);
    QCOMPARE(s.sent(), switchOn ? order : QStringList{});
    // Checked with the switch off as well: the messages are then still built and the buffer still
    // ends on the last of them, though nothing reaches the port.
    QCOMPARE(QString::fromStdString(toHex(
                 Message(hostOf(*s.form).ParaMsg().begin(), hostOf(*s.form).ParaMsg().end()))),
             order.last());
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(s.setup(), before);
    QCOMPARE(child<QTabWidget>(*s.form, "PC")->currentWidget(),
             child<TEffectPage>(*s.form, "Effect"));
    QCOMPARE(child<QLabel>(*s.form, "CH")->text(), QString("05"));
    QCOMPARE(child<QLabel>(*s.form, "Select")->text(), select);
    QCOMPARE(child<TEffectPage>(*s.form, "Effect")->selectedEffect(), 1);
    QCOMPARE(child<QScrollBar>(*s.form, "Bal1")->value(), 20);
    QCOMPARE(child<TRecordPanel>(*s.form)->list().count(), recorded);
    // The edits have no file, so the title carries neither a name nor a mark, and sending does not
    // change that.
    QCOMPARE(s.form->windowTitle(), QString("Quillmere"));
  }
};

// Makes a QApplication, which the widgets need, and runs the slots. The .moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(SetupDocumentTest)
#include "test_setup_document.moc"
