// The main window's start-up, MIDI output choice, "MIDI" switch, menu and close, driven
// through the real widgets with a recording MIDI backend.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "about/About.h"
#include "app/Mainform.h"
#include "multi/MultiPage.h"

using namespace qm;
using namespace qm::test;

// Runs the main window against a recording MIDI backend and checks what the user sees together
// with what reaches the port. A test normally calls start() with device names and stored settings,
// acts on widgets found by object name, then compares midi->calls(), the port operations in order,
// with midi->received(), the messages sent. The form, settings and backend come from EditorSession
// and are shared by the helpers and the tests, so start() has to come before any of them is used.
// Tests that need a prompt and a slow start call startEditor() a second time and hold the second
// run against the first.
class MainWindowTest : public QObject, private EditorSession {
  Q_OBJECT

 private:
  // Leaves startEditor()'s fourth argument at its default, so the connection is prompt; the
  // slow-connection tests call startEditor() directly with true. The numbers in failing are device
  // indexes counted from 0, while the combo box counts from 1 because entry 0 is "(None)": failing
  // {0} breaks entry 1.
  void start(std::vector<std::string> devices, const QByteArray& settingsText = {},
             std::set<std::size_t> failing = {})
  {
    startEditor(std::move(devices), settingsText, std::move(failing));
  }

  QString readBack() const { return settings->readBack(); }

 private slots:
  // Qt Test calls this after every test function and data row, also when a failed check has
  // returned early, so no window or backend carries over into the next one.
  void cleanup() { stopEditor(); }

  // With nothing stored, the list holds "(None)" plus the two ports, hence 3 entries. The switch
  // must be disabled as well as off, since there is no port it could turn on.
  void firstRunStartsWithNoneAndSendsNothing()
  {
    start({"Port A", "Port B"});
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->count(), 3);
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->itemText(0), QString("(None)"));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 0);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QVERIFY(midi->received().empty());
    QVERIFY(QFileInfo::exists(settings->file()));
    QCOMPARE(child<QTabWidget>(*form, "PC")->currentWidget(), child<TMultiPage>(*form, "Part"));
    QCOMPARE(child<QLabel>(*form, "REST")->text(), QString("99"));
    QCOMPARE(child<QProgressBar>(*form, "Rest_Bar")->value(), 99);
    QCOMPARE(child<QProgressBar>(*form, "Rest_Bar")->maximum(), 99);
    QCOMPARE(child<QLabel>(*form, "GTInput")->text(), QString("16"));
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    QCOMPARE(form->windowTitle(), QString("Quillmere"));
  }

  // Stored entry 2 is device 1, "Port B". Comparing the whole received list, not just its last
  // element, is what proves that the start-up message goes out exactly once.
  void storedWorkingDeviceGreetsTheInstrumentOnce()
  {
    start({"Port A", "Port B"}, storedDevice(2));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 2);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QVERIFY(midi->isOpen());
    QCOMPARE(midi->received(), std::vector<Message>{kModeChange});
  }

  // Two ports give entries 0 to 2, so a stored 5 matches none and the combo box ends at -1, which
  // is a different state from "(None)" at 0.
  void storedIndexPastTheEndSelectsNothingAndDisablesTheSwitch()
  {
    start({"Port A", "Port B"}, storedDevice(5));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), -1);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QVERIFY(midi->received().empty());
    // Init tries, then the switch going off tries once more; no device exists there to open.
    QCOMPARE(QString::fromStdString(joinCalls(midi->calls())), QString("reset close reset close"));
    QVERIFY(!midi->isOpen());
  }

  // Entry 1 maps to device 0, the one set to fail. The entry stays selected so the user can see
  // which port was wanted, while the switch goes off and is disabled.
  void failedOpenAtStartDisablesTheSwitch()
  {
    start({"Port A", "Port B"}, storedDevice(1), {0});
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 1);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    // Two failures are expected from one start: the start-up's own attempt, and another when the
    // switch going off reopens the port.
    QCOMPARE(std::count(midi->calls().begin(), midi->calls().end(), "open 0 failed"), 2);
    QVERIFY(midi->received().empty());
  }

  void noDevicesListsOnlyNone()
  {
    start({}, storedDevice(1));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->count(), 1);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QVERIFY(midi->received().empty());
  }

  // A backend slow to connect (a JACK server taking its time): the window comes up first, every
  // editing state set, the device list and the switch disabled and nothing asked of the port;
  // once the connection is done, the start-up goes as a prompt one does, call for call.
  void aSlowConnectionStartsAsAPromptOne_data()
  {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("failing");
    QTest::newRow("stored device") << storedDevice(2) << false;
    QTest::newRow("stored device that fails") << storedDevice(1) << true;
    QTest::newRow("first run") << QByteArray() << false;
    QTest::newRow("stored index past the end") << storedDevice(5) << false;
  }

  void aSlowConnectionStartsAsAPromptOne()
  {
    QFETCH(QByteArray, stored);
    QFETCH(bool, failing);
    // Device 0 belongs to entry 1, so the failing row has to store device 1; with storedDevice(2)
    // the failure would never be met.
    const std::set<std::size_t> fails =
        failing ? std::set<std::size_t>{0} : std::set<std::size_t>{};
    start({"Port A", "Port B"}, stored, fails);
    // The prompt run is the reference. Its results are copied into locals because startEditor()
    // below begins a new session, after which midi and form no longer describe this run.
    const std::vector<std::string> promptCalls = midi->calls();
    const std::vector<Message> promptReceived = midi->received();
    const int promptEntry = child<QComboBox>(*form, "Midi_out")->currentIndex();
    const bool promptOn = child<QCheckBox>(*form, "EXC_SW")->isChecked();
    const bool promptEnabled = child<QCheckBox>(*form, "EXC_SW")->isEnabled();

    // The final true holds the connection back until connectNow(), so the checks that follow see
    // the window while it is still waiting.
    startEditor({"Port A", "Port B"}, stored, fails, true);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(!child<QComboBox>(*form, "Midi_out")->isEnabled());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QCOMPARE(hostOf(*form).ParaMsg(), kParaMsgStart);
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    QCOMPARE(child<QTabWidget>(*form, "PC")->currentWidget(), child<TMultiPage>(*form, "Part"));
    // Not even the device list may be asked for yet, which is why the list counter is checked
    // besides the recorded calls.
    QCOMPARE(midi->lists, 0);
    QVERIFY(midi->calls().empty());

    midi->connectNow();
    // Start-up finishes through the event loop, so this waits for the list to become enabled; the
    // comparisons after it are only meaningful once that has happened.
    QTRY_VERIFY(child<QComboBox>(*form, "Midi_out")->isEnabled());
    QCOMPARE(midi->calls(), promptCalls);
    QCOMPARE(midi->received(), promptReceived);
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), promptEntry);
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isChecked(), promptOn);
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isEnabled(), promptEnabled);
    QCOMPARE(hostOf(*form).ParaMsg(), kParaMsgStart);
  }

  // What the user does before the connection is done waits for it: the start-up message goes
  // out first, then what the edit sends, as after a prompt start; what is stored keeps the
  // stored device.
  void anEditWhileConnectingFollowsTheStartUp_data()
  {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("sends");
    QTest::newRow("a bar") << "bar" << true;
    QTest::newRow("the effect page") << "page" << true;
    QTest::newRow("Init") << "init" << true;
    QTest::newRow("Send all") << "send all" << true;
    QTest::newRow("the map") << "map" << false;
  }

  // Does the same edit twice, first after a prompt start to learn what it produces, then while the
  // connection is still pending. The second run must give the start-up traffic followed by the
  // edit's traffic, and the same stored settings.
  void anEditWhileConnectingFollowsTheStartUp()
  {
    QFETCH(QString, edit);
    QFETCH(bool, sends);
    const auto doEdit = [&] {
      if (edit == "bar") {
        QVERIFY(
            moveTo(child<QScrollBar>(*form, "SC7"), child<QScrollBar>(*form, "SC7")->value() + 1));
      } else if (edit == "page") {
        QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
      } else if (edit == "init") {
        // The key press moves the bar first, so that PInit is clicked with an edited value on the
        // page.
        QTest::keyClick(child<QScrollBar>(*form, "SC7"), Qt::Key_Right);
        QTest::mouseClick(child<QPushButton>(*form, "PInit"), Qt::LeftButton);
      } else if (edit == "send all") {
        child<QAction>(*form, "SendAll1")->trigger();
      } else {
        QTest::mouseClick(child<QLabel>(*form, "MapName"), Qt::LeftButton);
      }
    };
    start({"Port A", "Port B"}, storedDevice(2));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The start-up calls are kept before clear(), so that what is recorded afterwards belongs to
    // the edit alone; the two parts are joined again below to form the expected sequence.
    std::vector<std::string> expectedCalls = midi->calls();
    midi->clear();
    doEdit();
    QCOMPARE(midi->received().empty(), !sends);
    // clear() dropped the start-up message, so it is put back at the front. For the map row, which
    // sends nothing itself, the expected list is just this one message.
    std::vector<Message> expected{kModeChange};
    expected.insert(expected.end(), midi->received().begin(), midi->received().end());
    expectedCalls.insert(expectedCalls.end(), midi->calls().begin(), midi->calls().end());
    const QString expectedStored = readBack();

    startEditor({"Port A", "Port B"}, storedDevice(2), {}, true);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(midi->calls().empty());
    // connectNow() is not called in this test: the backend has recorded nothing before the edit,
    // and right after it the whole start-up must be there, ahead of the edit's own messages. That
    // holds for the map row too.
    doEdit();
    QCOMPARE(midi->received(), expected);
    QCOMPARE(midi->calls(), expectedCalls);
    QVERIFY(child<QComboBox>(*form, "Midi_out")->isEnabled());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QCOMPARE(readBack(), expectedStored);
  }

  // The stored name wins over the stored index. Index 1 would now be "New Synth", but "Port B" has
  // moved to device 2, which is entry 3. The third recorded call is the open, as reset and close
  // come before it.
  void storedNameFindsADeviceThatMoved()
  {
    start({"New Synth", "Port A", "Port B"}, storedDevice(1, "Port B"));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 3);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(midi->calls().at(2), std::string("open 2"));
  }

  // The first two rows spoil 05X5 itself, once with a number and once with a byte array of two
  // bytes. The third stores a one-byte 05X5 and spoils only 05X5MAP, so the message has to name
  // the key that is really wrong.
  void wrongStoredTypeIsReportedAndStartUpCompletes_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << QByteArray("[General]\n05X5=3\n")
                            << "Quillmere: '05X5' のデータ型が不正です";
    QTest::newRow("two bytes") << QByteArray("[General]\n05X5=@ByteArray(ab)\n")
                               << "Quillmere: '05X5' のデータ型が不正です";
    QTest::newRow("map as string") << QByteArray("[General]\n05X5=@ByteArray(\\x1)\n05X5MAP=X5\n")
                                   << "Quillmere: '05X5MAP' のデータ型が不正です";
  }

  void wrongStoredTypeIsReportedAndStartUpCompletes()
  {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    // The watcher has to exist before start(), because the message box comes up during start-up.
    // Comparing the complete list also checks that only one box appears.
    MessageBoxWatcher boxes;
    start({"Port A"}, text);
    QCOMPARE(boxes.texts, QStringList{message});
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->count(), 2);
    QCOMPARE(hostOf(*form).ParaMsg(), kParaMsgStart);
    QCOMPARE(child<QLabel>(*form, "REST")->text(), QString("99"));
  }

  // Each row gives the stored entry, the entry picked, whether its port fails, the switch before
  // and after, and the messages expected. Picking a device with the switch on sends kGmOn and
  // kModeChange; with the switch off, turning it on sends one more kModeChange in front, which
  // makes three.
  void pickingAnEntry_data()
  {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("switchBefore");
    QTest::addColumn<bool>("switchAfter");
    QTest::addColumn<std::vector<Message>>("sent");
    QTest::newRow("(None), switch on")
        << 1 << 0 << false << true << false << std::vector<Message>{};
    QTest::newRow("(None), switch off")
        << 1 << 0 << false << false << false << std::vector<Message>{};
    QTest::newRow("device, switch on")
        << 1 << 2 << false << true << true << std::vector<Message>{kGmOn, kModeChange};
    QTest::newRow("device, switch off") << 1 << 2 << false << false << true
                                        << std::vector<Message>{kModeChange, kGmOn, kModeChange};
    QTest::newRow("failing device, switch on")
        << 1 << 2 << true << true << false << std::vector<Message>{};
    QTest::newRow("failing device, switch off")
        << 1 << 2 << true << false << false << std::vector<Message>{};
    QTest::newRow("device after (None) at start")
        << 0 << 2 << false << false << true
        << std::vector<Message>{kModeChange, kGmOn, kModeChange};
  }

  void pickingAnEntry()
  {
    QFETCH(int, stored);
    QFETCH(int, entry);
    QFETCH(bool, fails);
    QFETCH(bool, switchBefore);
    QFETCH(bool, switchAfter);
    QFETCH(std::vector<Message>, sent);
    start({"Port A", "Port B"}, storedDevice(stored));
    // With a device stored the switch starts on and needs a click to go off. With "(None)" stored
    // it is already off and disabled, so there is nothing to click.
    if (stored != 0 && !switchBefore) {
      QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    }
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isChecked(), switchBefore);
    // Set only after start(), so that the stored port opens normally and just the pick fails.
    // Entry 2 becomes device index 1.
    if (fails) {
      midi->failing = {static_cast<std::size_t>(entry - 1)};
    }
    midi->clear();
    pickEntry(child<QComboBox>(*form, "Midi_out"), entry);
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), entry);
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isChecked(), switchAfter);
    // One column covers three results: after a pick the switch is on, enabled and backed by an
    // open port, or none of these.
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isEnabled(), switchAfter);
    QCOMPARE(midi->isOpen(), switchAfter);
    QCOMPARE(midi->received(), sent);
    // The pick is stored even if its port failed to open: entry 2 reads back as "2 0 Port B", and
    // "(None)" as "0 0 -". Rows that pick a device all use entry 2, so the name can be fixed here.
    QCOMPARE(readBack(), QString("%1 0 %2").arg(entry).arg(entry == 0 ? "-" : "Port B"));
  }

  // Switching off closes the port and opens it again, but sends nothing through it. The switch
  // stays enabled, unlike after a failed open, so the user can turn it back on.
  void theSwitchMutesAndReopens()
  {
    start({"Port A"}, storedDevice(1));
    midi->clear();
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QCOMPARE(QString::fromStdString(joinCalls(midi->calls())), QString("reset close open 0"));
    QVERIFY(midi->received().empty());
    // While muted, the message is still built and kept in ParaMsg() though nothing is sent.
    // Parameter 18 is 0x12, and 100 gives the data bytes 64 00.
    hostOf(*form).ParaOut(18, 100);
    QVERIFY(midi->received().empty());
    QCOMPARE(Message(hostOf(*form).ParaMsg().begin(), hostOf(*form).ParaMsg().end()),
             hex("F0 42 30 36 41 12 00 64 00 F7"));

    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(midi->received(), std::vector<Message>{kModeChange});
    // A negative value is split into two seven-bit bytes, low one first: the low seven bits of -5
    // are 0x7B and the next seven are all ones, 0x7F. Parameter 99 is 0x63.
    hostOf(*form).ParaOut(99, -5);
    QCOMPARE(midi->received().back(), hex("F0 42 30 36 41 63 00 7B 7F F7"));
  }

  void switchOnWithAPortThatHasGoneFallsBackToOff()
  {
    start({"Port A"}, storedDevice(1));
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    // The port is made to fail only after the switch has gone off, so the failure meets the click
    // that turns it on again, not the reopening that switching off does.
    midi->failing = {0};
    midi->clear();
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(midi->received().empty());
  }

  // The loss shows when something is next sent: ParaOut() is what brings the switch down. Picking
  // the same entry again must count as a fresh choice, and gives the full three-message sequence
  // of a pick made with the switch off.
  void aPortThatGoesAwayShowsAsAFailedOpenUntilPickedAgain()
  {
    start({"Port A"}, storedDevice(1));
    midi->lose();
    hostOf(*form).ParaOut(18, 100);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    midi->clear();
    pickEntry(child<QComboBox>(*form, "Midi_out"), 1);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(midi->received(), (std::vector<Message>{kModeChange, kGmOn, kModeChange}));
  }

  void aFailedSettingsWriteIsReportedAndThePickStillHolds()
  {
    start({"Port A"}, storedDevice(0));
    // The file has to go first, since mkpath() cannot make a folder where a file of that name
    // exists. With the folder in its place, the settings can no longer be written there.
    QFile::remove(settings->file());
    QDir().mkpath(settings->file());  // a folder where the file should be
    MessageBoxWatcher boxes;
    pickEntry(child<QComboBox>(*form, "Midi_out"), 1);
    // The failed write is reported once and does not undo the pick: the port is opened and its
    // messages are sent as usual.
    QCOMPARE(boxes.texts, QStringList{"Quillmere: '05X5' の設定に失敗しました"});
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(midi->received(), (std::vector<Message>{kModeChange, kGmOn, kModeChange}));
  }

  // Ctrl is part of every shortcut here, so the shift column only says whether Shift is added.
  // Save and save as share the S key and differ in nothing else.
  void shortcutsReachTheirActions_data()
  {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::newRow("new") << "New1" << int(Qt::Key_N) << false;
    QTest::newRow("open setup") << "OpenSetup1" << int(Qt::Key_O) << false;
    QTest::newRow("save setup") << "SaveSetup1" << int(Qt::Key_S) << false;
    QTest::newRow("save setup as") << "SaveSetupAs1" << int(Qt::Key_S) << true;
    QTest::newRow("smf") << "SMF1" << int(Qt::Key_M) << false;
    QTest::newRow("prt") << "prt_out" << int(Qt::Key_P) << false;
    QTest::newRow("send all") << "SendAll1" << int(Qt::Key_T) << false;
  }

  void shortcutsReachTheirActions()
  {
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(bool, shift);
    start({"Port A"});
    form->show();
    // Qt delivers shortcuts only to the active window, so being exposed is not enough for the key
    // click below.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* target = form->findChild<QAction*>(action);
    QVERIFY(target != nullptr);
    // The handlers come with the record list; here only the key binding is checked.
    target->disconnect();
    // Created after disconnect(), which would otherwise cut the spy's own connection too and leave
    // the count at 0.
    QSignalSpy triggered(target, &QAction::triggered);
    QTest::keyClick(form.get(), Qt::Key(key),
                    shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
  }

  // Compares whole menus in order, with "-" standing for a separator, so adding, moving or
  // renaming an item means changing the list here as well. It starts without devices, as captions
  // and shortcuts do not depend on a port.
  void menusCarryTheirCaptions()
  {
    start({});
    const QList<QAction*> menus = form->menuBar()->actions();
    QStringList bar;
    for (QAction* menu : menus) {
      bar << menu->menu()->objectName() + " " + menu->text();
    }
    QCOMPARE(bar, (QStringList{"File1 ファイル(&F)", "Edit1 編集(&E)", "Midi1 MIDI(&M)",
                               "View1 表示(&V)", "Help1 ヘルプ(&H)"}));
    const auto items = [&](int menu) {
      QStringList texts;
      for (QAction* item : menus[menu]->menu()->actions()) {
        texts << (item->isSeparator() ? "-" : item->text());
      }
      return texts;
    };
    QCOMPARE(items(0),
             (QStringList{"新規作成(&N)", "セットアップを開く(&O)...", "最近使ったセットアップ(&R)",
                          "セットアップを保存(&S)", "セットアップに名前を付けて保存(&A)...", "-",
                          "SMF型式に出力(&E)", "PRT形式に出力(&P)", "-", "終了(&X)"}));
    // Nothing to undo or redo yet.
    QCOMPARE(items(1), (QStringList{"元に戻す(&U)", "やり直し(&R)", "-", "パートをコピー(&C)",
                                    "パートに貼り付け(&P)", "パートを初期値に戻す(&D)"}));
    QCOMPARE(child<QAction>(*form, "CopyPart1")->shortcut(), QKeySequence("Ctrl+Shift+C"));
    QCOMPARE(child<QAction>(*form, "PastePart1")->shortcut(), QKeySequence("Ctrl+Shift+V"));
    QCOMPARE(child<QAction>(*form, "ResetParts1")->shortcut(), QKeySequence());
    QVERIFY(!child<QAction>(*form, "Undo1")->isEnabled());
    QVERIFY(!child<QAction>(*form, "Redo1")->isEnabled());
    // Uses shortcuts(), not shortcut(), because Redo has two key sequences and shortcut() would
    // return only the first; their order matters in the comparison.
    QCOMPARE(child<QAction>(*form, "Undo1")->shortcuts(),
             QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    QCOMPARE(child<QAction>(*form, "Redo1")->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    QCOMPARE(items(2),
             (QStringList{"全パラメータを送信(&S)", "テストノート(&N)", "デバイス一覧を更新(&U)",
                          "-", "ケーブルの速度に合わせて送る(&P)", "グローバルチャンネル(&G)", "-",
                          "MIDI入力(&I)", "受信した変更を反映(&F)", "MIDIスルー(&T)",
                          "スルーを表示中のパートへ(&D)", "-", "コントローラの割り当て(&A)...",
                          "コントローラのピックアップ(&K)"}));
    QCOMPARE(child<QAction>(*form, "RefreshPorts1")->shortcut(), QKeySequence(Qt::Key_F5));
    QVERIFY(child<QAction>(*form, "Pacing1")->isCheckable());
    QCOMPARE(items(3), (QStringList{"MIDIモニタ(&M)", "全パート一覧(&P)", "言語 / Language(&L)"}));
    QVERIFY(child<QAction>(*form, "PartsOverview1")->isCheckable());
    QCOMPARE(child<QAction>(*form, "PartsOverview1")->shortcut(), QKeySequence("Ctrl+Shift+P"));
    QVERIFY(child<QAction>(*form, "Monitor1")->isCheckable());
    QCOMPARE(child<QAction>(*form, "Monitor1")->shortcut(), QKeySequence("Ctrl+Shift+M"));
    QCOMPARE(child<QAction>(*form, "About1")->text(), QString("バージョン情報(&A)..."));
    QCOMPARE(child<QTabWidget>(*form, "PC")->tabText(0), QString("Tr.Multi"));
    QCOMPARE(child<QTabWidget>(*form, "PC")->tabText(1), QString("ai2Effect"));
    QCOMPARE(child<QPushButton>(*form, "PageP")->toolTip(), QString("ＣＨを順送りに出します。"));
    QCOMPARE(child<QPushButton>(*form, "PageM")->toolTip(), QString("ＣＨを逆送りに進めます。"));
    QCOMPARE(child<QPushButton>(*form, "PInit")->toolTip(),
             QString("現在のパラメータを初期値にします"));
    QCOMPARE(child<QPushButton>(*form, "Rec1")->toolTip(),
             QString("項目名に表示されたデータを記録します"));
    // The control frame starts one pixel beyond the tab widget's height, so a change to that
    // height has to move the frame with it.
    QCOMPARE(child<QFrame>(*form, "Ctrl")->y(), child<QTabWidget>(*form, "PC")->height() + 1);
  }

  void exitClosesWithoutAQuestionAndReleasesThePort()
  {
    start({"Port A"}, storedDevice(1));
    form->show();
    MessageBoxWatcher boxes;
    // Drops the start-up calls, leaving only those made on closing. The expected "reset close" has
    // no open after it, unlike turning the switch off.
    midi->clear();
    child<QAction>(*form, "Exit1")->trigger();
    QVERIFY(!form->isVisible());
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(QString::fromStdString(joinCalls(midi->calls())), QString("reset close"));
  }

  void theHelpMenuShowsTheSameAboutDialogEachTime()
  {
    start({"Port A"});
    form->show();
    QStringList seen;
    for (int opening = 0; opening < 2; ++opening) {
      // The About dialog is modal, so trigger() does not return until it is closed. The timer is
      // therefore queued first and fires inside the dialog's own event loop, where it reads the
      // version text and clicks OK.
      QTimer::singleShot(0, form.get(), [&] {
        auto* dialog = qobject_cast<TOKRightDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
          return;
        }
        seen << dialog->objectName() + " " + child<QLabel>(*dialog, "verinfo")->text();
        QTest::mouseClick(child<QPushButton>(*dialog, "OKBtn"), Qt::LeftButton);
      });
      child<QAction>(*form, "About1")->trigger();
    }
    // If the timer found no About dialog it recorded nothing, so this count must hold before
    // seen[0] and seen[1] are read.
    QCOMPARE(seen.size(), 2);
    QVERIFY(seen[0].startsWith("OKRightDlg Ver "));
    QCOMPARE(seen[1], seen[0]);
    // Two openings leave a single dialog under the form, so it does not pile up another child each
    // time the menu item is used.
    QCOMPARE(form->findChildren<TOKRightDlg*>().size(), 1);
  }

  void closingWithNoneSelectedIsClean()
  {
    start({"Port A"});
    form->show();
    midi->clear();
    QVERIFY(form->close());
    // Nothing was open; the port is released all the same, and nothing is opened on the way out.
    QCOMPARE(QString::fromStdString(joinCalls(midi->calls())), QString("reset close"));
  }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file rather than a header.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
