// The device list as the machine changes under it, and the virtual output entries, on the real
// window with a recording backend whose devices come and go.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"

using namespace qm;
using namespace qm::test;

namespace {

// Returns the list's texts in order, the leading "(None)" included, so one comparison checks
// content, order and length together. A device at backend index n therefore stands at entry n + 1.
QStringList items(const QComboBox* list)
{
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) {
    texts << list->itemText(i);
  }
  return texts;
}

// Turns the backend's call log into one line, such as "reset close open 1", so a test can check
// the order of calls with startsWith() or contains(). An empty log gives an empty string.
QString joined(const std::vector<std::string>& calls)
{
  QStringList all;
  for (const std::string& call : calls) {
    all << QString::fromStdString(call);
  }
  return all.join(' ');
}

// A virtual entry's text is this name followed by its mark: the mark "" gives kVirtual, " (JACK)"
// gives kVirtualJack.
constexpr const char* kVirtual = "Quillmere (仮想ポート)";
constexpr const char* kVirtualJack = "Quillmere (仮想ポート) (JACK)";

}  // namespace

class DeviceListTest : public QObject, private EditorSession {
  Q_OBJECT

  void start(std::vector<std::string> devices, const QByteArray& stored,
             std::vector<std::string> virtualMarks = {})
  {
    settings = std::make_unique<ScratchSettings>();
    settings->writeFile(stored);
    midi = std::make_unique<RecordingBackend>(std::move(devices));
    midi->virtualMarks = std::move(virtualMarks);
    form.reset();
    output = std::make_unique<MidiSession>(*midi);
    form = std::make_unique<TForm1>(*output);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    midi->clear();
  }

  // Opens the list (which makes it again) and closes it without a pick.
  void lookAtTheList()
  {
    child<QComboBox>(*form, "Midi_out")->showPopup();
    child<QComboBox>(*form, "Midi_out")->hidePopup();
  }

 private slots:
  // Qt Test runs this after each test and each data row, failed ones too, so every one builds its
  // session from nothing.
  void cleanup() { stopEditor(); }

  void aDevicePluggedInAppearsOnTheNextPopupAndCanBePicked()
  {
    start({"Port A"}, storedDevice(1));
    // Changing the backend's list does nothing by itself; the window learns of it at the next
    // listing.
    midi->devices = {"Port A", "New Synth"};
    lookAtTheList();
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port A", "New Synth"}));
    // Nothing was sent and the open port was not touched.
    QVERIFY(midi->calls().empty());
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), "New Synth"));
    QCOMPARE(receivedHex(*midi), (QStringList{kGmOnText, kModeChangeText}));
    // "open 1" is the backend's index, counted from 0, while the stored choice below is the
    // entry's index 2, which counts "(None)".
    QVERIFY(joined(midi->calls()).startsWith("reset close open 1"));
    QCOMPARE(settings->readBack(), QString("2 0 New Synth"));
  }

  void aFailedFirstListIsReportedAndTheListTriesAgain_data()
  {
    QTest::addColumn<bool>("connecting");
    QTest::addColumn<bool>("byOpeningTheList");
    QTest::newRow("F5") << false << false;
    QTest::newRow("opening the list") << false << true;
    // Here the listing is answered only by connectNow(), after show(), instead of while the window
    // is being built.
    QTest::newRow("F5, the services answering after the window came up") << true << false;
  }

  void aFailedFirstListIsReportedAndTheListTriesAgain()
  {
    QFETCH(bool, connecting);
    QFETCH(bool, byOpeningTheList);
    MessageBoxWatcher boxes;
    settings = std::make_unique<ScratchSettings>();
    settings->writeFile(storedDevice(1));
    midi = std::make_unique<RecordingBackend>(std::vector<std::string>{"Port A"});
    midi->failingLists = 1;
    midi->connecting = connecting;
    output = std::make_unique<MidiSession>(*midi);
    form = std::make_unique<TForm1>(*output);
    form->show();
    if (connecting) {
      midi->connectNow();
    }
    QTRY_COMPARE(boxes.texts, QStringList{"Quillmere: the MIDI services did not answer"});
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")), QStringList{"(None)"});
    QVERIFY(child<QComboBox>(*form, "Midi_out")->isEnabled());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QVERIFY(midi->received().empty());

    if (byOpeningTheList) {
      lookAtTheList();
    } else {
      form->activateWindow();  // back from the error box
      QVERIFY(QTest::qWaitForWindowActive(form.get()));
      QTest::keyClick(form.get(), Qt::Key_F5);
    }
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")), (QStringList{"(None)", "Port A"}));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 1);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    // The start as it would have been: the stored device opened, the start-up message.
    QCOMPARE(joined(midi->calls()), QString("reset close open 0 send"));
    QCOMPARE(receivedHex(*midi), QStringList{kModeChangeText});
    QCOMPARE(boxes.texts.size(), 1);
  }

  // Losing a device that is not the chosen one leaves the open port alone: no call reaches the
  // backend, and the switch stays on.
  void aDeviceUnpluggedDisappears()
  {
    start({"Port A", "Port B"}, storedDevice(1));
    midi->devices = {"Port A"};
    child<QAction>(*form, "RefreshPorts1")->trigger();
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")), (QStringList{"(None)", "Port A"}));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(midi->calls().empty());
  }

  void theChosenDeviceMovedStaysChosenAndIsStoredAtItsPlace()
  {
    start({"Port A", "Port B"}, storedDevice(2, "Port B"));
    midi->devices = {"New Synth", "Port A", "Port B"};
    child<QAction>(*form, "RefreshPorts1")->trigger();
    // The choice is followed by name. Port B was entry 2 and is now entry 3, behind "(None)", "New
    // Synth" and "Port A"; keeping the index would have switched to Port A.
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 3);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    // The port is already open on the right device, so its new place causes no reopening.
    QVERIFY(midi->calls().empty());
    QCOMPARE(settings->readBack(), QString("3 0 Port B"));
    // Written only when it changes: a list that finds it where it was writes nothing.
    QFile::remove(settings->file());
    child<QAction>(*form, "RefreshPorts1")->trigger();
    // The file was removed just before the refresh, so any write would have made it again.
    QVERIFY(!QFileInfo::exists(settings->file()));
  }

  void theChosenDeviceGoneIsMarkedAndShownAsAFailedOpen_data()
  {
    QTest::addColumn<bool>("switchOn");
    QTest::newRow("switch on") << true;
    QTest::newRow("switch off") << false;
  }

  void theChosenDeviceGoneIsMarkedAndShownAsAFailedOpen()
  {
    QFETCH(bool, switchOn);
    start({"Port A", "Port B"}, storedDevice(1));
    if (!switchOn) {
      QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    }
    midi->devices = {"Port B"};
    midi->clear();
    lookAtTheList();
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port B", "Port A (切断)"}));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 2);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    // The port was reset and closed as a user's click on the switch would; nothing reopened.
    QCOMPARE(joined(midi->calls()), QString("reset close"));
    QVERIFY(!midi->isOpen());
    // The stored name stays the port's own, without the mark.
    QCOMPARE(settings->readBack(), QString("2 0 Port A"));

    // Picking the marked entry tries it like any pick: still gone, it fails.
    pickEntry(child<QComboBox>(*form, "Midi_out"), 2);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    // Back again, it is listed as a device, marked while its port is not open; the switch
    // waited for the pick.
    midi->devices = {"Port B", "Port A"};
    lookAtTheList();
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port B", "Port A (切断)"}));
    QVERIFY(!midi->isOpen());
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), "Port A (切断)"));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port B", "Port A"}));
    // As after any failed open: the switch coming on greets the port too.
    QCOMPARE(receivedHex(*midi), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));
  }

  // A JACK port that goes and comes back between two lists starts unconnected: the editor's own
  // port stays open and reaches nothing. Shown as a failed open, and marked, until a pick.
  void aPortThatLostItsConnectionShowsAsAFailedOpen_data()
  {
    QTest::addColumn<bool>("switchOn");
    QTest::newRow("switch on") << true;
    QTest::newRow("switch off") << false;
  }

  void aPortThatLostItsConnectionShowsAsAFailedOpen()
  {
    QFETCH(bool, switchOn);
    start({"Port A", "Port B"}, storedDevice(1));
    if (!switchOn) {
      QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    }
    midi->unlink();
    lookAtTheList();
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port A (切断)", "Port B"}));
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    // The same after another list; only a pick leaves it.
    lookAtTheList();
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentText(), QString("Port A (切断)"));
    midi->clear();
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), "Port A (切断)"));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port A", "Port B"}));
    QCOMPARE(receivedHex(*midi), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));
  }

  // A stored name that is missing at the start falls back on the stored index, here entry 2, Port
  // B, which is opened. This differs from a device lost during the run, which is marked and not
  // replaced.
  void aStoredNameNotPresentKeepsTheIndexRule()
  {
    start({"Port A", "Port B"}, storedDevice(2, "Gone Synth"));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 2);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
  }

  void theVirtualEntriesComeLast()
  {
    start({"Port A"}, storedDevice(1), {"", " (JACK)"});
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port A", kVirtual, kVirtualJack}));
    // With no device left, the marked entry of the lost one still goes before the virtual entries.
    midi->devices = {};
    lookAtTheList();
    QCOMPARE(items(child<QComboBox>(*form, "Midi_out")),
             (QStringList{"(None)", "Port A (切断)", kVirtual, kVirtualJack}));
  }

  void theVirtualPortStaysThroughInitTheSwitchAndARepick()
  {
    start({"Port A"}, storedDevice(1), {" (JACK)"});
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), kVirtualJack));
    // "virtual 0" counts among the virtual marks, not the devices: the entry is number 2 in the
    // list, but its mark is the first.
    QCOMPARE(joined(midi->calls()), QString("reset close virtual 0 send send"));
    QCOMPARE(receivedHex(*midi), (QStringList{kGmOnText, kModeChangeText}));
    QCOMPARE(settings->readBack(), QString("2 0 ") + kVirtualJack);

    struct Step {
      const char* what;
      std::function<void()> run;
    };
    // The order matters: the two switch steps make the same click, so the first turns it off and
    // the second on again, which leaves it on for the pick.
    const Step steps[] = {
        {"Init", [&] { QTest::mouseClick(child<QPushButton>(*form, "PInit"), Qt::LeftButton); }},
        {"the switch off",
         [&] { QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton); }},
        {"the switch on",
         [&] { QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton); }},
        {"a pick of the same entry",
         [&] { QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), kVirtualJack)); }},
    };
    for (const Step& step : steps) {
      // Cleared for each step, so the log checked below holds that step's calls alone.
      midi->clear();
      step.run();
      // The reset goes out; the port is neither closed nor made anew.
      QVERIFY2(!joined(midi->calls()).contains("close"), step.what);
      QVERIFY2(joined(midi->calls()).startsWith("reset"), step.what);
      QVERIFY2(midi->isOpen(), step.what);
    }

    // Leaving the virtual entry for a device does close the port, unlike the steps above.
    midi->clear();
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), "Port A"));
    QVERIFY(joined(midi->calls()).startsWith("reset close open 0"));
  }

  void aStoredVirtualEntryIsFoundByNameOnly_data()
  {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("calls");
    // The stored index 1 is Port A's entry, yet the name wins and entry 2 is chosen.
    QTest::newRow("by name") << storedDevice(1, kVirtualJack) << 2 << "virtual 0";
    // One device: index 2 is past the devices and never lands on a virtual entry.
    QTest::newRow("index past the devices") << storedDevice(2) << -1 << "";
  }

  void aStoredVirtualEntryIsFoundByNameOnly()
  {
    QFETCH(QByteArray, stored);
    QFETCH(int, chosen);
    QFETCH(QString, calls);
    settings = std::make_unique<ScratchSettings>();
    settings->writeFile(stored);
    midi = std::make_unique<RecordingBackend>(std::vector<std::string>{"Port A"});
    midi->virtualMarks = {" (JACK)"};
    form.reset();
    output = std::make_unique<MidiSession>(*midi);
    form = std::make_unique<TForm1>(*output);
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), chosen);
    QCOMPARE(joined(midi->calls()).contains("virtual"), !calls.isEmpty());
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isEnabled(), chosen >= 0);
  }
};

QTEST_MAIN(DeviceListTest)
#include "test_device_list.moc"
