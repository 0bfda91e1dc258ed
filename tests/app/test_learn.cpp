// MIDI Learn through the window, with the recording backend's input: learning from a control's
// context menu, cancelling, moving a binding, forgetting, the moves as the user's own (messages,
// labels, undo steps), effect targets changed without showing the effect, pick-up, the list of
// assignments and the stored bindings.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "contracts/EditorHost.h"
#include "overview/PartsModel.h"
#include "overview/PartsOverview.h"
#include "widgets/FocusFrame.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

QString hexOf(const ParaMsgBytes& bytes)
{
  return QString::fromStdString(toHex({bytes.begin(), bytes.end()}));
}

bool waitingMark(const QWidget* control)
{
  return control->property(kLearnWaiting).toBool();
}

}  // namespace

class LearnTest : public QObject, private EditorSession {
  Q_OBJECT

  // The editor on "Port A", its input "Keys" chosen unless `withInput` is false.
  void start(const QByteArray& more = {}, bool withInput = true)
  {
    startEditor({"Port A"}, storedDevice(1) + more);
    midi->inputPorts = {"Keys"};
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    child<QAction>(*form, "RefreshPorts1")->trigger();
    if (withInput) {
      child<QMenu>(*form, "MidiIn1")->actions().at(1)->trigger();
    }
    midi->clear();
  }

  // Messages from the input, followed once the window's thread has looked.
  void hear(const QStringList& messages)
  {
    for (const QString& message : messages) {
      midi->receive(hex(message.toLatin1().constData()));
    }
    QCoreApplication::processEvents();
  }
  void hear(const QString& message) { hear(QStringList{message}); }

  QMenu* contextMenu(QWidget* control)
  {
    QMenu* menu = openContextMenu(control);
    if (menu == nullptr) {
      qFatal("no context menu");
    }
    return menu;
  }
  static bool choose(QWidget* control, const char* entry)
  {
    return chooseInContextMenu(control, entry);
  }

  // Learns controller `number` on channel 1 for the control, from its context menu.
  void learn(QWidget* control, int number, int value = 64)
  {
    QVERIFY(choose(control, "MidiLearn"));
    QVERIFY(waitingMark(control));
    hear(QString("B0 %1 %2").arg(number, 2, 16, QChar('0')).arg(value, 2, 16, QChar('0')));
    QVERIFY(!waitingMark(control));
  }

  // The parts overview, opened from the View menu, and its table.
  TPartsOverview* openOverview()
  {
    child<QAction>(*form, "PartsOverview1")->trigger();
    auto* overview = form->findChild<TPartsOverview*>();
    if (overview == nullptr || !QTest::qWaitForWindowExposed(overview)) {
      qFatal("no parts overview");
    }
    return overview;
  }
  QTableView* cells()
  {
    return child<QTableView>(*form->findChild<TPartsOverview*>(), "PartsTable");
  }
  QString cellText(int part, int kind)
  {
    return cells()->model()->index(part, kind).data().toString();
  }
  bool cellWaits(int part, int kind)
  {
    return cells()->model()->index(part, kind).data(PartsModel::LearnWaitingRole).toBool();
  }
  QString overviewLine()
  {
    return child<QLabel>(*form->findChild<TPartsOverview*>(), "PartsLine")->text();
  }

  // A right click on the overview's cell, then a click on the entry of that objectName; false
  // when the menu holds it greyed out (the menu is closed then).
  bool chooseOnCell(int part, int kind, const char* entry)
  {
    QTableView* table = cells();
    bool chosen = false;
    QTimer::singleShot(0, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QAction* action = menu != nullptr ? menu->findChild<QAction*>(entry) : nullptr;
      if (action == nullptr || !action->isEnabled()) {
        if (menu != nullptr) {
          menu->close();
        }
        return;
      }
      pickInMenu(*menu, action);
      chosen = true;
    });
    const QPoint at = table->visualRect(table->model()->index(part, kind)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(table->viewport(), &click);
    return chosen;
  }

  QScrollBar* bar(const char* name) { return child<QScrollBar>(*form, name); }
  QStringList sent() { return receivedHex(*midi); }
  QStringList storedValues() const { return settings->readBack({"--values"}).split('\n'); }

  // The assignments dialog, opened from the MIDI menu.
  QTableWidget* assignments()
  {
    child<QAction>(*form, "Controllers1")->trigger();
    auto* list = form->findChild<QDialog*>("ControllerList");
    if (list == nullptr || !list->isVisible()) {
      qFatal("no controller list");
    }
    return child<QTableWidget>(*list, "ControllerTable");
  }
  static QStringList rows(const QTableWidget* table)
  {
    QStringList lines;
    for (int row = 0; row < table->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < table->columnCount(); ++column) {
        cells << table->item(row, column)->text();
      }
      lines << cells.join(" | ");
    }
    return lines;
  }

 private slots:
  void cleanup() { stopEditor(); }

  void aLearnedControllerMovesTheBarAsTheUserWould()
  {
    start("LearnPickup=false\n");
    QScrollBar* level = bar("SC2");
    QVERIFY(choose(level, "MidiLearn"));
    // Waiting: the frame marked, the line in the status tip, the entry checked.
    QVERIFY(waitingMark(level));
    QVERIFY(level->statusTip().contains("MIDIラーン"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), level->statusTip());
    QMenu* menu = contextMenu(level);
    QVERIFY(child<QAction>(*menu, "MidiLearn")->isChecked());
    QVERIFY(!child<QAction>(*menu, "MidiForget")->isEnabled());
    menu->close();
    // Notes and controllers 120..127 are no controllers to learn; the learned one moves nothing.
    hear({"90 3C 64", "B0 79 00"});
    QVERIFY(waitingMark(level));
    hear("B2 07 40");
    QVERIFY(!waitingMark(level));
    QVERIFY(level->statusTip().isEmpty());
    QCOMPARE(sent(), QStringList{});
    QVERIFY(child<QAction>(*contextMenu(level), "MidiForget")->isEnabled());
    QApplication::activePopupWidget()->close();

    // Its moves: the messages, the label, the row checked and "Select", as a move of the bar.
    hear({"B2 07 00", "B2 07 40", "B2 07 7F", "B1 07 00"});
    QCOMPARE(sent(), parameterChanges({"10 00 00 00", "10 00 40 00", "10 00 7F 00"}));
    QCOMPARE(level->value(), 127);
    QCOMPARE(child<QLabel>(*form, "Lv")->text(), QString("127"));
    QVERIFY(child<QRadioButton>(*form, "r2")->isChecked());
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Level"));
    QCOMPARE(hexOf(hostOf(*form).ParaMsg()), QString("F0 42 30 36 41 10 00 7F 00 F7"));
    // The bar of the part shown: after "+", CH02's level.
    child<QPushButton>(*form, "PageP")->click();
    midi->clear();
    hear("B2 07 0A");
    QCOMPARE(sent(), parameterChanges({"11 00 0A 00"}));
    QCOMPARE(storedValues().filter("Controllers:"), QStringList{"Controllers: [7 3 bar level]"});
  }

  void escapeOrASecondChoiceCancels()
  {
    start();
    QScrollBar* panpot = bar("SC3");
    QVERIFY(choose(panpot, "MidiLearn"));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(!waitingMark(panpot));
    hear("B0 0A 40");
    QVERIFY(!child<QAction>(*contextMenu(panpot), "MidiForget")->isEnabled());
    QApplication::activePopupWidget()->close();

    QVERIFY(choose(panpot, "MidiLearn"));
    QVERIFY(choose(panpot, "MidiLearn"));
    QVERIFY(!waitingMark(panpot));
    // Choosing another control moves the waiting there.
    QVERIFY(choose(panpot, "MidiLearn"));
    auto* source = child<TUpDown>(*form, "Source");
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    QVERIFY(choose(source, "MidiLearn"));
    QVERIFY(!waitingMark(panpot));
    QVERIFY(waitingMark(source));
    hear("B0 0A 40");
    QCOMPARE(rows(assignments()), QStringList{"CC10 | 01 | FX1 Source"});
    QCOMPARE(storedValues().filter("Controllers:"), QStringList{"Controllers: [10 1 fx1 source]"});
  }

  void learningABoundControllerMovesItsBindingAndForgettingEndsIt()
  {
    start("LearnPickup=false\n");
    learn(bar("SC2"), 7);
    learn(bar("SC8"), 8);
    learn(bar("SC3"), 7);  // Level's controller now moves Panpot
    QCOMPARE(rows(assignments()), (QStringList{"CC8 | 01 | Bend Range (表示中のパート)",
                                               "CC7 | 01 | Panpot (表示中のパート)"}));
    form->findChild<QDialog*>("ControllerList")->close();
    midi->clear();
    hear({"B0 07 00", "B0 08 7F"});
    QCOMPARE(sent(), parameterChanges({"20 00 7F 7F", "70 00 0C 00"}));
    QCOMPARE(bar("SC2")->value(), 127);

    QVERIFY(choose(bar("SC3"), "MidiForget"));
    midi->clear();
    hear({"B0 07 7F", "B0 08 00"});
    QCOMPARE(sent(), parameterChanges({"70 00 74 7F"}));
    QCOMPARE(storedValues().filter("Controllers:"),
             QStringList{"Controllers: [8 1 bar bendrange]"});
  }

  // The sustain pedal held down, through MIDI Thru, as a control starts to wait: its release
  // reaches the instrument once and is not learned; the next controller moved is.
  void aPedalReleasedWhileAControlWaitsReachesTheInstrumentAndIsNotLearned()
  {
    start();
    child<QAction>(*form, "MidiThru1")->trigger();
    hear("B0 40 7F");
    QScrollBar* level = bar("SC2");
    QVERIFY(choose(level, "MidiLearn"));
    hear("B0 40 00");
    QVERIFY(waitingMark(level));
    hear("B0 40 00");  // up already: the controller to learn
    QVERIFY(!waitingMark(level));
    QCOMPARE(sent(), (QStringList{"B0 40 7F", "B0 40 00"}));
    QCOMPARE(rows(assignments()), QStringList{"CC64 | 01 | Level (表示中のパート)"});
  }

  void theListForgetsTheSelectedOrAll()
  {
    start("Controllers=7 1 bar level, 10 2 part 5 panpot, 74 16 fx2 balance1, 1 1 fx1 amount\n");
    QTableWidget* table = assignments();
    QCOMPARE(rows(table),
             (QStringList{"CC7 | 01 | Level (表示中のパート)", "CC10 | 02 | CH05 Panpot",
                          "CC74 | 16 | FX2 Balance 1", "CC1 | 01 | FX1 Amount"}));
    auto* list = form->findChild<QDialog*>("ControllerList");
    auto* forget = child<QPushButton>(*list, "ForgetController");
    QVERIFY(!forget->isEnabled());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(1, 0)).center());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(table->model()->index(3, 2)).center());
    QTest::mouseClick(forget, Qt::LeftButton);
    QCOMPARE(rows(table),
             (QStringList{"CC7 | 01 | Level (表示中のパート)", "CC74 | 16 | FX2 Balance 1"}));
    QCOMPARE(storedValues().filter("Controllers:"),
             QStringList{"Controllers: [7 1 bar level] [74 16 fx2 balance1]"});
    QTest::mouseClick(child<QPushButton>(*list, "ForgetAllControllers"), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!child<QPushButton>(*list, "ForgetAllControllers")->isEnabled());
    midi->clear();
    hear("B0 07 00");
    QCOMPARE(sent(), QStringList{});
  }

  void learnIsGreyedOutWithoutAnInput()
  {
    start({}, false);
    openOverview();
    QVERIFY(!choose(bar("SC1"), "MidiLearn"));
    QVERIFY(!chooseOnCell(0, kLevel, "MidiLearn"));
    child<QMenu>(*form, "MidiIn1")->actions().at(1)->trigger();
    QVERIFY(choose(bar("SC1"), "MidiLearn"));
    QVERIFY(chooseOnCell(0, kLevel, "MidiLearn"));
  }

  void anEffectsParameterChangesWithoutShowingTheEffect()
  {
    start("LearnPickup=false\n");
    auto* pages = child<QTabWidget>(*form, "PC");
    QVERIFY(clickTab(pages, 1));
    child<QRadioButton>(*form, "EF2")->click();
    learn(bar("Bal1"), 20);  // FX2 Balance 1
    child<QRadioButton>(*form, "EF1")->click();
    QVERIFY(clickTab(pages, 0));
    midi->clear();
    hear("B0 14 00");
    // FX2 Balance 1 (175) stored and sent; the multi page stays, with its "Select".
    QCOMPARE(sent(), parameterChanges({"2F 01 00 00"}));
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    QVERIFY(clickTab(pages, 1));
    QVERIFY(child<QRadioButton>(*form, "EF1")->isChecked());
    QCOMPARE(bar("Bal1")->value(), 50);  // FX1's
    child<QRadioButton>(*form, "EF2")->click();
    QCOMPARE(bar("Bal1")->value(), 0);
    QCOMPARE(child<QLabel>(*form, "DF_1")->text(), QString("DRY"));
    // The effect shown: its control follows as a move of it would.
    hear("B0 14 7F");
    QCOMPARE(bar("Bal1")->value(), 100);
    QCOMPARE(child<QLabel>(*form, "DF_1")->text(), QString("EFF"));
    // A bar of the multi page moves while the effect page is shown; nothing switches.
    QVERIFY(clickTab(pages, 0));
    learn(bar("SC2"), 7);
    QVERIFY(clickTab(pages, 1));
    const QString select = child<QLabel>(*form, "Select")->text();
    midi->clear();
    hear("B0 07 00");
    QCOMPARE(sent(), parameterChanges({"10 00 00 00"}));
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(child<QLabel>(*form, "Select")->text(), select);
  }

  void aKnobsRunIsOneUndoStepAndEachControllerMakesItsOwn()
  {
    // Two knobs on CH01's level: one on the bar, one on the part's parameter.
    start("LearnPickup=false\nControllers=7 1 bar level, 10 1 part 1 level\n");
    QStringList sweep;
    for (int cc = 127; cc >= 0; --cc) {
      sweep << QString("B0 07 %1").arg(cc, 2, 16, QChar('0'));
    }
    hear(sweep);
    hear({"B0 0A 10", "B0 0A 20"});
    hear({"B0 07 40", "B0 07 50"});
    // A knob after the mouse starts a step of its own; the mouse's change after the knob's
    // joins the knob's step, as any further change of the same control does.
    QScrollBar* level = bar("SC2");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Left);
    hear({"B0 07 60", "B0 07 70"});
    QCOMPARE(level->value(), 112);
    auto* undo = child<QAction>(*form, "Undo1");
    QCOMPARE(undo->text(), QString("元に戻す: CH01 Level(&U)"));
    for (const int before : {79, 32, 0, 127}) {
      undo->trigger();
      QCOMPARE(level->value(), before);
    }
    QVERIFY(!undo->isEnabled());
  }

  void pickupRefusesAJumpAndTakesACrossing()
  {
    start();
    QVERIFY(child<QAction>(*form, "LearnPickup1")->isChecked());
    learn(bar("SC2"), 7, 0);  // Level stands at 127
    hear({"B0 07 00", "B0 07 40", "B0 07 7E"});
    QCOMPARE(sent(), QStringList{});
    hear({"B0 07 7F", "B0 07 60"});
    QCOMPARE(sent(), parameterChanges({"10 00 60 00"}));
    // Moved by the mouse: the knob lets go until it meets the bar again, from above.
    QScrollBar* level = bar("SC2");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Home);
    midi->clear();
    hear({"B0 07 50", "B0 07 01"});
    QCOMPARE(sent(), QStringList{});
    hear({"B0 07 00", "B0 07 05"});
    QCOMPARE(sent(), parameterChanges({"10 00 05 00"}));

    child<QAction>(*form, "LearnPickup1")->trigger();
    QVERIFY(storedValues().contains("LearnPickup: false"));
    QTest::keyClick(level, Qt::Key_End);
    midi->clear();
    hear("B0 07 10");
    QCOMPARE(sent(), parameterChanges({"10 00 10 00"}));
  }

  void theBindingsComeBackInTheNextRunADamagedOneSkipped()
  {
    start(
        "LearnPickup=false\nControllers=7 1 bar level, 7 1 bar, 300 1 bar tone, "
        "11 1 part 2 sendc, 13 1 part 1 detune\n");
    QCOMPARE(storedValues().filter("Controllers:"),
             QStringList{"Controllers: [7 1 bar level] [7 1 bar] [300 1 bar tone] "
                         "[11 1 part 2 sendc] [13 1 part 1 detune]"});  // only read: left as it was
    hear({"B0 07 00", "B0 0B 7F"});
    // CH02 Send C, without showing CH02.
    QCOMPARE(sent(), parameterChanges({"10 00 00 00", "31 00 0A 00"}));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("01"));
    // The part shown: its bar and label follow, sending nothing more, its row left unchecked.
    midi->clear();
    hear("B0 0D 7F");
    QCOMPARE(sent(), parameterChanges({"60 00 32 00"}));
    QCOMPARE(bar("SC7")->value(), 50);
    QCOMPARE(child<QLabel>(*form, "Detune")->text(), QString("+50"));
    QVERIFY(!child<QRadioButton>(*form, "r7")->isChecked());
    learn(bar("SC1"), 12);
    restartEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(rows(assignments()),
             (QStringList{"CC7 | 01 | Level (表示中のパート)", "CC11 | 01 | CH02 Send C",
                          "CC13 | 01 | CH01 Detune", "CC12 | 01 | Tone (表示中のパート)"}));
  }

  // A cell learns that part's parameter, which then changes as an edit in the overview does:
  // the multi page stays on its part, "+" keeps the page's own kind.
  void aCellLearnsItsPartsParameter()
  {
    start("LearnPickup=false\n");
    openOverview();
    QVERIFY(chooseOnCell(4, kPanpot, "MidiLearn"));
    QVERIFY(cellWaits(4, kPanpot));
    QVERIFY(!cellWaits(4, kLevel));
    QCOMPARE(overviewLine(),
             QString("MIDIラーン: 割り当てるコントローラを動かしてください (Escで取り消し)"));
    hear("B1 0A 40");
    QVERIFY(!cellWaits(4, kPanpot));
    QCOMPARE(overviewLine(), QString());
    QCOMPARE(sent(), QStringList{});
    QCOMPARE(rows(assignments()), QStringList{"CC10 | 02 | CH05 Panpot"});
    form->findChild<QDialog*>("ControllerList")->close();
    QCOMPARE(storedValues().filter("Controllers:"),
             QStringList{"Controllers: [10 2 part 5 panpot]"});

    hear({"B1 0A 00", "B1 0A 7F", "B1 0A 40"});
    QCOMPARE(sent(), parameterChanges({"24 00 7F 7F", "24 00 1F 00", "24 00 0F 00"}));
    QCOMPARE(cellText(4, kPanpot), QString("Center"));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("01"));
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    QCOMPARE(hexOf(hostOf(*form).ParaMsg()), QString("F0 42 30 36 41 24 00 0F 00 F7"));
    midi->clear();
    QVERIFY(bringToFront(*form));
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    // CH02's Tone: the page's own kind, not the knob's Panpot.
    QCOMPARE(sent(), parameterChanges({"01 00 65 00"}));
  }

  // Escape, or the entry chosen again, stops the cell waiting; nothing is learned.
  void aCellsLearningIsCancelled_data()
  {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("the entry again") << false;
  }

  void aCellsLearningIsCancelled()
  {
    QFETCH(bool, escape);
    start();
    openOverview();
    QVERIFY(chooseOnCell(2, kLevel, "MidiLearn"));
    if (escape) {
      QTest::keyClick(cells(), Qt::Key_Escape);
    } else {
      QVERIFY(chooseOnCell(2, kLevel, "MidiLearn"));
    }
    QVERIFY(!cellWaits(2, kLevel));
    QCOMPARE(overviewLine(), QString());
    hear("B0 07 00");
    QCOMPARE(assignments()->rowCount(), 0);
    QCOMPARE(sent(), QStringList{});
  }

  // A bar's controller learned by a cell moves to the cell; forgetting the cell ends it.
  void aBindingMovesFromABarToACellAndIsForgotten()
  {
    start("LearnPickup=false\n");
    learn(bar("SC2"), 7);
    openOverview();
    QVERIFY(!chooseOnCell(2, kLevel, "MidiForget"));
    QVERIFY(chooseOnCell(2, kLevel, "MidiLearn"));
    hear("B0 07 40");
    QCOMPARE(rows(assignments()), QStringList{"CC7 | 01 | CH03 Level"});
    form->findChild<QDialog*>("ControllerList")->close();
    hear("B0 07 00");
    QCOMPARE(sent(), parameterChanges({"12 00 00 00"}));
    QCOMPARE(bar("SC2")->value(), 127);
    QCOMPARE(cellText(2, kLevel), QString("0"));

    QVERIFY(chooseOnCell(2, kLevel, "MidiForget"));
    midi->clear();
    hear("B0 07 7F");
    QCOMPARE(sent(), QStringList{});
    QCOMPARE(storedValues().filter("Controllers:"), QStringList{"Controllers: -"});
    QVERIFY(!chooseOnCell(2, kLevel, "MidiForget"));
  }

  // A knob's run on a cell: its messages as the overview's own, one undo step, undone as an
  // edit in the overview is: to CH03 as "+"/"-" go there, then the value back.
  void aKnobsRunOnACellIsOneUndoStep()
  {
    start("LearnPickup=false\nControllers=7 1 part 3 level\n");
    openOverview();
    hear({"B0 07 10", "B0 07 20", "B0 07 30"});
    QCOMPARE(sent(), parameterChanges({"12 00 10 00", "12 00 20 00", "12 00 30 00"}));
    QCOMPARE(cellText(2, kLevel), QString("48"));
    auto* undo = child<QAction>(*form, "Undo1");
    QCOMPARE(undo->text(), QString("元に戻す: CH03 Level(&U)"));
    midi->clear();
    undo->trigger();
    QCOMPARE(sent(), parameterChanges({"12 00 30 00", "02 00 65 00", "12 00 7F 00"}));
    QCOMPARE(cellText(2, kLevel), QString("127"));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("03"));
    QVERIFY(!undo->isEnabled());
  }

  // Pick-up on a cell: the knob takes over once it reaches the cell's value, from below at the
  // start, from above after the keys moved the cell.
  void pickupOnACell()
  {
    start("Controllers=7 1 part 3 level\n");
    openOverview();
    hear({"B0 07 00", "B0 07 40", "B0 07 7E"});
    QCOMPARE(sent(), QStringList{});
    hear({"B0 07 7F", "B0 07 60"});
    QCOMPARE(sent(), parameterChanges({"12 00 60 00"}));
    QTableView* table = cells();
    QVERIFY(bringToFront(*table->window()));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(2, kLevel));
    QTest::keyClick(table, Qt::Key_Home, Qt::AltModifier);
    QCOMPARE(cellText(2, kLevel), QString("0"));
    midi->clear();
    hear({"B0 07 50", "B0 07 01"});
    QCOMPARE(sent(), QStringList{});
    hear({"B0 07 00", "B0 07 05"});
    QCOMPARE(sent(), parameterChanges({"12 00 05 00"}));
  }

  void theEntriesAndTheListInEnglish()
  {
    start("Controllers=7 1 bar level\n");
    child<QAction>(*form, "LangEn1")->trigger();
    // The windows follow the switch through posted events.
    QCoreApplication::processEvents();
    QMenu* menu = contextMenu(bar("SC2"));
    QCOMPARE(child<QAction>(*menu, "MidiLearn")->text(), QString("MIDI Learn"));
    QCOMPARE(child<QAction>(*menu, "MidiForget")->text(), QString("Forget MIDI Learn"));
    menu->close();
    QCOMPARE(child<QAction>(*form, "Controllers1")->text(), QString("Controller &Assignments..."));
    QCOMPARE(child<QAction>(*form, "LearnPickup1")->text(), QString("Controller Pic&k-up"));
    QTableWidget* table = assignments();
    QCOMPARE(rows(table), QStringList{"CC7 | 01 | Level (shown part)"});
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QString("Target"));
    form->findChild<QDialog*>("ControllerList")->close();
    QVERIFY(choose(bar("SC2"), "MidiLearn"));
    QCOMPARE(bar("SC2")->statusTip(),
             QString("MIDI Learn: move a controller to assign it (Esc cancels)"));
    openOverview();
    QVERIFY(chooseOnCell(4, kPanpot, "MidiLearn"));
    QCOMPARE(overviewLine(), QString("MIDI Learn: move a controller to assign it (Esc cancels)"));
  }
};

QTEST_MAIN(LearnTest)
#include "test_learn.moc"
