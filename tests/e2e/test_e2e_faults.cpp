// The editor keeps working when the JACK side fails under it: the receiver goes away, or the
// server itself stops.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QtTest>
#include <algorithm>
#include <atomic>

#include <dlfcn.h>
#include <jack/jack.h>

#include "JackSession.h"
#include "WidgetTestKit.h"
#include "midi/JackWatch.h"

using namespace qm;
using namespace qm::test;

namespace {

// Set while the server is stopped: every client this process closes then is one of a dead server.
std::atomic<bool> serverStopped{false};
std::atomic<int> closedAfterTheStop{0};

}  // namespace

// The test's own definition comes before libjack's for the whole process, RtMidi's calls
// included; it counts, then passes the call on to libjack.
extern "C" int jack_client_close(jack_client_t* client)
{
  if (serverStopped) {
    ++closedAfterTheStop;
  }
  using Close = int (*)(jack_client_t*);
  static const auto libjack = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "jack_client_close"));
  return libjack(client);
}

class JackFaultsTest : public QObject, private JackSession {
  Q_OBJECT

  // The capture port picked in the device list once it is made, and greeted.
  bool pickCapture()
  {
    return waitForDeviceList(child<QComboBox>(*form, "Midi_out")) &&
           pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry()) &&
           jack->waitForSysEx(3).size() == 3;
  }

 private slots:
  // A first run of the editor on the real MIDI services, each on a server of its own.
  void init()
  {
    QVERIFY(startServer());
    startEditor();
  }

  void cleanup() { stopServer(); }

  void editsGoOnWhenTheReceiverDisappearsAndPickingItAgainWorks()
  {
    QVERIFY(pickCapture());

    jack->stopCapture();
    for (int i = 0; i < 3000; ++i) {
      hostOf(*form).ParaOut(96, i % 50);
    }
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());

    QVERIFY(jack->startCapture());
    jack->clearCapture();
    // The port back under its name is not connected again: opening the list shows the failed
    // open, and the pick leaves it, greeting the port as after any failed open.
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry()));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    hostOf(*form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(4), (QStringList{kModeChangeText, kGmOnText, kModeChangeText,
                                                 "F0 42 30 36 41 12 00 64 00 F7"}));
  }

  void aStoppedServerNeitherHangsNorCrashesTheEditor()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    QVERIFY(pickCapture());

    jack->stopCapture();
    jack->stopServer();
    // Far more than RtMidi's ring buffer holds: without a guard the send would spin forever.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5000; ++i) {
      hostOf(*form).ParaOut(96, i % 50);
    }
    QVERIFY2(timer.elapsed() < 5000, "sending to a stopped server must not block");
    // The port went with the server: the switch shows it as a failed open.
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());

    // Marked as not connected until it is picked.
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentText(),
             JackFixture::captureEntry() + " (切断)");
    QVERIFY(jack->startServer());
    QVERIFY(jack->startCapture());
    QVERIFY(
        pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry() + " (切断)"));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentText(), JackFixture::captureEntry());
    hostOf(*form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(4), (QStringList{kModeChangeText, kGmOnText, kModeChangeText,
                                                 "F0 42 30 36 41 12 00 64 00 F7"}));
  }

  // A server that runs no cycle for a while (a heavy load, a suspended machine) has not stopped:
  // what the editor sends meanwhile waits, in order, without holding up the window, and leaves
  // once the cycles resume. Far more than a cycle's share, sent while the server's process is
  // stopped for a second and a half.
  void aStalledServerDelaysTheChangesAndLosesNone()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    form->show();
    QVERIFY(pickCapture());
    const QStringList clients = jack->clients();
    jack->clearCapture();

    QVERIFY(jack->pauseServer(std::chrono::milliseconds(1500)));
    QStringList sent;
    qint64 longestNs = 0;
    for (int value = -150; value < 150; ++value) {
      QElapsedTimer call;
      call.start();
      hostOf(*form).ParaOut(96, value);
      longestNs = std::max(longestNs, call.nsecsElapsed());
      sent << QString::asprintf("F0 42 30 36 41 60 00 %02X %02X F7", value & 0x7F,
                                (value >> 7) & 0x7F);
    }

    QCOMPARE(jack->waitForSysEx(300), sent);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    // The window waits a moment at most for a cycle, never the stall out.
    QVERIFY2(
        longestNs < 100'000'000,
        qPrintable(QString("a change waited %1 ms").arg(static_cast<double>(longestNs) / 1e6)));
    // A look at the device list, as the user may take after such a pause, makes no new clients:
    // the old ones were not given up.
    child<QComboBox>(*form, "Midi_out")->showPopup();
    child<QComboBox>(*form, "Midi_out")->hidePopup();
    QCOMPARE(jack->clients(), clients);
  }

  // The end of a JACK client waits until two cycles have passed since its port closed, counted
  // from the close: once they have, it needs no new cycle, and goes on while the server runs none.
  void aWaitForCyclesThatHavePassedNeedsNoNewOne()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    const std::unique_ptr<JackWatch> watch = JackWatch::start();
    QVERIFY(watch);
    const std::uint64_t closed = watch->cycles();
    QVERIFY(watch->waitCycles(2));

    QVERIFY(jack->pauseServer(std::chrono::milliseconds(1500)));
    QVERIFY(watch->waitCycles(2, closed));
    // A wait from now needs a cycle that does not come.
    QVERIFY(!watch->waitCycles(1));
  }

  // A server that stops for good while changes wait for its cycles is still found stopped: the
  // port is given up at a later change, and the exit closes none of its clients.
  void aServerThatStopsWhileChangesWaitIsGivenUp()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    {
      form->show();
      QVERIFY(pickCapture());

      QVERIFY(jack->pauseServer(std::chrono::seconds(20)));
      for (int value = 0; value < 300; ++value) {
        hostOf(*form).ParaOut(96, value);
      }
      QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
      jack->stopServer();
      serverStopped = true;
      closedAfterTheStop = 0;
      // The user goes on editing: the news of the stop comes from libjack's own thread.
      QElapsedTimer timer;
      timer.start();
      while (child<QCheckBox>(*form, "EXC_SW")->isChecked() && timer.elapsed() < 5000) {
        hostOf(*form).ParaOut(96, 0);
        QTest::qWait(1);
      }
      QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
      QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
      QVERIFY(form->close());
      stopEditor();
    }
    serverStopped = false;
    QCOMPARE(closedAfterTheStop.load(), 0);
  }

  // The JACK output sat idle, its client connected, when the server stopped. The exit must leave
  // that dead client alone: closing it can crash inside libjack, though not at every exit, and
  // so each round also counts the closes.
  void theEditorEndsWithoutClosingAClientOfAServerThatStopped()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    for (int round = 0; round < 20; ++round) {
      if (round > 0) {
        QVERIFY(jack->startServer());
        QVERIFY(jack->startCapture());
      }
      {
        startEditor();
        form->show();
        QVERIFY(waitForDeviceList(child<QComboBox>(*form, "Midi_out")));
        // Every other round the output's port was open before: closed, its client stays.
        if (round % 2 == 1) {
          QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry()));
          QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
        }
        pickEntry(child<QComboBox>(*form, "Midi_out"), 0);
        QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 0);

        jack->stopCapture();
        jack->stopServer();
        serverStopped = true;
        closedAfterTheStop = 0;
        QVERIFY(form->close());
        stopEditor();
      }
      serverStopped = false;
      QVERIFY2(closedAfterTheStop == 0,
               qPrintable(QString("round %1: %2 clients of the stopped server closed")
                              .arg(round)
                              .arg(closedAfterTheStop.load())));
    }
  }
};

QTEST_MAIN(JackFaultsTest)
#include "test_e2e_faults.moc"
