// The MIDI input against a real JACK server: a sender client of the test's own plays into the
// editor's input, and what MIDI Thru passes on reaches the capture.
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "JackFixture.h"
#include "RecordingBackend.h"
#include "SenderClient.h"
#include "midi/MidiInPort.h"
#include "midi/MidiOutPort.h"
#include "midi/RtMidiBackend.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr const char* kSenderEntry = "qmsender:out (JACK)";

int entryNamed(const MidiInPort& input, const std::string& name)
{
  const auto& entries = input.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// What the input took, as hex lines, waiting up to five seconds for n of them.
QStringList takenWithin(MidiInPort& input, int n)
{
  QStringList lines;
  QElapsedTimer timer;
  timer.start();
  while (lines.size() < n && timer.elapsed() < 5000) {
    for (const InboundMessage& message : input.take()) {
      lines << QString::fromStdString(toHex(message.bytes));
    }
    QTest::qWait(5);
  }
  return lines;
}

}  // namespace

class JackInputTest : public QObject {
  Q_OBJECT

  std::unique_ptr<JackFixture> jack;
  std::unique_ptr<SenderClient> sender;
  std::unique_ptr<RtMidiBackend> backend;
  std::unique_ptr<MidiOutPort> output;
  std::unique_ptr<MidiInPort> input;

  // The editor's output open on the capture, its input listed.
  void startEditor()
  {
    backend = std::make_unique<RtMidiBackend>();
    output = std::make_unique<MidiOutPort>(*backend);
    output->enumerate(0, JackFixture::captureEntry().toStdString());
    QVERIFY(!output->Init());
    input = std::make_unique<MidiInPort>(*backend, *output);
    input->enumerate(std::nullopt);
    jack->clearCapture();
  }

 private slots:
  void initTestCase()
  {
    jack = std::make_unique<JackFixture>();
    QVERIFY2(jack->serverRunning(), "the private JACK server did not start");
    QVERIFY(jack->startCapture());
  }

  void cleanupTestCase() { jack.reset(); }

  void init()
  {
    sender = std::make_unique<SenderClient>();
    QVERIFY(sender->start());
    startEditor();
  }

  void cleanup()
  {
    input.reset();
    output.reset();
    backend.reset();
    sender.reset();
  }

  void theSendersPortIsListedAndTheProgramsOwnAreNot()
  {
    std::vector<std::string> names;
    for (const PortEntry& entry : input->entries()) {
      names.push_back(entry.name);
    }
    QVERIFY(std::ranges::count(names, kSenderEntry) == 1);
    QVERIFY(std::ranges::none_of(names, [](const std::string& name) {
      return name.starts_with("Quillmere") && !name.starts_with("Quillmere (");
    }));
    QCOMPARE(QString::fromStdString(names.back()), QString("Quillmere (仮想ポート) (JACK)"));
  }

  void everyMessageArrivesWholeAndInOrder()
  {
    QVERIFY(input->choose(entryNamed(*input, kSenderEntry)));
    QStringList events;
    for (int i = 0; i < 300; ++i) {
      events << QString("F0 42 30 36 41 12 00 %1 00 F7").arg(i % 128, 2, 16, QChar('0')).toUpper();
      events << QString("9%1 3C 64").arg(i % 16, 1, 16).toUpper();
    }
    QVERIFY(sender->send(events));
    QCOMPARE(takenWithin(*input, 600), events);
    QCOMPARE(jack->captured(), QStringList{});  // Thru off: nothing passed on
  }

  void thruPassesChannelMessagesOnInOrderOnThePartsChannel()
  {
    QVERIFY(input->choose(entryNamed(*input, kSenderEntry)));
    input->setThru(true);
    input->setThruChannel(2);
    QVERIFY(sender->send(
        {"90 3C 64", "F0 42 30 36 41 12 00 64 00 F7", "B5 07 64", "F8", "C0 05", "E1 00 40"}));
    // Passed on before the part changes.
    QCOMPARE(jack->waitForMessages(4).size(), 4);
    input->setThruChannel(5);
    QVERIFY(sender->send({"80 3C 40", "90 3E 64"}));
    QCOMPARE(jack->waitForMessages(6),
             (QStringList{"92 3C 64", "B2 07 64", "C2 05", "E2 00 40", "82 3C 40", "95 3E 64"}));
  }

  void badInputIsCountedAndNothingHangs()
  {
    QVERIFY(input->choose(entryNamed(*input, kSenderEntry)));
    input->setThru(true);
    // RtMidi joins the events after a SysEx without its F7 until the next F7; the Note On in
    // between ends the SysEx, as on a cable, and is heard once RtMidi lets them go.
    QVERIFY(sender->send({"F0 42 30 36 41 12", "90 3C 64", "F7", "3C 00", "F0 42 F8 30 36 F7",
                          "90 40", "90 3E 64"}));
    QCOMPARE(takenWithin(*input, 2), (QStringList{"90 3C 64", "90 3E 64"}));
    QCOMPARE(input->takeDropped().malformed, std::size_t{5});
    QCOMPARE(jack->waitForMessages(2), (QStringList{"90 3C 64", "90 3E 64"}));
  }

  // An empty event after a whole SysEx: RtMidi's JACK input reads the empty event's stale first
  // byte as the start of a SysEx and joins every later event to it until one ends with F7. The
  // joined notes are read again, taken and passed.
  void anEmptyEventAfterAShortSysExLosesNothing()
  {
    QVERIFY(input->choose(entryNamed(*input, kSenderEntry)));
    input->setThru(true);
    QVERIFY(sender->send({"F0 7E F7", "cycle", "empty", "cycle", "90 3C 64", "80 3C 40"}));
    QVERIFY(sender->send({"F0 01 F7"}));
    QCOMPARE(takenWithin(*input, 4), (QStringList{"F0 7E F7", "90 3C 64", "80 3C 40", "F0 01 F7"}));
    QCOMPARE(input->takeDropped().malformed, std::size_t{0});
    QCOMPARE(jack->waitForMessages(2), (QStringList{"90 3C 64", "80 3C 40"}));
  }

  void theVirtualInputTakesWhatIsConnectedToIt()
  {
    const int virtualEntry = static_cast<int>(input->entries().size()) - 1;
    QVERIFY(input->choose(virtualEntry));
    QVERIFY(sender->connectTo("^Quillmere In:Quillmere In$"));
    QVERIFY(sender->send({"B0 07 64"}));
    QCOMPARE(takenWithin(*input, 1), QStringList{"B0 07 64"});
  }

  void aSenderThatGoesAwayIsMarkedAndTheInputClosed()
  {
    QVERIFY(input->choose(entryNamed(*input, kSenderEntry)));
    QVERIFY(input->isOpen());
    sender->stop();
    QVERIFY(input->refresh());
    QCOMPARE(input->entries()[static_cast<std::size_t>(input->chosen())].kind,
             PortEntry::Kind::Gone);
    QVERIFY(!input->isOpen());
    QVERIFY(output->isOpen());
  }
};

QTEST_MAIN(JackInputTest)
#include "test_e2e_input.moc"
