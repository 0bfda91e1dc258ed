// The editor keeps working when the JACK side fails under it: the receiver goes away, or the
// server itself stops.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QtTest>
#include <memory>

#include "JackFixture.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

using namespace qm;
using namespace qm::test;

// A first run of the editor on the real MIDI services.
struct Editor {
  ScratchSettings settings;
  RtMidiBackend backend;
  MidiSession output{backend};
  TForm1 form{output};
};

class JackFaultsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<JackFixture> jack;

 private slots:
  void init()
  {
    jack = std::make_unique<JackFixture>();
    QVERIFY(jack->serverRunning());
    QVERIFY(jack->startCapture());
  }

  void cleanup() { jack.reset(); }

  void editsGoOnWhenTheReceiverDisappearsAndPickingItAgainWorks()
  {
    Editor editor;
    TForm1& form = editor.form;
    QVERIFY(waitForDeviceList(child<QComboBox>(form, "Midi_out")));
    QVERIFY(pickEntry(child<QComboBox>(form, "Midi_out"), JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(3).size(), 3);

    jack->stopCapture();
    for (int i = 0; i < 3000; ++i) {
      hostOf(form).ParaOut(96, i % 50);
    }
    QVERIFY(child<QCheckBox>(form, "EXC_SW")->isChecked());

    QVERIFY(jack->startCapture());
    jack->clearCapture();
    QVERIFY(pickEntry(child<QComboBox>(form, "Midi_out"), JackFixture::captureEntry()));
    hostOf(form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(3),
             (QStringList{kGmOnText, kModeChangeText, "F0 42 30 36 41 12 00 64 00 F7"}));
  }

  void aStoppedServerNeitherHangsNorCrashesTheEditor()
  {
    Editor editor;
    TForm1& form = editor.form;
    QVERIFY(waitForDeviceList(child<QComboBox>(form, "Midi_out")));
    QVERIFY(pickEntry(child<QComboBox>(form, "Midi_out"), JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(3).size(), 3);

    jack->stopCapture();
    jack->stopServer();
    // Far more than RtMidi's ring buffer holds: without a guard the send would spin forever.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5000; ++i) {
      hostOf(form).ParaOut(96, i % 50);
    }
    QVERIFY2(timer.elapsed() < 5000, "sending to a stopped server must not block");
    // The port went with the server: the switch shows it as a failed open.
    QVERIFY(!child<QCheckBox>(form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(form, "EXC_SW")->isEnabled());

    QVERIFY(jack->startServer());
    QVERIFY(jack->startCapture());
    QVERIFY(pickEntry(child<QComboBox>(form, "Midi_out"), JackFixture::captureEntry()));
    QVERIFY(child<QCheckBox>(form, "EXC_SW")->isChecked());
    hostOf(form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(4), (QStringList{kModeChangeText, kGmOnText, kModeChangeText,
                                                 "F0 42 30 36 41 12 00 64 00 F7"}));
  }
};

QTEST_MAIN(JackFaultsTest)
#include "test_e2e_faults.moc"
