// The editor under load on a real JACK port: a long fast drag arrives whole and in order, and a
// long session does not grow.
#include <QAction>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "JackSession.h"
#include "WidgetTestKit.h"
#include "monitor/MidiMonitor.h"

using namespace qm;
using namespace qm::test;

class JackLoadTest : public QObject, private JackSession {
  Q_OBJECT

 private slots:
  void init()
  {
    QVERIFY(startServer());
    QVERIFY(startOnCapture());
  }

  void cleanup() { stopServer(); }

  void aFastDragOfTenThousandChangesArrivesWholeAndInOrder()
  {
    QScrollBar* detune = child<QScrollBar>(*form, "SC7");
    QSignalSpy positions(detune, &QScrollBar::valueChanged);
    const QPoint grab = barPart(detune, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(detune, Qt::LeftButton, {}, grab);
    int dx = 0;
    int step = 1;
    while (positions.count() < 10000) {
      dx += step;
      if (dx > 70 || dx < -70) {
        step = -step;
      }
      QTest::mouseMove(detune, grab + QPoint(dx, 0));
    }
    QTest::mouseRelease(detune, Qt::LeftButton, {}, grab + QPoint(dx, 0));

    QStringList expected;
    for (const QList<QVariant>& position : positions) {
      expected << detuneMessage(position.at(0).toInt());
    }
    const QStringList received = jack->waitForSysEx(int(expected.size()), 30000);
    QCOMPARE(received.size(), expected.size());
    QCOMPARE(received, expected);
  }

  void aHundredThousandChangesLeaveMemoryFlat_data()
  {
    QTest::addColumn<bool>("monitorShown");
    QTest::addColumn<long>("limitKiB");
    QTest::newRow("monitor hidden") << false << 1024L;
    // The monitor keeps its newest 10,000 rows: once it holds them, it grows no further.
    QTest::newRow("monitor shown") << true << 2048L;
  }

  void aHundredThousandChangesLeaveMemoryFlat()
  {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer keeps freed memory in quarantine; the released build measures this");
#endif
    QFETCH(bool, monitorShown);
    QFETCH(long, limitKiB);
    if (monitorShown) {
      child<QAction>(*form, "Monitor1")->trigger();
      QVERIFY(QTest::qWaitForWindowExposed(child<MidiMonitor>(*form)));
    }
    QScrollBar* detune = child<QScrollBar>(*form, "SC7");
    // With event-loop passes between, as in a long session: the monitor takes its batches.
    auto changes = [&](int count) {
      for (int i = 0; i < count; ++i) {
        detune->setValue(i % 2 == 0 ? 10 : -10);
        if (i % 500 == 0) {
          QCoreApplication::processEvents();
        }
      }
    };
    changes(10000);
    if (monitorShown) {
      QTRY_COMPARE(child<MidiMonitor>(*form)->rows().rowCount(), 10000);
    }
    const long before = residentKiB();
    changes(100000);
    if (monitorShown) {
      QTest::qWait(100);  // the last batch
    }
    const long after = residentKiB();
    QVERIFY(before > 0);
    QVERIFY2(after - before < limitKiB, qPrintable(QString("grew by %1 KiB").arg(after - before)));
    QCOMPARE(jack->waitForSysEx(110000, 60000).size(), 110000);
  }
};

QTEST_MAIN(JackLoadTest)
#include "test_e2e_load.moc"
