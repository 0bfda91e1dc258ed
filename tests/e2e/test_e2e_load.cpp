// The editor under load on a real JACK port: a long fast drag arrives whole and in order, and a
// long session does not grow.
#include <QAction>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "JackFixture.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"

using namespace qm;
using namespace qm::test;

namespace {

// The Detune change of part 1 to v, as the instrument must receive it.
QString detuneMessage(int v)
{
  const unsigned bits = static_cast<unsigned>(v) & 0x3FFF;
  return QString::asprintf("F0 42 30 36 41 60 00 %02X %02X F7", bits & 0x7F, bits >> 7);
}

}  // namespace

class JackLoadTest : public QObject {
  Q_OBJECT

  std::unique_ptr<JackFixture> jack;
  std::unique_ptr<ScratchSettings> settings;
  std::unique_ptr<RtMidiBackend> backend;
  std::unique_ptr<MidiSession> output;  // outlives the window
  std::unique_ptr<TForm1> form;

 private slots:
  void init()
  {
    jack = std::make_unique<JackFixture>();
    QVERIFY(jack->serverRunning());
    QVERIFY(jack->startCapture());
    settings = std::make_unique<ScratchSettings>();
    settings->writeFile(storedDevice(1, JackFixture::captureEntry().toUtf8()));
    backend = std::make_unique<RtMidiBackend>();
    form.reset();
    output = std::make_unique<MidiSession>(*backend);
    form = std::make_unique<TForm1>(*output);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(jack->waitForSysEx(1).size(), 1);
    jack->clearCapture();
  }

  void cleanup()
  {
    form.reset();
    output.reset();
    backend.reset();
    settings.reset();
    jack.reset();
  }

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
