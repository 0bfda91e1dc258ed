// The device list following a real JACK server: ports and servers that come and go after the
// start, the virtual output port other programs connect to, and the program's own ports, which
// it never offers.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "JackSession.h"
#include "SenderClient.h"
#include "WidgetTestKit.h"
#include "midi/MidiSession.h"
#include "monitor/MidiMonitor.h"

using namespace qm;
using namespace qm::test;

namespace {

const QString kVirtualEntry = "Quillmere (仮想ポート) (JACK)";
// The input's port of the program's own, as JACK lists it among the ports an output can reach.
const QString kOwnInputEntry = "Quillmere In:Quillmere In (JACK)";

QStringList items(const QComboBox* list)
{
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) {
    texts << list->itemText(i);
  }
  return texts;
}

}  // namespace

class JackDevicesTest : public QObject, private JackSession {
  Q_OBJECT

  // The window shown on settings that name `stored` (first run without); true once its device
  // list is made.
  bool showEditor(const QString& stored = {})
  {
    startEditor(stored.isEmpty() ? QByteArray() : storedDevice(1, stored.toUtf8()));
    form->show();
    return waitForDeviceList(deviceList());
  }

  QComboBox* deviceList() const { return child<QComboBox>(*form, "Midi_out"); }

  // Opens the list, which makes it again, and closes it.
  void lookAtTheList() const
  {
    deviceList()->showPopup();
    deviceList()->hidePopup();
  }

  // The notes the monitor lists as received.
  int notesHeard() const
  {
    const MonitorModel& rows = child<MidiMonitor>(*form)->rows();
    int notes = 0;
    for (int i = 0; i < rows.rowCount(); ++i) {
      const MonitorRow& row = rows.row(i);
      notes += row.received && !row.bytes.empty() && (row.bytes[0] & 0xF0) == 0x90 ? 1 : 0;
    }
    return notes;
  }

 private slots:
  // Each on a server of its own, without the capture client at first.
  void init() { QVERIFY(startServer(false)); }

  void cleanup() { stopServer(); }

  void aPortCreatedAfterTheStartAppearsAndOneRemovedDisappears()
  {
    QVERIFY(showEditor());
    QVERIFY(!items(deviceList()).contains(JackFixture::captureEntry()));
    QVERIFY(jack->startCapture());
    QVERIFY(jack->startReceiver("other"));
    lookAtTheList();
    QVERIFY(items(deviceList()).contains("other:in (JACK)"));
    QVERIFY(pickEntry(deviceList(), JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(3), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));

    jack->stopReceiver("other");
    child<QAction>(*form, "RefreshPorts1")->trigger();
    QVERIFY(!items(deviceList()).contains("other:in (JACK)"));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
  }

  void theChosenPortRemovedIsMarkedAndItsPlaceFollowsWhenOthersMove()
  {
    QVERIFY(jack->startReceiver("first"));
    QVERIFY(jack->startCapture());
    QVERIFY(showEditor(JackFixture::captureEntry()));
    const int before = deviceList()->currentIndex();
    QCOMPARE(deviceList()->currentText(), JackFixture::captureEntry());
    QVERIFY(jack->waitForSysEx(1).size() == 1);

    // A port listed before it goes: the chosen one moves up, stays chosen and open.
    jack->stopReceiver("first");
    jack->clearCapture();
    child<QAction>(*form, "RefreshPorts1")->trigger();
    QCOMPARE(deviceList()->currentIndex(), before - 1);
    QCOMPARE(deviceList()->currentText(), JackFixture::captureEntry());
    QCOMPARE(settings->readBack(),
             QString("%1 0 %2").arg(before - 1).arg(JackFixture::captureEntry()));
    hostOf(*form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(1), QStringList{"F0 42 30 36 41 12 00 64 00 F7"});

    jack->stopCapture();
    lookAtTheList();
    QCOMPARE(deviceList()->currentText(), JackFixture::captureEntry() + " (切断)");
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
  }

  void aServerStartedAfterTheProgramAppearsAndARestartedOneToo()
  {
    if (JackFixture::onPipeWire()) {
      QSKIP("stops the server: run on jackd only");
    }
    // A server with the capture port comes: the list shows it once made again (marked while it
    // is the chosen port and not open), and the port is picked.
    const auto serverComes = [this](const QString& entry) {
      if (!jack->startServer() || !jack->startCapture()) {
        return false;
      }
      lookAtTheList();
      return items(deviceList()) == QStringList{"(None)", entry, kVirtualEntry} &&
             pickEntry(deviceList(), entry) &&
             deviceList()->currentText() == JackFixture::captureEntry();
    };
    jack->stopServer();
    QVERIFY(showEditor());
    QCOMPARE(items(deviceList()), QStringList{"(None)"});
    QVERIFY(serverComes(JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(3).size(), 3);

    // The server stops: its ports drop out, the chosen one stays marked.
    jack->stopCapture();
    jack->stopServer();
    lookAtTheList();
    QCOMPARE(items(deviceList()), (QStringList{"(None)", JackFixture::captureEntry() + " (切断)"}));
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());

    // A new server under the same name: listed again, and its port works when picked.
    QVERIFY(serverComes(JackFixture::captureEntry() + " (切断)"));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(jack->waitForSysEx(3), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));
  }

  void theChosenPortBackAfterItWentStaysMarkedUntilPicked_data()
  {
    QTest::addColumn<bool>("listedWhileAway");  // a list made while it was away marked it
    QTest::newRow("marked while away") << true;
    QTest::newRow("back before a list") << false;
  }

  // A JACK port that comes back under its name starts unconnected. The switch keeps its rule:
  // only a pick leaves the failed open; meanwhile the list says the port is not connected.
  void theChosenPortBackAfterItWentStaysMarkedUntilPicked()
  {
    QFETCH(bool, listedWhileAway);
    QVERIFY(jack->startCapture());
    QVERIFY(showEditor(JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(1), QStringList{kModeChangeText});
    auto* midi = child<QCheckBox>(*form, "EXC_SW");
    const QString marked = JackFixture::captureEntry() + " (切断)";

    jack->stopCapture();
    if (listedWhileAway) {
      lookAtTheList();
      QCOMPARE(deviceList()->currentText(), marked);
    }
    QVERIFY(jack->startCapture());
    lookAtTheList();
    QCOMPARE(items(deviceList()), (QStringList{"(None)", marked, kVirtualEntry}));
    QVERIFY(!midi->isChecked());
    QVERIFY(!midi->isEnabled());
    hostOf(*form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(1, 300), QStringList{});

    QVERIFY(pickEntry(deviceList(), marked));
    QCOMPARE(deviceList()->currentText(), JackFixture::captureEntry());
    QVERIFY(midi->isChecked() && midi->isEnabled());
    QCOMPARE(jack->waitForSysEx(3), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));
    hostOf(*form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(4).mid(3), QStringList{"F0 42 30 36 41 12 00 64 00 F7"});
  }

  void theListOffersNoPortOfTheProgramsOwn_data()
  {
    QTest::addColumn<bool>("virtualInput");
    QTest::newRow("the virtual input made") << true;
    QTest::newRow("a keyboard's port as the input") << false;
  }

  // The input's own port is an input JACK offers to every output: picked with Thru on, a note
  // would come round for ever.
  void theListOffersNoPortOfTheProgramsOwn()
  {
    QFETCH(bool, virtualInput);
    QVERIFY(jack->startCapture());
    SenderClient keyboard;
    QVERIFY(keyboard.start());
    QVERIFY(showEditor(JackFixture::captureEntry()));
    child<QAction>(*form, "MidiThru1")->trigger();
    QVERIFY(child<QAction>(*form, "MidiThru1")->isChecked());
    const QString input = virtualInput ? kVirtualEntry : keyboard.entry();
    bool picked = false;
    for (QAction* item : child<QMenu>(*form, "MidiIn1")->actions()) {
      if (item->text() == input) {
        item->trigger();  // which makes the list again
        picked = true;
        break;
      }
    }
    QVERIFY2(picked, qPrintable(input));
    if (virtualInput) {
      QVERIFY(keyboard.connectTo("^Quillmere In:Quillmere In$"));
    }
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(child<MidiMonitor>(*form)));

    lookAtTheList();
    QCOMPARE(items(deviceList()),
             (QStringList{"(None)", JackFixture::captureEntry(), kVirtualEntry}));
    // Whatever is picked, a note played comes in once.
    for (int entry = 1; entry < deviceList()->count(); ++entry) {
      pickEntry(deviceList(), entry);
      const int before = notesHeard();
      QVERIFY(keyboard.send({"90 3C 64"}));
      QTRY_COMPARE(notesHeard(), before + 1);
      QTest::qWait(200);
      QVERIFY2(notesHeard() == before + 1, qPrintable(deviceList()->currentText()));
    }
  }

  // A name stored by a version that listed them: taken as a name not present.
  void aStoredNameOfTheProgramsOwnPortKeepsTheIndexRule()
  {
    QVERIFY(jack->startCapture());
    // Another run of the program, its virtual input made: its port is there as this one starts.
    RtMidiBackend otherBackend;
    MidiSession other(otherBackend);
    other.input.enumerate(kVirtualEntry.toStdString());
    QVERIFY(other.input.isOpen());
    QVERIFY(showEditor(kOwnInputEntry));
    QCOMPARE(items(deviceList()),
             (QStringList{"(None)", JackFixture::captureEntry(), kVirtualEntry}));
    QCOMPARE(deviceList()->currentText(), JackFixture::captureEntry());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(jack->waitForSysEx(1), QStringList{kModeChangeText});
  }

  void theVirtualPortKeepsTheConnectionsOthersMadeToIt()
  {
    QVERIFY(jack->startCapture());
    QVERIFY(showEditor());
    QVERIFY(pickEntry(deviceList(), kVirtualEntry));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(settings->readBack(),
             QString("%1 0 %2").arg(deviceList()->currentIndex()).arg(kVirtualEntry));
    // Another program connects to it, once.
    QVERIFY(jack->connect("Quillmere:Quillmere", "qmcapture:in"));
    QTest::qWait(100);
    jack->clearCapture();

    QScrollBar* detune = child<QScrollBar>(*form, "SC7");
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
         [&] { QTest::mouseClick(child<QPushButton>(*form, "PInit"), Qt::LeftButton); },
         {"F0 42 30 36 41 60 00 00 00 F7"}},
        {"the switch off",
         [&] { QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton); },
         {}},
        {"the switch on",
         [&] { QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton); },
         {kModeChangeText}},
        {"a pick of the same entry",
         [&] { QVERIFY(pickEntry(deviceList(), kVirtualEntry)); },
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
