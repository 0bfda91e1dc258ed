// Changing page in the real main window: the window fits the page, the part buttons follow,
// and the shown page's state is sent again. Recording MIDI backend with device 0 open.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "multi/MultiPage.h"

using namespace qm;
using namespace qm::test;

// Drives the main window with real clicks and key presses, then compares what the recording
// backend received, and what the widgets show, with fixed expectations. Each test calls start()
// first, and cleanup() stops that editor again, so selections made in one test do not reach the
// next. The recording accumulates, so a test that has to prepare some state clears it just before
// the page change it measures.
class PageSwitchTest : public QObject, private EditorSession {
  Q_OBJECT

  void start()
  {
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Drops whatever was sent while the editor started, so the comparisons that follow hold only
    // what the test itself causes.
    midi->clear();
  }

  // Moves a bar as a user would: keyboard focus on it, then End/Home/arrow presses.
  void keys(QScrollBar* bar, Qt::Key key, int times = 1)
  {
    bar->setFocus();
    for (int i = 0; i < times; ++i) {
      QTest::keyClick(bar, key);
    }
  }

 private slots:
  // Qt Test calls this after every test function and every data row, also when a check failed and
  // returned early.
  void cleanup() { stopEditor(); }

  void firstVisitToTheEffectPageSendsItsFourSettings()
  {
    start();
    // Taken before the switch, because the window shrinks with the page: 201 - 169 = 32, the same
    // distance the frame below moves up (202 to 170).
    const int multiHeight = form->height();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    QCOMPARE(receivedHex(*midi),
             parameterChanges({"1A 01 03 00", "1B 01 00 00", "1C 01 00 00", "10 01 01 00"}));
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Effect-1"));
    QCOMPARE(child<QComboBox>(*form, "EfctBox")->currentText(), QString("01:Hall"));
    QCOMPARE(child<QTabWidget>(*form, "PC")->height(), 169);
    QCOMPARE(child<QFrame>(*form, "Ctrl")->y(), 170);
    QCOMPARE(multiHeight - form->height(), 32);
    QVERIFY(!child<QPushButton>(*form, "PageP")->isEnabled());
    QVERIFY(!child<QPushButton>(*form, "PageM")->isEnabled());
    QVERIFY(!child<QPushButton>(*form, "PInit")->isEnabled());
    QVERIFY(child<QPushButton>(*form, "Rec1")->isEnabled());
  }

  void theEffectPageSendsTheSelectedEffect()
  {
    start();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    // Leaves the page with EF2 selected, so the second visit must send EF2's settings. Only the
    // first of the four messages equals that of the EF1 visit, and 13 is hexadecimal for the 19
    // shown in the box.
    QTest::mouseClick(child<QRadioButton>(*form, "EF2"), Qt::LeftButton);
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    midi->clear();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    QCOMPARE(receivedHex(*midi),
             parameterChanges({"1A 01 03 00", "26 01 00 00", "27 01 00 00", "11 01 13 00"}));
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Effect-2"));
    QCOMPARE(child<QComboBox>(*form, "EfctBox")->currentText(), QString("19:Stereo Chorus 1"));
  }

  void backOnTheMultiPageOnlyTheProgramIsSent()
  {
    start();
    TMultiPage* page = child<TMultiPage>(*form, "Part");
    keys(child<QScrollBar>(*page, "SC2"), Qt::Key_Home);       // Level selected, then changed
    keys(child<QScrollBar>(*page, "SC3"), Qt::Key_Home);       // Panpot -1
    keys(child<QScrollBar>(*page, "SC6"), Qt::Key_Home);       // TransPose -24
    keys(child<QScrollBar>(*page, "SC6"), Qt::Key_Right, 19);  // ... up to -5
    QCOMPARE(child<QScrollBar>(*page, "SC6")->value(), -5);
    QVERIFY(child<QRadioButton>(*page, "r6")->isChecked());
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    // The bar moves and the visit to the other page have sent messages of their own; only the
    // return counts here.
    midi->clear();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    QCOMPARE(receivedHex(*midi), parameterChanges({"00 00 65 00"}));
    QCOMPARE(child<QScrollBar>(*page, "SC3")->value(), -1);
    QCOMPARE(child<QScrollBar>(*page, "SC6")->value(), -5);
    QCOMPARE(child<QLabel>(*page, "Pan")->text(), QString("OFF"));
    // The selection falls back to the first row although r6 was selected on leaving, while the
    // changed bar values above survive the round trip.
    QVERIFY(child<QRadioButton>(*page, "r1")->isChecked());
    QVERIFY(!child<QRadioButton>(*page, "r6")->isChecked());
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    QCOMPARE(child<QLabel>(*page, "CH")->text(), QString("01"));
    QCOMPARE(child<QTabWidget>(*form, "PC")->height(), 201);
    QCOMPARE(child<QFrame>(*form, "Ctrl")->y(), 202);
    QVERIFY(child<QPushButton>(*form, "PageP")->isEnabled());
    QVERIFY(child<QPushButton>(*form, "PInit")->isEnabled());
  }

  void theShownPartKeepsItsChannel_data()
  {
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QStringList>("program");
    // The window starts on part 1, so 8 steps reach part 9; the message counts parts from zero and
    // begins with 08.
    QTest::newRow("part 9") << 8 << "09" << parameterChanges({"08 00 65 00"});
    QTest::newRow("part 10") << 9 << "10" << parameterChanges({"09 00 65 00"});
  }

  void theShownPartKeepsItsChannel()
  {
    QFETCH(int, steps);
    QFETCH(QString, channel);
    QFETCH(QStringList, program);
    start();
    for (int i = 0; i < steps; ++i) {
      QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    }
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    midi->clear();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), channel);
    QCOMPARE(receivedHex(*midi), program);
  }

  void theKeyboardChangesPageToo()
  {
    start();
    child<QTabWidget>(*form, "PC")->tabBar()->setFocus();
    QTest::keyClick(child<QTabWidget>(*form, "PC")->tabBar(), Qt::Key_Right);
    QCOMPARE(child<QTabWidget>(*form, "PC")->currentIndex(), 1);
    // As many messages as a click on the tab sends on a first visit.
    QCOMPARE(receivedHex(*midi).size(), 4);
  }

  void clickingTheShownTabSendsNothing()
  {
    start();
    // Page 0 is already shown, so the tab's index does not change.
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    QVERIFY(receivedHex(*midi).isEmpty());
  }
};

// Supplies main() with a QApplication; the moc include below is needed because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(PageSwitchTest)
#include "test_page_switch.moc"
