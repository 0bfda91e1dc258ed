// The device list following a real JACK server: ports and servers that come and go after the
// start, and the virtual output port other programs connect to.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>

#include "JackFixture.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"
#include "multi/MultiPage.h"

using namespace qm;
using namespace qm::test;

namespace {

const QString kVirtualEntry = "Quillmere (仮想ポート) (JACK)";

QStringList items(const QComboBox* list)
{
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) {
    texts << list->itemText(i);
  }
  return texts;
}

// The editor on the real MIDI services, started on settings that name `stored` (first run
// without).
struct Editor {
  explicit Editor(const QString& stored = {})
  {
    if (!stored.isEmpty()) {
      settings.writeFile(storedDevice(1, stored.toUtf8()));
    }
    form.reset();
    output = std::make_unique<MidiSession>(backend);
    form = std::make_unique<TForm1>(*output);
    form->show();
    ready = waitForDeviceList(child<QComboBox>(*form, "Midi_out"));
  }
  // Opens the list, which makes it again, and closes it.
  void lookAtTheList()
  {
    child<QComboBox>(*form, "Midi_out")->showPopup();
    child<QComboBox>(*form, "Midi_out")->hidePopup();
  }
  ScratchSettings settings;
  RtMidiBackend backend;
  std::unique_ptr<MidiSession> output;  // outlives the window
  std::unique_ptr<TForm1> form;
  bool ready = false;  // the device list made
};

bool jackConnect(const QString& from, const QString& to)
{
  QProcess connect;
  connect.start("jack_connect", {from, to});
  return connect.waitForFinished(5000) && connect.exitCode() == 0;
}

}  // namespace

class JackDevicesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<JackFixture> jack;

 private slots:
  void init()
  {
    jack = std::make_unique<JackFixture>();
    QVERIFY(jack->serverRunning());
  }

  void cleanup() { jack.reset(); }

  void aPortCreatedAfterTheStartAppearsAndOneRemovedDisappears()
  {
    Editor editor;
    QVERIFY(editor.ready);
    QVERIFY(
        !items(child<QComboBox>(*editor.form, "Midi_out")).contains(JackFixture::captureEntry()));
    QVERIFY(jack->startCapture());
    QVERIFY(jack->startReceiver("other"));
    editor.lookAtTheList();
    QVERIFY(items(child<QComboBox>(*editor.form, "Midi_out")).contains("other:in (JACK)"));
    QVERIFY(pickEntry(child<QComboBox>(*editor.form, "Midi_out"), JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(3), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));

    jack->stopReceiver("other");
    child<QAction>(*editor.form, "RefreshPorts1")->trigger();
    QVERIFY(!items(child<QComboBox>(*editor.form, "Midi_out")).contains("other:in (JACK)"));
    QVERIFY(child<QCheckBox>(*editor.form, "EXC_SW")->isChecked());
  }

  void theChosenPortRemovedIsMarkedAndItsPlaceFollowsWhenOthersMove()
  {
    QVERIFY(jack->startReceiver("first"));
    QVERIFY(jack->startCapture());
    Editor editor(JackFixture::captureEntry());
    QVERIFY(editor.ready);
    const int before = child<QComboBox>(*editor.form, "Midi_out")->currentIndex();
    QCOMPARE(child<QComboBox>(*editor.form, "Midi_out")->currentText(),
             JackFixture::captureEntry());
    QVERIFY(jack->waitForSysEx(1).size() == 1);

    // A port listed before it goes: the chosen one moves up, stays chosen and open.
    jack->stopReceiver("first");
    jack->clearCapture();
    child<QAction>(*editor.form, "RefreshPorts1")->trigger();
    QCOMPARE(child<QComboBox>(*editor.form, "Midi_out")->currentIndex(), before - 1);
    QCOMPARE(child<QComboBox>(*editor.form, "Midi_out")->currentText(),
             JackFixture::captureEntry());
    QCOMPARE(editor.settings.readBack(),
             QString("%1 0 %2").arg(before - 1).arg(JackFixture::captureEntry()));
    hostOf(*editor.form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(1), QStringList{"F0 42 30 36 41 12 00 64 00 F7"});

    jack->stopCapture();
    editor.lookAtTheList();
    QCOMPARE(child<QComboBox>(*editor.form, "Midi_out")->currentText(),
             JackFixture::captureEntry() + " (切断)");
    QVERIFY(!child<QCheckBox>(*editor.form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*editor.form, "EXC_SW")->isEnabled());
  }

  void aServerStartedAfterTheProgramAppearsAndARestartedOneToo()
  {
    jack->stopServer();
    Editor editor;
    QVERIFY(editor.ready);
    QCOMPARE(items(child<QComboBox>(*editor.form, "Midi_out")), QStringList{"(None)"});
    QVERIFY(jack->startServer());
    QVERIFY(jack->startCapture());
    editor.lookAtTheList();
    QCOMPARE(items(child<QComboBox>(*editor.form, "Midi_out")),
             (QStringList{"(None)", JackFixture::captureEntry(), kVirtualEntry}));
    QVERIFY(pickEntry(child<QComboBox>(*editor.form, "Midi_out"), JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(3).size(), 3);

    // The server stops: its ports drop out, the chosen one stays marked.
    jack->stopCapture();
    jack->stopServer();
    editor.lookAtTheList();
    QCOMPARE(items(child<QComboBox>(*editor.form, "Midi_out")),
             (QStringList{"(None)", JackFixture::captureEntry() + " (切断)"}));
    QVERIFY(!child<QCheckBox>(*editor.form, "EXC_SW")->isEnabled());

    // A new server under the same name: listed again, and its port works when picked.
    QVERIFY(jack->startServer());
    QVERIFY(jack->startCapture());
    editor.lookAtTheList();
    QCOMPARE(items(child<QComboBox>(*editor.form, "Midi_out")),
             (QStringList{"(None)", JackFixture::captureEntry(), kVirtualEntry}));
    QVERIFY(pickEntry(child<QComboBox>(*editor.form, "Midi_out"), JackFixture::captureEntry()));
    QVERIFY(child<QCheckBox>(*editor.form, "EXC_SW")->isChecked());
    QCOMPARE(jack->waitForSysEx(3), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));
  }

  void theVirtualPortKeepsTheConnectionsOthersMadeToIt()
  {
    QVERIFY(jack->startCapture());
    Editor editor;
    QVERIFY(editor.ready);
    TForm1& form = *editor.form;
    QVERIFY(pickEntry(child<QComboBox>(form, "Midi_out"), kVirtualEntry));
    QVERIFY(child<QCheckBox>(form, "EXC_SW")->isChecked());
    QCOMPARE(editor.settings.readBack(),
             QString("%1 0 %2")
                 .arg(child<QComboBox>(form, "Midi_out")->currentIndex())
                 .arg(kVirtualEntry));
    // Another program connects to it, once.
    QVERIFY(jackConnect("Quillmere:Quillmere", "qmcapture:in"));
    QTest::qWait(100);
    jack->clearCapture();

    QScrollBar* detune = child<QScrollBar>(form, "SC7");
    for (int v : {5, 6, 7}) {
      detune->setValue(v);
    }
    QCOMPARE(jack->waitForSysEx(3),
             (QStringList{"F0 42 30 36 41 60 00 05 00 F7", "F0 42 30 36 41 60 00 06 00 F7",
                          "F0 42 30 36 41 60 00 07 00 F7"}));

    struct Step {
      const char* what;
      std::function<void()> run;
      QStringList sysEx;
    };
    const Step steps[] = {
        {"Init",
         [&] { QTest::mouseClick(child<QPushButton>(form, "PInit"), Qt::LeftButton); },
         {"F0 42 30 36 41 60 00 00 00 F7"}},
        {"the switch off",
         [&] { QTest::mouseClick(child<QCheckBox>(form, "EXC_SW"), Qt::LeftButton); },
         {}},
        {"the switch on",
         [&] { QTest::mouseClick(child<QCheckBox>(form, "EXC_SW"), Qt::LeftButton); },
         {kModeChangeText}},
        {"a pick of the same entry",
         [&] { QVERIFY(pickEntry(child<QComboBox>(form, "Midi_out"), kVirtualEntry)); },
         {kGmOnText, kModeChangeText}},
    };
    for (const Step& step : steps) {
      jack->clearCapture();
      step.run();
      // The reset goes out to the port, which stays with its connection.
      QCOMPARE(jack->waitForSysEx(int(step.sysEx.size())), step.sysEx);
      const QStringList all = jack->captured();
      QVERIFY2(all.size() >= 32 && all.first() == "B0 7B 00", step.what);
    }
    jack->clearCapture();
    detune->setValue(10);
    QCOMPARE(jack->waitForSysEx(1), QStringList{"F0 42 30 36 41 60 00 0A 00 F7"});
  }
};

QTEST_MAIN(JackDevicesTest)
#include "test_e2e_devices.moc"
