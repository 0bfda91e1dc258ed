// The editor keeps working when the JACK side fails under it: the receiver goes away, or the
// server itself stops.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <atomic>

#include <dlfcn.h>
#include <jack/jack.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>

#include "JackSession.h"
#include "WidgetTestKit.h"
#include "midi/JackWatch.h"

using namespace qm;
using namespace qm::test;

namespace {

// Set while the server is stopped: every client this process closes then is one of a dead server.
std::atomic<bool> serverStopped{false};
std::atomic<int> closedAfterTheStop{0};

// Cuts the connection on which the server tells this process's client `name` its news, as a
// server stopped in the middle of serving it drops it. False when no such connection is found.
bool cutNotifications(const QString& name)
{
  QFile table("/proc/net/unix");
  if (!table.open(QIODevice::ReadOnly)) {
    return false;
  }
  // "Num RefCount Protocol Flags Type St Inode Path": the client's end bears its own path.
  QSet<QString> inodes;
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 8 && line.contains(QString("/jack_%1_").arg(name).toUtf8())) {
      inodes.insert(QString::fromLatin1(fields[6]));
    }
  }
  int cut = 0;
  for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System)) {
    const QString target = fd.symLinkTarget().section('/', -1);
    if (target.startsWith("socket:[") && inodes.contains(target.mid(8).chopped(1))) {
      cut += shutdown(fd.fileName().toInt(), SHUT_RDWR) == 0 ? 1 : 0;
    }
  }
  return cut > 0;
}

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

  // Init while the server stalls keeps the port rather than closing and opening it (each of
  // which waits for the server until the stall is over): the window goes on at once, and what
  // Init sends goes out in order as the cycles resume.
  void initDuringAStallWaitsForNothing()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    form->show();
    QVERIFY(pickCapture());
    hostOf(*form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(4).size(), 4);
    jack->clearCapture();

    QVERIFY(jack->pauseServer(std::chrono::seconds(3)));
    // The server has missed a few cycles before anyone could press Init.
    QTest::qWait(100);
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(child<QPushButton>(*form, "PInit"), Qt::LeftButton);
    const qint64 initMs = took.elapsed();
    // 20 ms on an idle machine; the margin is for a loaded one, far below the 3 s stall.
    QVERIFY2(initMs < 200, qPrintable(QString("Init waited %1 ms").arg(initMs)));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());

    hostOf(*form).ParaOut(18, 101);
    QCOMPARE(jack->waitForSysEx(1, 10000), QStringList{"F0 42 30 36 41 12 00 65 00 F7"});
    // Init's reset (all notes and sustain off on every channel), then the change after it; no
    // greeting of a port opened again.
    const QStringList sent = jack->captured();
    QCOMPARE(sent.size(), 33);
    QCOMPARE(sent.first(), QString("B0 7B 00"));
    QCOMPARE(sent[31], QString("BF 40 00"));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
  }

  // The program ends soon after its window closes, whatever the server does: a stalled server
  // would hold the close of every port and client until it runs again.
  void theProgramEndsWithinASecondOfItsCloseWhileTheServerStalls()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    ScratchSettings stored;
    // Output and input: the virtual input is a port of the program's own JACK client.
    stored.writeFile(storedCapture() +
                     QString("MidiInName=Quillmere (仮想ポート) (JACK)\n").toUtf8());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", stored.folder());
    env.insert("XDG_DATA_HOME", stored.dataHome());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QUILLMERE_EXIT_PROBE_WAIT_MS", "1500");
    program.setProcessEnvironment(env);
    program.start(QUILLMERE_EXIT_PROBE, {});
    QVERIFY(program.waitForStarted(5000));
    QCOMPARE(jack->waitForSysEx(1, 10000), QStringList{kModeChangeText});
    QVERIFY(jack->pauseServer(std::chrono::seconds(10)));

    QVERIFY(program.waitForFinished(15000));
    qint64 closeNs = 0;
    for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
      if (line.startsWith("close ")) {
        closeNs = line.mid(6).toLongLong();
      }
    }
    QVERIFY(closeNs > 0);
    // The probe's times are the monotonic clock's, as steady_clock's are on Linux.
    const qint64 nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count();
    const qint64 endedMs = (nowNs - closeNs) / 1'000'000;
    QVERIFY2(endedMs < 1000, qPrintable(QString("ended %1 ms after the close").arg(endedMs)));
  }

  // libjack frees every JACK client of the process, the editor's too, at the next client's open
  // once any one of them has lost its connection to the server, as a server stopped for a while
  // drops the one it was serving. The editor touches none of the freed clients again (closing
  // one crashed, at the exit or later) and gives up its port.
  void clientsThatTheLibraryFreedAreLeftAlone()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("jackd's libjack frees the clients; PipeWire's does not");
    }
    form->show();
    QVERIFY(pickCapture());

    static std::atomic<bool> heard{false};
    heard = false;
    jack_client_t* cut = jack_client_open("qmcut", JackNoStartServer, nullptr);
    QVERIFY(cut != nullptr);
    jack_on_shutdown(
        cut, [](void*) { heard = true; }, nullptr);
    QVERIFY(jack_activate(cut) == 0);
    QVERIFY(cutNotifications("qmcut"));
    QTRY_VERIFY(heard.load());
    // Any open now frees every client the process opened before, the editor's and qmcut.
    jack_client_t* next = jack_client_open("qmnext", JackNoStartServer, nullptr);
    QVERIFY(next != nullptr);

    // The editor finds its port gone at the next change, as after a server's stop, and its end
    // (the test's cleanup) touches none of the freed clients.
    hostOf(*form).ParaOut(18, 100);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    jack_client_close(next);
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
