// Sends paced to the cable on a real JACK port: only what does not depend on timing: no more
// messages than the cable carries in the drag's time, the order, each drag's last value, and the
// fixed messages never merged.
#include <QAction>
#include <QComboBox>
#include <QScrollBar>
#include <QtTest>

#include "JackSession.h"
#include "WidgetTestKit.h"

using namespace qm;
using namespace qm::test;

class JackPacingTest : public QObject, private JackSession {
  Q_OBJECT

 private slots:
  void initTestCase()
  {
    QVERIFY2(startServer(), "the private JACK server did not start");
    QVERIFY(startOnCapture("Pacing=true\n"));
    QVERIFY(child<QAction>(*form, "Pacing1")->isChecked());
  }

  void cleanupTestCase()
  {
    // As the program ends: the window closes (the waiting messages leave, the port is reset and
    // closed), then goes.
    if (form) {
      form->close();
    }
    stopServer();
  }

  void init() { jack->clearCapture(); }

  void aFastDragSendsNoMoreThanTheCableCarriesAndEndsOnItsLastValue()
  {
    const auto [values, tookMs] = dragBar(child<QScrollBar>(*form, "SC7"), 3000);
    output->output.flush();
    const QStringList sent = jack->waitForSysEx(1);
    QVERIFY2(sent.size() <= tookMs / 3.2 + 2,
             qPrintable(QString("%1 messages in %2 ms").arg(sent.size()).arg(tookMs)));
    QVERIFY(followsTheDrag(sent, values));
  }

  void aPickBetweenTwoDragsGoesOutWholeAndInItsPlace()
  {
    const QList<int> first = dragBar(child<QScrollBar>(*form, "SC7"), 500).first;
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry()));
    const QList<int> second = dragBar(child<QScrollBar>(*form, "SC7"), 500).first;
    output->output.flush();
    const QStringList sent = jack->waitForSysEx(3);
    QCOMPARE(sent.count(kGmOnText), 1);
    QCOMPARE(sent.count(kModeChangeText), 1);
    const qsizetype gm = sent.indexOf(kGmOnText);
    QCOMPARE(sent.value(gm + 1), QString(kModeChangeText));
    QVERIFY(followsTheDrag(sent.mid(0, gm), first));
    QVERIFY(followsTheDrag(sent.mid(gm + 2), second));
    // The reset of the pick came after everything of the first drag, before the greeting.
    const QStringList all = jack->captured();
    const qsizetype reset = all.indexOf("B0 7B 00");
    QVERIFY(reset > 0 && reset < all.indexOf(kGmOnText));
    QCOMPARE(all.value(reset - 1), detuneMessage(first.last()));
  }
};

QTEST_MAIN(JackPacingTest)
#include "test_e2e_pacing.moc"
