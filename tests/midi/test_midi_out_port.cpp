// What the output port tells its observer about each message, and when a port session ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "RecordingBackend.h"
#include "midi/Messages.h"
#include "midi/MidiOutPort.h"

namespace qm {
namespace {

using test::hex;
using test::RecordingBackend;
using test::toHex;

// "Sent Port B: F0 ...", "Muted: ...", "NoPort: ..." for each message the observer heard of.
struct Heard {
  // One line per message, in the order of the calls; tests empty the list to start counting from a
  // known point.
  std::vector<std::string> lines;

  // The returned closure holds this object's address, so a Heard must stay alive and in place for
  // as long as a port may still call it.
  OutputObserver observer()
  {
    return [this](const Outgoing& message) {
      // The numeric value of the fate indexes this array, so the strings must stand in the order
      // of the enumerators.
      static const char* const kFates[] = {"Sent", "Muted", "NoPort", "Replaced"};
      std::string line = kFates[static_cast<int>(message.fate)];
      // Without a port the line goes straight from the fate to the colon, as in "Muted: F0 42
      // ...".
      if (message.port) {
        line += " " + *message.port;
      }
      lines.push_back(line + ": " + toHex({message.bytes.begin(), message.bytes.end()}));
    };
  }
};

// Two devices listed, an observer listening, nothing open yet.
struct Rig {
  // Declared before the port, which works on this very object: members are built in this order and
  // destroyed in reverse, so the backend outlives the port.
  RecordingBackend backend{{"Port A", "Port B"}};
  MidiOutPort port{backend};
  Heard heard;
  MidiOutPort::ObserverId observer = 0;

  Rig()
  {
    // Index 0 with no stored name picks the leading entry that stands for no device. The devices
    // come after it, so Port A is entry 1 and Port B entry 2.
    port.enumerate(0, std::nullopt);
    observer = port.addObserver(heard.observer());
  }

  // Picks an entry and opens it with Init(), whose result is false on success. Both records are
  // emptied afterwards, so a test sees only what follows the opening.
  void openEntry(int entry)
  {
    port.choose(entry);
    ASSERT_FALSE(port.Init());
    heard.lines.clear();
    backend.clear();
  }
};

// Gives each TEST_F a new Rig whose members it can name directly. A test that needs a new port for
// each row builds its own Rig instead.
struct PortFixture : testing::Test, Rig {};

const test::Message kChange = hex("F0 42 30 36 41 12 00 64 00 F7");

TEST(MidiOutPort, EachMessageIsHeardWithWhatBecameOfIt)
{
  struct Case {
    const char* what;
    int entry;  // -1: nothing opened
    bool mute;
    bool loseOnSend;
    const char* heard;
  };
  const Case cases[] = {
      {"sent to the open port, by its listed name", 2, false, false,
       "Sent Port B: F0 42 30 36 41 12 00 64 00 F7"},
      {"held back by the switch", 2, true, false, "Muted: F0 42 30 36 41 12 00 64 00 F7"},
      {"no port open", -1, false, false, "NoPort: F0 42 30 36 41 12 00 64 00 F7"},
      {"the port closed under the send", 1, false, true, "NoPort: F0 42 30 36 41 12 00 64 00 F7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Rig per row keeps the open port, the lost port and the heard lines of one row out of
    // the next.
    Rig rig;
    if (c.entry >= 0) {
      rig.openEntry(c.entry);
    }
    // Set after the opening, so that the loss falls on the send under test.
    rig.backend.loseOnSend = c.loseOnSend;
    if (c.mute) {
      rig.port.mute(kChange);
    } else {
      rig.port.send(kChange);
    }
    // Comparing the whole list also proves that the message was told of once. The call count below
    // is 1 even with no port open: the send still goes to the backend, and only the mute stops
    // short of it.
    EXPECT_EQ(rig.heard.lines, std::vector<std::string>{c.heard});
    // A muted message never reaches the backend.
    EXPECT_EQ(rig.backend.calls().size(), c.mute ? 0u : 1u);
  }
}

TEST_F(PortFixture, AResetIsHeardAsItsThirtyTwoMessagesOnlyWhenAPortIsOpen)
{
  // With nothing open, a reset has no port to send to and the observer hears nothing.
  port.reset();
  EXPECT_TRUE(heard.lines.empty());

  openEntry(1);
  port.reset();
  // Two messages for each of 16 channels make 32. Channel n has its pair at 2(n - 1) and 2(n - 1)
  // + 1, so channel 16 is at 30 and 31. The backend sees the whole reset as one call.
  ASSERT_EQ(heard.lines.size(), 32u);
  EXPECT_EQ(heard.lines[0], "Sent Port A: B0 7B 00");
  EXPECT_EQ(heard.lines[1], "Sent Port A: B0 40 00");
  EXPECT_EQ(heard.lines[30], "Sent Port A: BF 7B 00");
  EXPECT_EQ(heard.lines[31], "Sent Port A: BF 40 00");
  EXPECT_EQ(backend.calls().back(), "reset");
}

TEST_F(PortFixture, APickNamesThePortItOpened)
{
  openEntry(1);
  // Entry 1 is still open here. Init() resets and closes it before it opens entry 2, and the lines
  // are not emptied in between, so the list begins with Port A and ends with Port B.
  port.choose(2);
  ASSERT_FALSE(port.Init());
  port.send(kChange);
  // The reset before the new open went to the old port.
  EXPECT_EQ(heard.lines.front(), "Sent Port A: B0 7B 00");
  EXPECT_EQ(heard.lines.back(), "Sent Port B: F0 42 30 36 41 12 00 64 00 F7");
}

TEST_F(PortFixture, ASessionEndsWithEachResetOrClose)
{
  openEntry(1);
  struct Step {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; each gets the
    // port as its argument.
    void (*run)(MidiOutPort&);
    bool ends;
  };
  const Step steps[] = {
      {"send", [](MidiOutPort& p) { p.send(kChange); }, false},
      {"mute", [](MidiOutPort& p) { p.mute(kChange); }, false},
      {"list again", [](MidiOutPort& p) { p.refresh(); }, false},
      {"reset", [](MidiOutPort& p) { p.reset(); }, true},
      {"close", [](MidiOutPort& p) { p.close(); }, true},
      {"Init", [](MidiOutPort& p) { p.Init(); }, true},
      {"reopen", [](MidiOutPort& p) { p.reopen(); }, true},
  };
  for (const Step& step : steps) {
    // Taken anew for each step, since the steps share one port and each starts from the state the
    // last one left. Init, for example, runs on a port that "close" has just closed and must still
    // change the session.
    const auto before = port.session();
    step.run(port);
    EXPECT_EQ(port.session() != before, step.ends) << step.what;
  }
}

TEST_F(PortFixture, ARemovedObserverHearsNothing)
{
  openEntry(1);
  port.removeObserver(observer);
  port.send(kChange);
  port.reset();
  EXPECT_TRUE(heard.lines.empty());
  // The send still reached the backend, so the silence comes from the removal. The reset adds
  // nothing here, because received() does not hold a reset's messages.
  EXPECT_EQ(backend.received().size(), 1u);
}

TEST(MidiOutPort, TheStoredEntryIsChosenAtStartByNameThenByIndexNeverOnAVirtualOne)
{
  // The backend below is given " (JACK)" as its one mark, which yields one virtual entry of this
  // name after the devices.
  const std::string virtualJack = std::string(MidiOutPort::kVirtualName) + " (JACK)";
  struct Case {
    const char* what;
    std::vector<std::string> devices;
    int storedIndex;
    std::optional<std::string> storedName;
    int chosen;
    int storedAfter;
  };
  // With N, A and B listed, the entries are none, N, A, B, so the name B is found at 3 and the
  // stored index 2 becomes 3. With only A listed, index 2 would land on the virtual entry: nothing
  // is chosen and the 2 is kept. The virtual entry can be chosen by its name.
  const Case cases[] = {
      {"first run", {"A", "B"}, 0, std::nullopt, 0, 0},
      {"the name finds a device that moved", {"N", "A", "B"}, 2, "B", 3, 3},
      {"a name not present keeps the index rule", {"A", "B"}, 2, "Gone", 2, 2},
      {"an index past the devices chooses nothing", {"A"}, 2, std::nullopt, -1, 2},
      {"the virtual entry by its name", {"A"}, 1, virtualJack, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingBackend backend(c.devices);
    backend.virtualMarks = {" (JACK)"};
    MidiOutPort port(backend);
    port.enumerate(c.storedIndex, c.storedName);
    EXPECT_EQ(port.chosen(), c.chosen);
    EXPECT_EQ(port.OutDevIndex(), c.storedAfter);
    // The count covers the devices alone, without the leading empty entry or the virtual one at
    // the end.
    EXPECT_EQ(port.OutDevCount(), c.devices.size());
    EXPECT_EQ(port.entries().back().name, virtualJack);
  }
}

TEST(MidiOutPort, ARefreshKeepsTheChosenEntryByName)
{
  using Kind = PortEntry::Kind;
  struct Case {
    const char* what;
    std::vector<std::string> before;
    int storedIndex;  // chosen at start
    std::vector<std::string> after;
    int chosen;
    bool moved;
    bool gone;
    std::vector<Kind> kinds;
  };
  // When A at entry 1 disappears and B remains, B moves up to 1 and A is kept at 2, so the choice
  // is both moved and gone. In the last row index 5 is past the only device; five devices after
  // the refresh would make it fit, yet the choice stays at -1.
  const Case cases[] = {
      {"unchanged",
       {"A", "B"},
       2,
       {"A", "B"},
       2,
       false,
       false,
       {Kind::None, Kind::Device, Kind::Device}},
      {"moved",
       {"A", "B"},
       2,
       {"N", "A", "B"},
       3,
       true,
       false,
       {Kind::None, Kind::Device, Kind::Device, Kind::Device}},
      {"gone: kept after the devices",
       {"A", "B"},
       1,
       {"B"},
       2,
       true,
       true,
       {Kind::None, Kind::Device, Kind::Gone}},
      {"nothing chosen stays so",
       {"A"},
       5,
       {"A", "B", "C", "D", "E"},
       -1,
       false,
       false,
       {Kind::None, Kind::Device, Kind::Device, Kind::Device, Kind::Device, Kind::Device}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingBackend backend(c.before);
    MidiOutPort port(backend);
    port.enumerate(c.storedIndex, std::nullopt);
    // Changes the list behind the port's back, as plugging or unplugging a device would; the port
    // learns of it only through refresh().
    backend.devices = c.after;
    const MidiOutPort::Refreshed refreshed = port.refresh();
    EXPECT_EQ(port.chosen(), c.chosen);
    EXPECT_EQ(refreshed.moved, c.moved);
    EXPECT_EQ(refreshed.gone, c.gone);
    std::vector<Kind> kinds;
    for (const PortEntry& entry : port.entries()) {
      kinds.push_back(entry.kind);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_TRUE(backend.calls().empty()) << "a refresh touches no port";
  }
}

// A System Exclusive message that holds the cable for n x 320 us and is never merged.
test::Message longSysEx(std::size_t n)
{
  // Needs n of at least 2, so that the start and end bytes fall on different places.
  test::Message message(n, 0x00);
  message.front() = 0xF0;
  message.back() = 0xF7;
  return message;
}

TEST_F(PortFixture, PacedAReplacedChangeIsHeardAsReplacedAndTheRestWhenTheyLeave)
{
  openEntry(1);
  port.setPacing(true);
  // 300 bytes at 320 us are 96 ms, long enough for the next two sends to find the cable busy. Both
  // set parameter 18, so the value 3 takes the place of the waiting 2.
  const test::Message busy = longSysEx(300);  // about 0.1 s on the cable
  port.send(busy);
  port.send(hex("F0 42 30 36 41 12 00 02 00 F7"));
  port.send(hex("F0 42 30 36 41 12 00 03 00 F7"));
  port.flush();
  std::vector<std::string> heard = this->heard.lines;
  // The sender's thread and this one both add lines, so their order is not fixed and only the
  // sorted lists can be compared.
  std::ranges::sort(heard);
  EXPECT_EQ(heard, (std::vector<std::string>{"Replaced: F0 42 30 36 41 12 00 02 00 F7",
                                             "Sent Port A: " + toHex(busy),
                                             "Sent Port A: F0 42 30 36 41 12 00 03 00 F7"}));
  EXPECT_EQ(backend.received(), (std::vector<test::Message>{busy, hex("F0 42 30 36 41 12 00 03 "
                                                                      "00 F7")}));
}

TEST_F(PortFixture, PacedWhatWaitsLeavesBeforeAResetOrAClose)
{
  struct Case {
    const char* what;
    void (*run)(MidiOutPort&);
    const char* calls;
  };
  const Case cases[] = {
      {"reset", [](MidiOutPort& p) { p.reset(); }, "send send reset"},
      {"close", [](MidiOutPort& p) { p.close(); }, "send send close"},
      {"Init", [](MidiOutPort& p) { p.Init(); }, "send send reset close open 0"},
      {"pacing off", [](MidiOutPort& p) { p.setPacing(false); }, "send send"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openEntry(1);
    port.setPacing(true);
    // Holds the cable for 32 ms, so kChange is still waiting when the row's action runs and must
    // be sent ahead of it.
    port.send(longSysEx(100));
    port.send(kChange);
    c.run(port);
    std::string calls;
    for (const std::string& call : backend.calls()) {
      calls += (calls.empty() ? "" : " ") + call;
    }
    EXPECT_EQ(calls, c.calls);
    // Turned off so that the next row's openEntry() runs unpaced.
    port.setPacing(false);
  }
}

TEST_F(PortFixture, EveryObserverHearsEveryMessageInTheSameOrder)
{
  Heard second;
  port.addObserver(second.observer());
  openEntry(1);
  // openEntry() empties only the fixture's own list; this one is emptied by hand so that both
  // start at the same point.
  second.lines.clear();
  port.send(kChange);
  port.mute(kChange);
  // Paced, the sender's thread tells of what leaves while this one tells of what was replaced.
  port.setPacing(true);
  port.send(longSysEx(300));
  for (int v = 0; v < 40; ++v) {
    // The decimal digits are read as hex, so the values run from 0x10 to 0x49: forty different
    // ones, all valid data bytes.
    port.send(hex(("F0 42 30 36 41 12 00 " + std::to_string(10 + v) + " 00 F7").c_str()));
  }
  port.reset();
  EXPECT_EQ(second.lines, heard.lines);
  // Two unpaced messages, forty changes either sent or replaced, and the reset's 32 make 74; the
  // long SysEx comes on top.
  ASSERT_GE(heard.lines.size(), 2u + 40u + 32u);
  EXPECT_EQ(heard.lines[0], "Sent Port A: F0 42 30 36 41 12 00 64 00 F7");
  EXPECT_EQ(heard.lines[1], "Muted: F0 42 30 36 41 12 00 64 00 F7");
  EXPECT_EQ(heard.lines.back(), "Sent Port A: BF 40 00");
  // What left is heard of in the order it reached the port.
  std::vector<std::string> sent;
  for (const std::string& line : heard.lines) {
    if (line.starts_with("Sent")) {
      sent.push_back(line.substr(std::string("Sent Port A: ").size()));
    }
  }
  std::vector<std::string> received;
  for (const test::Message& message : backend.received()) {
    received.push_back(toHex(message));
  }
  // The reset's lines are copied from the sent list itself, so the comparison bears on the order
  // of what went before them.
  received.insert(received.end(), sent.end() - 32, sent.end());  // the reset's, not recorded
  EXPECT_EQ(sent, received);
}

TEST_F(PortFixture, AnObserverMayAskThePortFromItsCall)
{
  int open = 0;
  // Asks the port from inside its own notification, also from the sender's thread once pacing is
  // on. The call must return there rather than wait for the send that caused it.
  port.addObserver([&](const Outgoing&) { open += port.isOpen() ? 1 : 0; });
  openEntry(1);
  port.send(kChange);
  port.setPacing(true);
  port.send(kChange);
  port.flush();
  port.reset();
  // Two sends and the reset's 32 messages. Opening adds none, as no port was open before.
  EXPECT_EQ(open, 2 + 32);
}

TEST_F(PortFixture, PacedNothingLeavesBeforeTheCableHasCarriedTheReset)
{
  openEntry(1);
  port.setPacing(true);
  // As the "MIDI" switch does, off and on: a reset, a close, the open, the mode change.
  ASSERT_TRUE(port.reopen());
  port.send(test::kModeChange);
  port.flush();
  const auto& calls = backend.calls();
  // The position in calls() is also the index into callTimes(). openEntry() emptied the record, so
  // the first "reset" is the one from reopen().
  const auto reset = std::ranges::find(calls, "reset") - calls.begin();
  const auto mode = std::ranges::find(calls, "send") - calls.begin();
  ASSERT_LT(reset, mode);
  // The reset's 96 bytes need 96 x 320 us = 30.72 ms. Only a lower bound is checked, because a
  // real clock may always add delay.
  const auto times = backend.callTimes();
  EXPECT_GE(times[static_cast<std::size_t>(mode)] - times[static_cast<std::size_t>(reset)],
            cableTime(32 * 3));
}

TEST_F(PortFixture, FlushWithinDropsWhatHasNotLeftByThen)
{
  openEntry(1);
  port.setPacing(true);
  for (int i = 0; i < 20; ++i) {
    port.send(longSysEx(1000));  // 0.32 s each
  }
  // The twenty messages need 6.4 s in all, so 100 ms leaves most of them waiting, to be dropped.
  // The exact number sent depends on timing and is not checked.
  port.flushWithin(std::chrono::milliseconds(100));
  port.reset();
  EXPECT_LT(backend.received().size(), 20u);
  EXPECT_EQ(backend.calls().back(), "reset");
}

}  // namespace
}  // namespace qm
