// The arrows-only spin button: the user's steps, one at a time, and nothing from code or at the
// ends of the range.
#include <QSignalSpy>
#include <QtTest>

#include "WidgetTestKit.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

// Drives a shown TUpDown with the range 1 to 127 by key presses and arrow clicks, and checks both
// its position and the Click signals a QSignalSpy counts. The data rows start from 16, so a step
// up gives 17 and a step down 15, the page keys included. Each test makes its own widget, so no
// state passes between them.
class UpDownTest : public QObject {
  Q_OBJECT

 private slots:
  void everyWayOfSteppingMovesOnePosition_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::newRow("Up") << int(Qt::Key_Up) << 17;
    QTest::newRow("Down") << int(Qt::Key_Down) << 15;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 17;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 15;
  }

  void everyWayOfSteppingMovesOnePosition()
  {
    QFETCH(int, key);
    QFETCH(int, position);
    TUpDown arrows(1, 127, 16);
    arrows.show();
    QVERIFY(QTest::qWaitForWindowExposed(&arrows));
    QSignalSpy clicks(&arrows, &TUpDown::Click);
    arrows.setFocus();
    QTest::keyClick(&arrows, Qt::Key(key));
    QCOMPARE(arrows.Position(), position);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), position);
  }

  void theEndsOfTheRangeAndCodeRunNothing()
  {
    TUpDown arrows(1, 127, 127);
    arrows.show();
    QVERIFY(QTest::qWaitForWindowExposed(&arrows));
    QSignalSpy clicks(&arrows, &TUpDown::Click);
    clickArrow(&arrows, QStyle::SC_SpinBoxUp);
    QCOMPARE(arrows.Position(), 127);
    arrows.setPosition(1);
    clickArrow(&arrows, QStyle::SC_SpinBoxDown);
    QCOMPARE(arrows.Position(), 1);
    QCOMPARE(clicks.count(), 0);
    // A click that can move runs Click once, so the zero above came from the ends and
    // setPosition(), not from a spy that hears nothing.
    clickArrow(&arrows, QStyle::SC_SpinBoxUp);
    QCOMPARE(arrows.Position(), 2);
    QCOMPARE(clicks.count(), 1);
  }
};

QTEST_MAIN(UpDownTest)
#include "test_updown.moc"
