// The window with a MIDI input, on a recording backend: the global channel, following what the
// input hears, MIDI Thru, and their menus and stored choices.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "contracts/EditorHost.h"
#include "contracts/SetupState.h"
#include "midi/Inbound.h"
#include "setup/Setup.h"

using namespace qm;
using namespace qm::test;

namespace {

// The menu items' texts, "-" for a separator.
QStringList texts(const QMenu& menu)
{
  QStringList items;
  for (const QAction* action : menu.actions()) {
    items << (action->isSeparator() ? QString("-") : action->text());
  }
  return items;
}

QString hexOf(const ParaMsgBytes& bytes)
{
  return QString::fromStdString(toHex({bytes.begin(), bytes.end()}));
}

}  // namespace

class InputTest : public QObject, private EditorSession {
  Q_OBJECT

  // The editor on "Port A", its input listing "Keys" and "Pads" (picked: `input`).
  void start(const QByteArray& more = {}, const char* input = nullptr)
  {
    startEditor({"Port A"}, storedDevice(1) + more);
    midi->inputPorts = {"Keys", "Pads"};
    midi->virtualInputMarks = {""};
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    child<QAction>(*form, "RefreshPorts1")->trigger();
    if (input != nullptr) {
      pickInput(input);
    }
    midi->clear();
  }

  void pickInput(const QString& name)
  {
    for (QAction* item : child<QMenu>(*form, "MidiIn1")->actions()) {
      if (item->text() == name) {
        item->trigger();
        return;
      }
    }
    QFAIL(qPrintable("no input " + name));
  }

  // A message from the input, followed once the window's thread has looked.
  void hear(const char* message)
  {
    midi->receive(hex(message));
    QCoreApplication::processEvents();
  }

 private slots:
  void cleanup() { stopEditor(); }

  void theMenusListTheChannelsAndTheInputs()
  {
    start();
    QMenu& channels = *child<QMenu>(*form, "GlobalChannel1");
    QCOMPARE(channels.actions().size(), 16);
    QCOMPARE(channels.actions().first()->objectName(), QString("GlobalChannel1_1"));
    QCOMPARE(channels.actions().last()->text(), QString("16"));
    QVERIFY(child<QAction>(*form, "GlobalChannel1_1")->isChecked());
    QCOMPARE(texts(*child<QMenu>(*form, "MidiIn1")),
             (QStringList{"(なし)", "Keys", "Pads", "Quillmere (仮想ポート)"}));
    QVERIFY(child<QAction>(*form, "FollowInput1")->isChecked());
    QVERIFY(!child<QAction>(*form, "MidiThru1")->isChecked());
    QVERIFY(child<QAction>(*form, "ThruToPart1")->isChecked());
    // A stored input is opened again at start by its name, and the choices are kept.
    pickInput("Pads");
    child<QAction>(*form, "MidiThru1")->trigger();
    child<QAction>(*form, "GlobalChannel1_5")->trigger();
    const QStringList values = settings->readBack({"--values"}).split('\n');
    QVERIFY(values.contains("GlobalChannel: 5"));
    QVERIFY(values.contains("MidiInName: Pads"));
    QVERIFY(values.contains("MidiThru: true"));
    midi->inputPorts = {"Keys", "Pads"};
    restartEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(midi->openInputName, QString("input 1").toStdString());
    QVERIFY(child<QAction>(*form, "GlobalChannel1_5")->isChecked());
    QVERIFY(child<QAction>(*form, "MidiThru1")->isChecked());
  }

  void aStoredChannelOutsideTheRangeIsTheFirst()
  {
    start("GlobalChannel=17\n");
    QVERIFY(child<QAction>(*form, "GlobalChannel1_1")->isChecked());
  }

  void theGlobalChannelGoesIntoEveryMessageOfTheModulesForm()
  {
    start();
    child<QAction>(*form, "GlobalChannel1_5")->trigger();
    // The mode change again, on the new channel, and nothing else.
    QCOMPARE(receivedHex(*midi), QStringList{"F0 42 34 36 4E 04 00 F7"});
    midi->clear();
    auto* level = child<QScrollBar>(*form, "SC2");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Left);
    QCOMPARE(receivedHex(*midi), QStringList{"F0 42 34 36 41 10 00 7E 00 F7"});
    midi->clear();
    child<QAction>(*form, "SendAll1")->trigger();
    const QStringList all = receivedHex(*midi);
    QCOMPARE(all.size(), 140);
    for (const QString& message : all) {
      QVERIFY2(message.startsWith("F0 42 34 36"), qPrintable(message));
    }
    // Off, the switch sends nothing, not even the mode change of a new channel.
    child<QCheckBox>(*form, "EXC_SW")->click();
    midi->clear();
    child<QAction>(*form, "GlobalChannel1_6")->trigger();
    QCOMPARE(receivedHex(*midi), QStringList{});
  }

  void aReceivedChangeIsShownAndNothingElseHappens()
  {
    start({}, "Keys");
    EditorHost& host = hostOf(*form);
    const QString paraMsg = hexOf(host.ParaMsg());
    auto* level = child<QScrollBar>(*form, "SC2");
    hear("F0 42 30 36 41 10 00 64 00 F7");  // CH01 Level 100, the part shown
    QCOMPARE(level->value(), 100);
    hear("F0 42 30 36 41 15 00 05 00 F7");  // CH06 Level 5, another part
    hear("F0 42 30 36 41 1C 01 74 7F F7");  // FX1 amount -12, the effect page not shown
    const Setup now = setupOf(*form).setup();
    QCOMPARE(setupParam(now, 0x15), 5);
    QCOMPARE(setupParam(now, 156), -12);
    // Nothing went out, the last message sent is as it was, nothing is recorded.
    QCOMPARE(receivedHex(*midi), QStringList{});
    QCOMPARE(hexOf(host.ParaMsg()), paraMsg);
    QCOMPARE(child<QLabel>(*form, "REST")->text(), QString("99"));
    // Not undone: Ctrl+Z takes nothing back.
    QVERIFY(!child<QAction>(*form, "Undo1")->isEnabled());
  }

  void onlyTheModulesChangesOnTheChannelInUseInsideTheirRangesAreFollowed()
  {
    start({}, "Keys");
    auto* level = child<QScrollBar>(*form, "SC2");
    const int before = level->value();
    hear("F0 42 31 36 41 10 00 64 00 F7");  // channel 2
    hear("F0 42 30 36 41 48 01 05 00 F7");  // parameter 200
    hear("F0 42 30 36 41 10 00 7F 7F F7");  // Level -1
    hear("F0 41 30 36 41 10 00 64 00 F7");  // another maker
    hear("F0 42 30 36 4E 04 00 F7");        // mode change
    QCOMPARE(level->value(), before);
    child<QAction>(*form, "GlobalChannel1_2")->trigger();
    hear("F0 42 31 36 41 10 00 64 00 F7");
    QCOMPARE(level->value(), 100);
    // Following off.
    child<QAction>(*form, "FollowInput1")->trigger();
    hear("F0 42 31 36 41 10 00 20 00 F7");
    QCOMPARE(level->value(), 100);
    QCOMPARE(receivedHex(*midi), QStringList{"F0 42 31 36 4E 04 00 F7"});
  }

  void anUndoAfterFollowingPutsBackTheValueBeforeTheStep()
  {
    start({}, "Keys");
    auto* level = child<QScrollBar>(*form, "SC2");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Left);  // 127 -> 126, one step
    hear("F0 42 30 36 41 10 00 40 00 F7");
    QTest::keyClick(level, Qt::Key_Left);  // 64 -> 63: a step of its own
    child<QAction>(*form, "Undo1")->trigger();
    QCOMPARE(level->value(), 64);
    child<QAction>(*form, "Undo1")->trigger();
    QCOMPARE(level->value(), 127);
  }

  void thruPlaysThePartShown()
  {
    start({}, "Keys");
    child<QAction>(*form, "MidiThru1")->trigger();
    hear("90 3C 64");
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    midi->clear();
    hear("80 3C 40");  // ends where it went
    hear("90 3E 64");  // the part now shown
    child<QAction>(*form, "ThruToPart1")->trigger();
    hear("97 40 64");  // its own channel
    QCOMPARE(receivedHex(*midi), (QStringList{"80 3C 40", "91 3E 64", "97 40 64"}));
    child<QCheckBox>(*form, "EXC_SW")->click();
    midi->clear();
    hear("87 40 40");  // muted
    QCOMPARE(receivedHex(*midi), QStringList{});
  }

  // The user stops Thru while a key, the pedal, the bend and the wheel are away from rest: each
  // ends once on the channel it went to, and the keyboard's own ends after that send nothing.
  void thruEndsWhatItLeftAwayFromRest_data()
  {
    QTest::addColumn<QString>("stop");
    QTest::newRow("Thru turned off") << "MidiThru1";
    QTest::newRow("the input set to (None)") << "(なし)";
    QTest::newRow("the window closed") << "close";
  }
  void thruEndsWhatItLeftAwayFromRest()
  {
    QFETCH(QString, stop);
    start({}, "Keys");
    child<QAction>(*form, "MidiThru1")->trigger();
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    for (const char* message : {"90 3C 64", "B0 40 7F", "E0 00 7F", "B0 01 40"}) {
      hear(message);
    }
    midi->clear();
    if (stop == "close") {
      QVERIFY(form->close());
    } else if (stop == "MidiThru1") {
      child<QAction>(*form, "MidiThru1")->trigger();
    } else {
      pickInput(stop);
    }
    QCOMPARE(receivedHex(*midi), (QStringList{"81 3C 40", "B1 40 00", "E1 00 40", "B1 01 00"}));
    for (const char* message : {"80 3C 40", "B0 40 00", "E0 00 40", "B0 01 00"}) {
      hear(message);
    }
    QCOMPARE(receivedHex(*midi).size(), 4);
  }

  // Another input picked: what the first left away from rest ends before the second plays.
  void anotherInputEndsWhatTheFirstLeft()
  {
    start({}, "Keys");
    child<QAction>(*form, "MidiThru1")->trigger();
    hear("90 3C 64");
    hear("B0 40 7F");
    midi->clear();
    pickInput("Pads");
    hear("90 3E 64");
    QCOMPARE(receivedHex(*midi), (QStringList{"80 3C 40", "B0 40 00", "90 3E 64"}));
  }

  // On CH13 the keyboard holds a key, the pedal, the bend and the wheel, the key comes up, then
  // "+" shows CH14 (and sends what it sends): CH13's pedal, bend and wheel are released before
  // anything goes to CH14, and what comes next goes to CH14 as Thru passes it. The key still held
  // ends on CH13 when it comes up.
  void anotherPartShownReleasesThePedalBendAndWheelOfTheOne()
  {
    start({}, "Keys");
    child<QAction>(*form, "MidiThru1")->trigger();
    auto* plus = child<QPushButton>(*form, "PageP");
    for (int part = 1; part < 13; ++part) {
      QTest::mouseClick(plus, Qt::LeftButton);
    }
    midi->clear();
    for (const char* message : {"90 43 64", "B0 40 7F", "E0 00 7F", "B0 01 40", "90 45 64"}) {
      hear(message);
    }
    hear("80 43 40");
    QTest::mouseClick(plus, Qt::LeftButton);
    for (const char* message : {"B0 40 00", "E0 00 40", "B0 01 00", "80 45 40", "90 47 64"}) {
      hear(message);
    }
    QCOMPARE(receivedHex(*midi),
             (QStringList{"9C 43 64", "BC 40 7F", "EC 00 7F", "BC 01 40", "9C 45 64", "8C 43 40",
                          "F0 42 30 36 41 0D 00 65 00 F7", "BC 40 00", "EC 00 40", "BC 01 00",
                          "BD 40 00", "ED 00 40", "BD 01 00", "8C 45 40", "9D 47 64"}));
  }

  // What the input dropped shows at the end of its submenu, counted since the input was picked:
  // nothing while nothing was dropped.
  void theInputSubmenuCountsWhatWasDropped()
  {
    start({}, "Keys");
    QMenu& inputs = *child<QMenu>(*form, "MidiIn1");
    const QStringList listed{"(なし)", "Keys", "Pads", "Quillmere (仮想ポート)"};
    hear("90 3C 64");
    QCOMPARE(texts(inputs), listed);
    // Without a pass of the window's thread, past what the input holds.
    for (std::size_t i = 0; i < InboundQueue::kMaxWaiting + 2; ++i) {
      midi->receive(hex("F8"));
    }
    for (const char* damaged : {"F0 42 30", "3C 00", "F0 42 30 36 41 12 90 3C 64 F7"}) {
      midi->receive(hex(damaged));
    }
    QCoreApplication::processEvents();
    QCOMPARE(texts(inputs), (listed + QStringList{"-", "(破損したメッセージ 3 件を破棄)",
                                                  "(処理が追いつかずメッセージ 2 件を破棄)"}));
    hear("F0 42");
    child<QAction>(*form, "LangEn1")->trigger();
    QTRY_COMPARE(texts(inputs), (QStringList{"(None)", "Keys", "Pads", "Quillmere (virtual port)",
                                             "-", "(4 damaged messages dropped)",
                                             "(2 messages dropped: too many at once)"}));
    for (QAction* item : inputs.actions()) {
      QVERIFY(item->isVisible());
    }
    // A new pick counts again.
    pickInput("Pads");
    QCOMPARE(texts(inputs).size(), 4);
    hear("F0");
    QCOMPARE(texts(inputs).mid(4, 2), (QStringList{"-", "(1 damaged message dropped)"}));
    QVERIFY(!inputs.actions().last()->isVisible());
  }

  // The menu shows an input as chosen and connected only while it is: one that could not be
  // opened is marked, and each list tries it again.
  void theMenuShowsNoClosedInputAsConnected()
  {
    start({}, "Keys");
    const QMenu& inputs = *child<QMenu>(*form, "MidiIn1");
    const auto checked = [&] {
      for (const QAction* item : inputs.actions()) {
        if (item->isChecked()) {
          return item->text();
        }
      }
      return QString();
    };
    midi->failingInputs = {1};
    pickInput("Pads");
    QVERIFY(!midi->isInputOpen());
    QCOMPARE(checked(), QString("Pads (切断)"));
    child<QAction>(*form, "LangEn1")->trigger();
    QTRY_COMPARE(checked(), QString("Pads (disconnected)"));
    child<QAction>(*form, "LangJa1")->trigger();
    QTRY_COMPARE(checked(), QString("Pads (切断)"));
    child<QAction>(*form, "RefreshPorts1")->trigger();
    QCOMPARE(checked(), QString("Pads (切断)"));

    midi->failingInputs.clear();
    child<QAction>(*form, "RefreshPorts1")->trigger();
    QVERIFY(midi->isInputOpen());
    QCOMPARE(checked(), QString("Pads"));
    // Closed on its own, and not to be opened again.
    midi->loseInput();
    midi->failingInputs = {1};
    child<QAction>(*form, "RefreshPorts1")->trigger();
    QCOMPARE(checked(), QString("Pads (切断)"));
    QCOMPARE(texts(inputs),
             (QStringList{"(なし)", "Keys", "Pads (切断)", "Quillmere (仮想ポート)"}));
  }

  // Once the window has closed nothing comes in: a note passed on by MIDI Thru after the output's
  // last reset would be left sounding. The choice stays for the next run.
  void theInputClosesWithTheWindow()
  {
    start({}, "Keys");
    child<QAction>(*form, "MidiThru1")->trigger();
    QVERIFY(form->close());
    QVERIFY(!midi->isInputOpen());
    QCOMPARE(output->input.chosenName(), std::optional<std::string>("Keys"));
  }

  void thruSendsInOrder()
  {
    start({}, "Keys");
    child<QAction>(*form, "MidiThru1")->trigger();
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    midi->clear();
    for (const char* message :
         {"90 3C 64", "F8", "B5 07 64", "F0 42 30 36 41 10 00 64 00 F7", "80 3C 40"}) {
      hear(message);
    }
    QCOMPARE(receivedHex(*midi), (QStringList{"91 3C 64", "B1 07 64", "81 3C 40"}));
  }
};

QTEST_MAIN(InputTest)
#include "test_input.moc"
