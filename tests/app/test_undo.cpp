// Edit > Undo and Redo in the real main window: what a step is, what undo and redo send (the
// user's way to the step's control first, then the value), merging, the limit of the history,
// and the two items' texts and states. Device 1 of the recording backend is open, so every
// message the window sends shows in received().
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "RecordingBackend.h"
#include "SetupGestures.h"
#include "WidgetTestKit.h"
#include "app/EditHistory.h"
#include "app/Mainform.h"
#include "app/SetupDocument.h"
#include "effect/EffectPage.h"
#include "language/Language.h"
#include "multi/MultiPage.h"
#include "record/RecordPanel.h"
#include "widgets/ClickLabel.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

// The setup the "open" gesture opens: the defaults with CH01 Level 100 and FX1 "04:Room".
Setup openedSetup()
{
  Setup setup;
  setup.parts.set(0, 1, 100);
  setup.fx.values[typeSlot(0)] = 4;
  return setup;
}

Qt::Key keyNamed(const QString& name)
{
  if (name == "Left") {
    return Qt::Key_Left;
  }
  if (name == "Right") {
    return Qt::Key_Right;
  }
  return name == "Home" ? Qt::Key_Home : Qt::Key_End;
}

}  // namespace

class UndoTest : public QObject, private EditorSession {
  Q_OBJECT

  QTemporaryDir dir_;

  void start()
  {
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    midi->clear();
  }

  const QUndoStack& steps() const { return child<EditHistory>(*form)->steps(); }

  // What went out since the last look.
  QStringList sent()
  {
    const QStringList messages = receivedHex(*midi);
    midi->clear();
    return messages;
  }

  // A shortcut of the window, pressed where the keyboard focus is.
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
  {
    QVERIFY(bringToFront(*form));
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : form.get(), key, modifiers);
  }
  void undo() { key(Qt::Key_Z); }
  void redo() { key(Qt::Key_Y); }

  // Opens the Edit menu with the mouse and clicks the item.
  void clickInEditMenu(QAction* item)
  {
    QMenuBar* bar = form->menuBar();
    pointAndClick(bar, bar->actionGeometry(child<QMenu>(*form, "Edit1")->menuAction()).center());
    QTRY_VERIFY(child<QMenu>(*form, "Edit1")->isVisible());
    pointAndClick(child<QMenu>(*form, "Edit1"),
                  child<QMenu>(*form, "Edit1")->actionGeometry(item).center());
    QTRY_VERIFY(!child<QMenu>(*form, "Edit1")->isVisible());
  }

  // The inputs "Keys" and "Pads" listed and "Keys" picked, as a user with a keyboard has them;
  // its parameter changes are followed.
  void startWithInput()
  {
    start();
    midi->inputPorts = {"Keys", "Pads"};
    child<QAction>(*form, "RefreshPorts1")->trigger();
    chooseInMidiMenu({"MidiIn1", "Keys"});
    QCOMPARE(midi->openInputName, std::string("input 0"));
    midi->clear();
  }

  // A message from the input, followed once the window's thread has looked.
  void hear(const QString& message)
  {
    midi->receive(hex(qPrintable(message)));
    QCoreApplication::processEvents();
  }

  // Opens the MIDI menu with the mouse and clicks through the path: submenus by their
  // objectNames, then the item by its objectName or its text. `alone`: the submenu of a
  // two-step path is shown by itself (QMenu::popup), not opened from the MIDI menu; the MIDI
  // menu then hears nothing of the pick.
  void chooseInMidiMenu(const QStringList& path, bool alone = false)
  {
    QMenuBar* bar = form->menuBar();
    QMenu* menu = child<QMenu>(*form, "Midi1");
    QVERIFY(bringToFront(*form));
    if (alone) {
      QVERIFY(path.size() == 2);
      menu = child<QMenu>(*menu, path.first());
      menu->popup(form->mapToGlobal(QPoint(20, 40)));
      QTRY_VERIFY(menu->isVisible());
    } else {
      pointAndClick(bar, bar->actionGeometry(menu->menuAction()).center());
      QTRY_VERIFY(menu->isVisible());
      for (const QString& name : path.first(path.size() - 1)) {
        QMenu* submenu = child<QMenu>(*menu, name);
        pointAndClick(menu, menu->actionGeometry(submenu->menuAction()).center());
        QTRY_VERIFY(submenu->isVisible());
        menu = submenu;
      }
    }
    QAction* chosen = nullptr;
    for (QAction* item : menu->actions()) {
      if (item->objectName() == path.last() || item->text() == path.last()) {
        chosen = item;
      }
    }
    QVERIFY2(chosen != nullptr, qPrintable("no item " + path.last()));
    pointAndClick(menu, menu->actionGeometry(chosen).center());
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
  }

  // Drags the thumb of the bar by dx pixels, a position reported for each.
  static void drag(QScrollBar* bar, int dx)
  {
    const QPoint grab = barPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    for (int x = 1; x <= std::abs(dx); ++x) {
      QTest::mouseMove(bar, grab + QPoint(dx < 0 ? -x : x, 0));
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grab + QPoint(dx, 0));
  }

  // One user gesture, written as the tables write it: "SC2 Left" (a key on a focused bar),
  // "tab 1", "+", "-", "Init", "EF2", "pick EfctBox 4", "Label11", "Source up", "Amount down",
  // "open", "Rec", "Send all", "pick device 1", "switch", "MapName", "New", "Ctrl+Z".
  void gesture(const QString& what)
  {
    const QStringList words = what.split(' ');
    if (auto* bar = form->findChild<QScrollBar*>(words[0]); bar != nullptr && words.size() == 2) {
      bar->setFocus();
      QTest::keyClick(bar, keyNamed(words[1]));
    } else if (words[0] == "tab") {
      QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), words[1].toInt()));
    } else if (what == "+" || what == "-") {
      QTest::mouseClick(
          what == "+" ? child<QPushButton>(*form, "PageP") : child<QPushButton>(*form, "PageM"),
          Qt::LeftButton);
    } else if (what == "Init") {
      QTest::mouseClick(child<QPushButton>(*form, "PInit"), Qt::LeftButton);
    } else if (what == "EF1" || what == "EF2") {
      QTest::mouseClick(
          what == "EF1" ? child<QRadioButton>(*form, "EF1") : child<QRadioButton>(*form, "EF2"),
          Qt::LeftButton);
    } else if (words[0] == "pick") {
      auto* list = words[1] == "device" ? child<QComboBox>(*form, "Midi_out")
                                        : form->findChild<QComboBox*>(words[1]);
      QVERIFY(list != nullptr);
      pickEntry(list, words[2].toInt());
    } else if (what == "Label11") {
      QTest::mouseClick(child<QLabel>(*form, "Label11"), Qt::LeftButton);
    } else if (words[0] == "Source" || words[0] == "Amount") {
      clickArrow(
          words[0] == "Source" ? child<TUpDown>(*form, "Source") : child<TUpDown>(*form, "Amount"),
          words[1] == "up" ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown);
    } else if (what == "open") {
      const QString path = dir_.filePath("opened.syx");
      QVERIFY(writeSetupSyx(path, openedSetup()));
      ModalAnswers answers({chooseFile(path)});
      key(Qt::Key_O);
      QCOMPARE(answers.boxes, QStringList{});
    } else if (what == "Rec") {
      QTest::mouseClick(child<QPushButton>(*form, "Rec1"), Qt::LeftButton);
    } else if (what == "Send all") {
      key(Qt::Key_T);
    } else if (what == "New") {
      key(Qt::Key_N);
    } else if (what == "switch") {
      QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
      QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
      QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    } else if (what == "MapName") {
      QTest::mouseClick(child<QLabel>(*form, "MapName"), Qt::LeftButton);
    } else if (what == "Ctrl+Z") {
      undo();
    } else if (what == "Ctrl+Y") {
      redo();
    } else {
      QFAIL(qPrintable("no such gesture: " + what));
    }
  }

  void gestures(const QStringList& list)
  {
    for (const QString& what : list) {
      gesture(what);
      if (QTest::currentTestFailed()) {
        return;
      }
    }
  }

 private slots:
  void cleanup() { stopEditor(); }

  // Every kind of step: the edit, its undo and its redo, with everything each sends. `away` is
  // what the user does between the edit and the undo: the undo first goes back as the user
  // would (page, then part or effect), with the messages of that.
  void eachKindOfStep_data()
  {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("away");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("edited");
    QTest::addColumn<QStringList>("undone");
    QTest::addColumn<QStringList>("redone");
    const auto para = parameterChanges;
    const QStringList none;
    const auto value = [&](const char* row, QStringList before, const char* edit, const char* name,
                           const char* newer, const char* older) {
      QTest::newRow(row) << before << edit << none << name << para({newer}) << para({older})
                         << para({newer});
    };
    value("Tone", none, "SC1 Right", "CH01 Tone", "00 00 66 00", "00 00 65 00");
    value("Level", none, "SC2 Left", "CH01 Level", "10 00 7E 00", "10 00 7F 00");
    value("Panpot", none, "SC3 Right", "CH01 Panpot", "20 00 10 00", "20 00 0F 00");
    value("Send C", none, "SC4 Right", "CH01 Send C", "30 00 03 00", "30 00 02 00");
    value("Send D", none, "SC5 Right", "CH01 Send D", "40 00 03 00", "40 00 02 00");
    value("TransPose", none, "SC6 Left", "CH01 TransPose", "50 00 7F 7F", "50 00 00 00");
    value("Detune", none, "SC7 Right", "CH01 Detune", "60 00 01 00", "60 00 00 00");
    value("Bend Range", none, "SC8 Right", "CH01 Bend Range", "70 00 03 00", "70 00 02 00");
    value("Level of CH05", {"+", "+", "+", "+"}, "SC2 Left", "CH05 Level", "14 00 7E 00",
          "14 00 7F 00");
    value("EfctBox", {"tab 1"}, "pick EfctBox 4", "FX1 Type", "10 01 04 00", "10 01 01 00");
    value("EfctBox of FX2", {"tab 1", "EF2"}, "pick EfctBox 4", "FX2 Type", "11 01 04 00",
          "11 01 13 00");
    value("Place", {"tab 1"}, "pick Place 0", "Place", "1A 01 00 00", "1A 01 03 00");
    // The page changes between end the pick's step.
    value("the Place label", {"tab 1", "pick Place 1", "tab 0", "tab 1"}, "Label11", "Place",
          "1A 01 03 00", "1A 01 01 00");
    value("Source", {"tab 1"}, "Source up", "FX1 Source", "1B 01 01 00", "1B 01 00 00");
    value("Amount", {"tab 1"}, "Amount down", "FX1 Amount", "1C 01 7F 7F", "1C 01 00 00");
    value("Bal1", {"tab 1"}, "Bal1 Right", "FX1 Balance 1", "24 01 33 00", "24 01 32 00");
    value("Bal2", {"tab 1"}, "Bal2 Right", "FX1 Balance 2", "25 01 33 00", "25 01 32 00");
    value("Bal1 of FX2", {"tab 1", "EF2"}, "Bal1 Right", "FX2 Balance 1", "2F 01 33 00",
          "2F 01 32 00");

    // "Init" is one step for the eight bars; each bar that moves sends, in the rows' order.
    QTest::newRow("Init") << QStringList{"SC3 Right", "SC2 Left"} << "Init" << none << "CH01 Init"
                          << para({"10 00 7F 00", "20 00 0F 00"})
                          << para({"10 00 7E 00", "20 00 10 00"})
                          << para({"10 00 7F 00", "20 00 0F 00"});
    // The whole setup each time, in setup order.
    QTest::newRow("opening a setup")
        << none << "open" << none << "セットアップを開く" << setupOrder(openedSetup(), 0)
        << setupOrder(Setup{}, 0) << setupOrder(openedSetup(), 0);

    // Another part: "-" from CH02 back to CH01, Level being the kind last sent, then the value.
    QTest::newRow("on another part")
        << none << "SC2 Left" << QStringList{"+"} << "CH01 Level" << para({"10 00 7E 00"})
        << para({"10 00 7E 00", "10 00 7E 00", "10 00 7F 00"}) << para({"10 00 7E 00"});
    // The other page: the multi page shown again sends the shown part's Tone.
    QTest::newRow("on the other page")
        << none << "SC2 Left" << QStringList{"tab 1"} << "CH01 Level" << para({"10 00 7E 00"})
        << para({"00 00 65 00", "10 00 7F 00"}) << para({"10 00 7E 00"});
    // The page first (CH02's Tone), then the part (Tone the kind last sent).
    QTest::newRow("on the other page and another part")
        << none << "SC2 Left" << QStringList{"+", "tab 1"} << "CH01 Level" << para({"10 00 7E 00"})
        << para({"01 00 65 00", "10 00 7E 00", "00 00 65 00", "10 00 7F 00"})
        << para({"10 00 7E 00"});
    // "Init" of CH03 undone from CH02.
    QTest::newRow("Init of another part")
        << QStringList{"+", "+", "SC2 Left"} << "Init" << QStringList{"-"} << "CH03 Init"
        << para({"12 00 7F 00"}) << para({"12 00 7F 00", "12 00 7E 00"}) << para({"12 00 7F 00"});
    // The effect not selected: selecting FX1 sends its source, amount and type, and its
    // balance 1 where the bar moves; then the older value.
    QTest::newRow("on the unselected effect")
        << QStringList{"tab 1"} << "Bal1 Right" << QStringList{"EF2"} << "FX1 Balance 1"
        << para({"24 01 33 00"})
        << para({"1B 01 00 00", "1C 01 00 00", "10 01 01 00", "24 01 33 00", "24 01 32 00"})
        << para({"24 01 33 00"});
    // The effect page shown again: the placement and the selected effect's setting.
    QTest::newRow("on the effect page from the multi page")
        << QStringList{"tab 1"} << "Bal1 Right" << QStringList{"tab 0"} << "FX1 Balance 1"
        << para({"24 01 33 00"})
        << para({"1A 01 03 00", "1B 01 00 00", "1C 01 00 00", "10 01 01 00", "24 01 32 00"})
        << para({"24 01 33 00"});
    QTest::newRow("on the other page and the unselected effect")
        << QStringList{"tab 1", "EF2"} << "Bal2 Right" << QStringList{"EF1", "tab 0"}
        << "FX2 Balance 2" << para({"30 01 33 00"})
        << para({"1A 01 03 00", "1B 01 00 00", "1C 01 00 00", "10 01 01 00", "26 01 00 00",
                 "27 01 00 00", "11 01 13 00", "30 01 33 00", "30 01 32 00"})
        << para({"30 01 33 00"});
  }

  void eachKindOfStep()
  {
    QFETCH(QStringList, before);
    QFETCH(QString, edit);
    QFETCH(QStringList, away);
    QFETCH(QString, name);
    QFETCH(QStringList, edited);
    QFETCH(QStringList, undone);
    QFETCH(QStringList, redone);
    start();
    gestures(before);
    const int stepsBefore = steps().count();
    const Setup older = setupOf(*form).setup();
    midi->clear();

    gesture(edit);
    QCOMPARE(sent(), edited);
    QCOMPARE(steps().count(), stepsBefore + 1);
    const Setup newer = setupOf(*form).setup();
    QCOMPARE(child<QAction>(*form, "Undo1")->text(), "元に戻す: " + name + "(&U)");
    gestures(away);
    midi->clear();

    undo();
    QCOMPARE(sent(), undone);
    QVERIFY(setupOf(*form).setup() == older);
    // The last message is one of the step's, for "Rec".
    QCOMPARE(QString::fromStdString(
                 toHex(Message(hostOf(*form).ParaMsg().begin(), hostOf(*form).ParaMsg().end()))),
             undone.last());
    QCOMPARE(child<QAction>(*form, "Redo1")->text(), "やり直し: " + name + "(&R)");
    QVERIFY(child<QAction>(*form, "Redo1")->isEnabled());

    redo();
    QCOMPARE(sent(), redone);
    QVERIFY(setupOf(*form).setup() == newer);
    QCOMPARE(child<QAction>(*form, "Undo1")->text(), "元に戻す: " + name + "(&U)");
    QVERIFY(!child<QAction>(*form, "Redo1")->isEnabled());
    QCOMPARE(steps().count(), stepsBefore + 1);
    // Neither put the port through a reset or a reopen, as "Init" itself does.
    for (const std::string& call : midi->calls()) {
      QCOMPARE(QString::fromStdString(call), QString("send"));
    }
    // The window shows what the pages hold, on every part and effect.
    QVERIFY(setupOnThePages(*form) == newer);
  }

  // Edits that change nothing, and the actions that are no edits, make no step.
  void noStep_data()
  {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("the entry already shown")
        << QStringList{"tab 1"} << QStringList{"pick EfctBox 1", "pick Place 3"};
    QTest::newRow("the Place label on Parallel3") << QStringList{"tab 1"} << QStringList{"Label11"};
    QTest::newRow("Init on the defaults") << QStringList{} << QStringList{"+", "Init"};
    QTest::newRow("a drag back to where it started")
        << QStringList{} << QStringList{"SC3 Right", "SC3 Right", "SC3 Left", "SC3 Left"};
    QTest::newRow("a bar at its end") << QStringList{} << QStringList{"SC2 End"};
    QTest::newRow("paging, pages, effects, the map")
        << QStringList{} << QStringList{"+", "-", "tab 1", "EF2", "EF1", "tab 0", "MapName"};
    QTest::newRow("Rec, Send all, New, a pick, the switch")
        << QStringList{} << QStringList{"Rec", "Send all", "New", "pick device 1", "switch"};
  }

  void noStep()
  {
    QFETCH(QStringList, before);
    QFETCH(QStringList, actions);
    start();
    gestures(before);
    gestures(actions);
    QCOMPARE(steps().count(), 0);
    QVERIFY(!child<QAction>(*form, "Undo1")->isEnabled());
    QCOMPARE(child<QAction>(*form, "Undo1")->text(), QString("元に戻す(&U)"));
    midi->clear();
    undo();
    QCOMPARE(sent(), QStringList{});
  }

  // A 200-position drag of a thumb is one step: its undo sends the value from before the drag,
  // once, and nothing to go there.
  void aDragIsOneStep()
  {
    start();
    QScrollBar* bar = child<QScrollBar>(*form, "SC1");
    QSignalSpy positions(bar, &QScrollBar::valueChanged);
    const QPoint grab = barPart(bar, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    // Right to the end of the bar, then left, until 200 positions went out.
    QPoint at = grab;
    int direction = 1;
    for (int move = 0; move < 4000 && positions.count() < 200; ++move) {
      if (at.x() >= bar->width() - 1 || at.x() <= 0) {
        direction = at.x() <= 0 ? 1 : -1;
      }
      at.rx() += direction;
      QTest::mouseMove(bar, at);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    QCOMPARE(positions.count(), 200);
    QCOMPARE(midi->received().size(), std::size_t(200));
    QVERIFY(bar->value() != 101);
    QCOMPARE(steps().count(), 1);
    midi->clear();
    undo();
    QCOMPARE(sent(), parameterChanges({"00 00 65 00"}));
    QCOMPARE(bar->value(), 101);
    QCOMPARE(child<QLabel>(*form, "ToneName")->text().trimmed(), QString("G01:Piano"));
    QVERIFY(!child<QAction>(*form, "Undo1")->isEnabled());
  }

  // Changes of one parameter merge until any other action: two changes, the action, two more;
  // the undo goes back to the middle value, with nothing to go there.
  void otherActionsEndTheMerge_data()
  {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("between");
    QTest::addColumn<QStringList>("middle");
    const QStringList level = parameterChanges({"10 00 7D 00"});
    QTest::newRow("a change of another bar") << QStringList{} << "SC2 Left"
                                             << "SC3 Right" << level;
    QTest::newRow("a page change") << QStringList{} << "SC2 Left"
                                   << "tab 1|tab 0" << level;
    QTest::newRow("paging") << QStringList{} << "SC2 Left"
                            << "+|-" << level;
    QTest::newRow("Init") << QStringList{} << "SC2 Left"
                          << "+|Init|-" << level;
    QTest::newRow("Rec") << QStringList{} << "SC2 Left"
                         << "Rec" << level;
    QTest::newRow("Send all") << QStringList{} << "SC2 Left"
                              << "Send all" << level;
    QTest::newRow("a pick") << QStringList{} << "SC2 Left"
                            << "pick device 1" << level;
    QTest::newRow("the switch") << QStringList{} << "SC2 Left"
                                << "switch" << level;
    QTest::newRow("the map") << QStringList{} << "SC2 Left"
                             << "MapName" << level;
    QTest::newRow("New") << QStringList{} << "SC2 Left"
                         << "New" << level;
    QTest::newRow("an undo and its redo") << QStringList{} << "SC2 Left"
                                          << "Ctrl+Z|Ctrl+Y" << level;
    QTest::newRow("an effect change") << QStringList{"tab 1"} << "Source up"
                                      << "EF2|EF1" << parameterChanges({"1B 01 02 00"});
  }

  void otherActionsEndTheMerge()
  {
    QFETCH(QStringList, before);
    QFETCH(QString, change);
    QFETCH(QString, between);
    QFETCH(QStringList, middle);
    start();
    gestures(before);
    gestures({change, change});
    QCOMPARE(steps().count(), 1);
    gestures(between.split('|'));
    const int stepsBetween = steps().count();
    gestures({change, change});
    QCOMPARE(steps().count(), stepsBetween + 1);
    midi->clear();
    undo();
    QCOMPARE(sent(), middle);
  }

  // Two drags of different bars are two steps, and so is a drag, a page change and a drag of
  // the same bar: one undo each.
  void dragsOfTwoBarsOrAcrossAPageChangeAreTwoSteps_data()
  {
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("between");
    QTest::addColumn<QStringList>("firstUndo");
    QTest::addColumn<QStringList>("secondUndo");
    QTest::newRow("two bars") << "SC3"
                              << "" << parameterChanges({"20 00 0F 00"})
                              << parameterChanges({"10 00 7F 00"});
    QTest::newRow("the same bar after a page change")
        << "SC2"
        << "tab 1|tab 0" << parameterChanges({"10 00 64 00"}) << parameterChanges({"10 00 7F 00"});
  }

  void dragsOfTwoBarsOrAcrossAPageChangeAreTwoSteps()
  {
    QFETCH(QString, second);
    QFETCH(QString, between);
    QFETCH(QStringList, firstUndo);
    QFETCH(QStringList, secondUndo);
    start();
    drag(child<QScrollBar>(*form, "SC2"), -30);
    QVERIFY(child<QScrollBar>(*form, "SC2")->value() < 127);
    // The first drag ends where the table's first undo goes back to.
    if (second == "SC2") {
      QVERIFY(moveTo(child<QScrollBar>(*form, "SC2"), 100));
    }
    QCOMPARE(steps().count(), 1);
    if (!between.isEmpty()) {
      gestures(between.split('|'));
    }
    drag(child<TMultiPage>(*form, "Part")->findChild<QScrollBar*>(second), 30);
    QCOMPARE(steps().count(), 2);
    midi->clear();
    undo();
    QCOMPARE(sent(), firstUndo);
    undo();
    QCOMPARE(sent(), secondUndo);
  }

  // Every command of the MIDI menu and its submenus, chosen with the mouse between two drags of
  // the same bar, starts a new step: one undo goes back to where the first drag ended.
  void aCommandOfTheMidiMenuEndsTheRun_data()
  {
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<bool>("alone");
    QTest::newRow("MIDI Input > Pads") << QStringList{"MidiIn1", "Pads"} << false;
    QTest::newRow("MIDI Input > the input already chosen")
        << QStringList{"MidiIn1", "Keys"} << false;
    QTest::newRow("MIDI Input shown by itself > Pads") << QStringList{"MidiIn1", "Pads"} << true;
    QTest::newRow("Global channel > 5") << QStringList{"GlobalChannel1", "5"} << false;
    QTest::newRow("Follow received changes") << QStringList{"FollowInput1"} << false;
    QTest::newRow("MIDI Thru") << QStringList{"MidiThru1"} << false;
    QTest::newRow("Thru to the part shown") << QStringList{"ThruToPart1"} << false;
    QTest::newRow("Pacing") << QStringList{"Pacing1"} << false;
    QTest::newRow("Refresh device list") << QStringList{"RefreshPorts1"} << false;
    QTest::newRow("Send all") << QStringList{"SendAll1"} << false;
    QTest::newRow("Test note") << QStringList{"TestNote1"} << false;
    QTest::newRow("Pick-up") << QStringList{"LearnPickup1"} << false;
  }

  void aCommandOfTheMidiMenuEndsTheRun()
  {
    QFETCH(QStringList, path);
    QFETCH(bool, alone);
    startWithInput();
    QScrollBar* level = child<QScrollBar>(*form, "SC2");
    drag(level, -30);
    const int middle = level->value();
    QVERIFY(middle < 127);
    chooseInMidiMenu(path, alone);
    drag(level, -20);
    QVERIFY(level->value() < middle);
    QCOMPARE(steps().count(), 2);
    undo();
    QCOMPARE(level->value(), middle);
    undo();
    QCOMPARE(level->value(), 127);
  }

  // 100 presses of Left on the shown part's Level with a followed change between each two: a
  // change of another parameter leaves them one step, a change of the one being edited ends
  // the step each time. The followed values alternate, so that each changes the setup.
  void followedChangesEndTheRunOnlyOfTheirParameter_data()
  {
    QTest::addColumn<QString>("followed");  // %1: the value byte
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("undone");
    QTest::newRow("CH06 Level") << "F0 42 30 36 41 15 00 %1 00 F7" << 1
                                << parameterChanges({"10 00 7F 00"});
    QTest::newRow("CH01 Level, the bar pressed")
        << "F0 42 30 36 41 10 00 %1 00 F7" << 100 << parameterChanges({"10 00 40 00"});
  }

  void followedChangesEndTheRunOnlyOfTheirParameter()
  {
    QFETCH(QString, followed);
    QFETCH(int, count);
    QFETCH(QStringList, undone);
    startWithInput();
    QScrollBar* level = child<QScrollBar>(*form, "SC2");
    for (int press = 0; press < 100; ++press) {
      if (press > 0) {
        hear(followed.arg(press % 2 == 1 ? "40" : "20"));
      }
      level->setFocus();
      QTest::keyClick(level, Qt::Key_Left);
    }
    QCOMPARE(steps().count(), count);
    // The followed values went nowhere.
    QCOMPARE(sent().size(), qsizetype(100));
    undo();
    QCOMPARE(sent(), undone);
  }

  // Undone and redone "Init" puts the eight values back on the part shown, then the defaults.
  void initUndoneAndRedone()
  {
    start();
    const int values[kKinds] = {0, 1, 0, 10, 0, -24, -50, -12};
    for (int kind = 0; kind < kKinds; ++kind) {
      QVERIFY(moveTo(
          child<TMultiPage>(*form, "Part")->findChild<QScrollBar*>(QString("SC%1").arg(kind + 1)),
          values[kind]));
    }
    const Setup edited = setupOf(*form).setup();
    gesture("Init");
    QVERIFY(setupOf(*form).setup() == Setup{});
    QCOMPARE(steps().count(), kKinds + 1);
    midi->clear();
    undo();
    QCOMPARE(sent(),
             parameterChanges({"00 00 00 00", "10 00 01 00", "20 00 00 00", "30 00 0A 00",
                               "40 00 00 00", "50 00 68 7F", "60 00 4E 7F", "70 00 74 7F"}));
    QVERIFY(setupOf(*form).setup() == edited);
    QCOMPARE(child<QLabel>(*form, "Bend")->text(), QString("-12"));
    QCOMPARE(child<QLabel>(*form, "ToneName")->text(), QString("***:Timbre OFF"));
    redo();
    QCOMPARE(sent(),
             parameterChanges({"00 00 65 00", "10 00 7F 00", "20 00 0F 00", "30 00 02 00",
                               "40 00 02 00", "50 00 00 00", "60 00 00 00", "70 00 02 00"}));
    QVERIFY(setupOf(*form).setup() == Setup{});
    QVERIFY(setupOnThePages(*form) == Setup{});
  }

  // Opening a setup is one step: undone, the earlier setup comes back whole and is sent in
  // setup order; the file stays the current one, and the title marks the difference from it.
  void anOpenedSetupUndone()
  {
    start();
    QVERIFY(moveTo(child<QScrollBar>(*form, "SC3"), 20));
    gesture("+");
    const Setup edited = setupOf(*form).setup();
    gesture("open");
    QCOMPARE(form->windowTitle(), QString("opened.syx[*] - Quillmere"));
    QVERIFY(!form->isWindowModified());
    QCOMPARE(child<QAction>(*form, "Undo1")->text(), QString("元に戻す: セットアップを開く(&U)"));
    midi->clear();
    undo();
    QCOMPARE(sent(), setupOrder(edited, 1));
    QVERIFY(setupOf(*form).setup() == edited);
    QCOMPARE(child<SetupDocument>(*form)->filePath(),
             QFileInfo(dir_.filePath("opened.syx")).absoluteFilePath());
    QVERIFY(form->isWindowModified());
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("02"));
    // The step before it is still there.
    QCOMPARE(child<QAction>(*form, "Undo1")->text(), QString("元に戻す: CH01 Panpot(&U)"));
    redo();
    QCOMPARE(sent(), setupOrder(openedSetup(), 1));
    QVERIFY(!form->isWindowModified());
    QVERIFY(setupOnThePages(*form) == openedSetup());
  }

  // 1,001 steps keep the newest 1,000: Bend Range first, then two bars in turn, a step each.
  // All but the first undo.
  void theHistoryKeepsTheNewest1000Steps()
  {
    start();
    gesture("SC8 Right");
    QScrollBar* bars[] = {child<QScrollBar>(*form, "SC6"), child<QScrollBar>(*form, "SC7")};
    for (int i = 0; i < EditHistory::kLimit; ++i) {
      QScrollBar* bar = bars[i % 2];
      bar->setFocus();
      QTest::keyClick(bar, (i / 2) % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
    }
    QCOMPARE(steps().count(), EditHistory::kLimit);
    QCOMPARE(child<QAction>(*form, "Undo1")->text(), QString("元に戻す: CH01 Detune(&U)"));
    midi->clear();
    for (int i = 0; i < EditHistory::kLimit; ++i) {
      child<QAction>(*form, "Undo1")->trigger();
    }
    QCOMPARE(midi->received().size(), std::size_t(EditHistory::kLimit));
    QVERIFY(!child<QAction>(*form, "Undo1")->isEnabled());
    QCOMPARE(child<QScrollBar>(*form, "SC6")->value(), 0);
    QCOMPARE(child<QScrollBar>(*form, "SC7")->value(), 0);
    QCOMPARE(child<QScrollBar>(*form, "SC8")->value(), 3);
    QCOMPARE(steps().count(), EditHistory::kLimit);
  }

  // 100,000 changes of one bar in one run are one step all along: neither the history nor the
  // memory grows.
  void manyMergedChangesKeepOneStep()
  {
    start();
    QScrollBar* bar = child<QScrollBar>(*form, "SC2");
    int moves = 0;
    connect(bar, &QScrollBar::valueChanged, this, [&moves] { ++moves; });
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Left);
    int fewest = steps().count();
    int most = fewest;
    // Between 0 and 126, never back at 127, where the run would leave no step.
    const auto changes = [&](int from, int to) {
      for (int change = from; change < to; ++change) {
        QTest::keyClick(bar, (change / 126) % 2 == 0 ? Qt::Key_Left : Qt::Key_Right);
        fewest = std::min(fewest, steps().count());
        most = std::max(most, steps().count());
        // The recording double would grow with what it keeps.
        if (change % 1000 == 0) {
          midi->clear();
        }
      }
    };
    changes(0, 10000);
    [[maybe_unused]] const long before = residentKiB();
    changes(10000, 110000);
    [[maybe_unused]] const long after = residentKiB();
    QCOMPARE(moves, 110001);
    QCOMPARE(fewest, 1);
    QCOMPARE(most, 1);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine; the released build measures this.
    QVERIFY(before > 0);
    QVERIFY2(after - before < 1024, qPrintable(QString("grew by %1 KiB").arg(after - before)));
#endif
    midi->clear();
    undo();
    QCOMPARE(sent(), parameterChanges({"10 00 7F 00"}));
  }

  // The two items are disabled with nothing to undo or redo, name the step otherwise, and
  // follow a language switch; the menu and both redo keys reach them.
  void textsAndStatesInBothLanguages()
  {
    start();
    const auto texts = [&] {
      return QStringList{child<QAction>(*form, "Undo1")->text(),
                         QString::number(child<QAction>(*form, "Undo1")->isEnabled()),
                         child<QAction>(*form, "Redo1")->text(),
                         QString::number(child<QAction>(*form, "Redo1")->isEnabled())};
    };
    QCOMPARE(texts(), (QStringList{"元に戻す(&U)", "0", "やり直し(&R)", "0"}));
    gesture("SC2 Left");
    QCOMPARE(texts(), (QStringList{"元に戻す: CH01 Level(&U)", "1", "やり直し(&R)", "0"}));
    clickInEditMenu(child<QAction>(*form, "Undo1"));
    QCOMPARE(child<QScrollBar>(*form, "SC2")->value(), 127);
    QCOMPARE(texts(), (QStringList{"元に戻す(&U)", "0", "やり直し: CH01 Level(&R)", "1"}));

    child<QAction>(*form, "LangEn1")->trigger();
    // The windows follow the switch through posted events.
    QCoreApplication::processEvents();
    QCOMPARE(texts(), (QStringList{"&Undo", "0", "&Redo CH01 Level", "1"}));
    QCOMPARE(child<QMenu>(*form, "Edit1")->title(), QString("&Edit"));
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(child<QScrollBar>(*form, "SC2")->value(), 126);
    QCOMPARE(texts(), (QStringList{"&Undo CH01 Level", "1", "&Redo", "0"}));
    gesture("open");
    QCOMPARE(texts(), (QStringList{"&Undo Open Setup", "1", "&Redo", "0"}));
    clickInEditMenu(child<QAction>(*form, "Undo1"));
    QCOMPARE(texts(), (QStringList{"&Undo CH01 Level", "1", "&Redo Open Setup", "1"}));

    child<QAction>(*form, "LangJa1")->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(texts(), (QStringList{"元に戻す: CH01 Level(&U)", "1",
                                   "やり直し: セットアップを開く(&R)", "1"}));
    clickInEditMenu(child<QAction>(*form, "Redo1"));
    QCOMPARE(texts(), (QStringList{"元に戻す: セットアップを開く(&U)", "1", "やり直し(&R)", "0"}));
    // A disabled item does nothing from its key.
    midi->clear();
    redo();
    QCOMPARE(sent(), QStringList{});
  }
};

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
