// MIDI Learn against a real JACK server: a sender client of the test's own is the hardware
// controller; the editor learns it for the Level bar and sends the levels it gives to the
// capture, which MIDI Thru does not pass the controller on to.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

#include "JackSession.h"
#include "SenderClient.h"
#include "WidgetTestKit.h"
#include "widgets/FocusFrame.h"

using namespace qm;
using namespace qm::test;

class JackLearnTest : public QObject, private JackSession {
  Q_OBJECT

  // Picks the sender in MIDI > MIDI Input, the list made again as opening the submenu does.
  bool pickInput(const QString& name)
  {
    auto* inputs = child<QMenu>(*form, "MidiIn1");
    emit inputs->aboutToShow();
    for (QAction* item : inputs->actions()) {
      if (item->text() == name) {
        item->trigger();
        return true;
      }
    }
    return false;
  }

 private slots:
  void initTestCase() { QVERIFY2(startServer(), "the private JACK server did not start"); }
  void cleanupTestCase() { stopServer(); }
  void cleanup() { stopEditor(); }

  void aSweepOnABoundLevelArrivesAsTheLevelMessagesInOrder()
  {
    SenderClient sender;
    QVERIFY(sender.start());
    // Pick-up off: the sweep starts below the level (127), and each of its values goes out.
    QVERIFY(startOnCapture("LearnPickup=false\nMidiThru=true\n"));
    QVERIFY(pickInput(sender.entry()));
    auto* level = child<QScrollBar>(*form, "SC2");
    QVERIFY(chooseInContextMenu(level, "MidiLearn"));
    QVERIFY(level->property(kLearnWaiting).toBool());
    QVERIFY(sender.send({"B3 07 40"}));
    QTRY_VERIFY(!level->property(kLearnWaiting).toBool());

    QStringList sweep;
    QStringList levels;
    for (int cc = 0; cc <= 127; ++cc) {
      sweep << QString("B3 07 %1").arg(cc, 2, 16, QChar('0')).toUpper();
      levels << QString("F0 42 30 36 41 10 00 %1 00 F7").arg(cc, 2, 16, QChar('0')).toUpper();
    }
    QVERIFY(sender.send(sweep));
    QCOMPARE(jack->waitForMessages(128), levels);
    QTRY_COMPARE(level->value(), 127);
    // Nothing more: the controller itself is not passed on by MIDI Thru.
    QTest::qWait(200);
    QCOMPARE(jack->captured(), levels);
  }
};

QTEST_MAIN(JackLearnTest)
#include "test_e2e_learn.moc"
