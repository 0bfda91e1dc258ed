// The MIDI input on a recording backend: its list and picks, what it takes in and counts, and
// what MIDI Thru sends on through the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordingBackend.h"
#include "midi/MidiInPort.h"
#include "midi/MidiOutPort.h"

namespace qm {
namespace {

using test::hex;
using test::Message;
using test::RecordingBackend;
using test::toHex;

// An output open on "Synth", an input listing two keyboards and a virtual input.
struct InputFixture : testing::Test {
  RecordingBackend backend{{"Synth"}};
  MidiOutPort output{backend};
  MidiInPort input{backend, output};
  int wakes = 0;

  InputFixture()
  {
    backend.inputPorts = {"Keys", "Pads"};
    backend.virtualInputMarks = {""};
    output.enumerate(1, std::nullopt);
    EXPECT_FALSE(output.Init());
    backend.clear();
    input.setWake([this] { ++wakes; });
  }

  std::vector<std::string> names() const
  {
    std::vector<std::string> listed;
    for (const PortEntry& entry : input.entries()) {
      listed.push_back((entry.kind == PortEntry::Kind::Gone ? "gone " : "") + entry.name);
    }
    return listed;
  }

  std::vector<std::string> taken()
  {
    std::vector<std::string> lines;
    for (const InboundMessage& message : input.take()) {
      lines.push_back(std::string(message.passed ? "passed " : "") +
                      (message.followed ? "followed " : "") + toHex(message.bytes));
    }
    return lines;
  }

  std::vector<std::string> sent() const
  {
    std::vector<std::string> lines;
    for (const Message& message : backend.received()) {
      lines.push_back(toHex(message));
    }
    return lines;
  }
};

TEST_F(InputFixture, TheStoredPortIsOpenedByItsNameOnly)
{
  input.enumerate(std::string("Pads"));
  EXPECT_EQ(names(),
            (std::vector<std::string>{"(None)", "Keys", "Pads", "Quillmere (仮想ポート)"}));
  EXPECT_EQ(input.chosen(), 2);
  EXPECT_EQ(backend.openInputName, "input 1");

  RecordingBackend later;
  later.inputPorts = {"Keys"};
  MidiOutPort laterOutput{later};
  MidiInPort laterInput{later, laterOutput};
  laterInput.enumerate(std::string("Old Keyboard"));
  EXPECT_EQ(laterInput.chosen(), -1);
  EXPECT_EQ(later.openInputName, "");
}

TEST_F(InputFixture, APickOpensItsPortAndNoneClosesIt)
{
  input.enumerate(std::nullopt);
  EXPECT_TRUE(input.choose(3));
  EXPECT_EQ(backend.openInputName, "virtual input 0");
  EXPECT_EQ(input.chosenName(), "Quillmere (仮想ポート)");
  EXPECT_TRUE(input.choose(1));
  EXPECT_EQ(backend.openInputName, "input 0");
  EXPECT_FALSE(input.choose(0));
  EXPECT_FALSE(input.isOpen());
  EXPECT_EQ(input.chosenName(), std::nullopt);
  backend.failingInputs = {1};
  EXPECT_FALSE(input.choose(2));
}

TEST_F(InputFixture, APortThatGoesAwayIsMarkedAndClosedAndNothingElseChanges)
{
  input.enumerate(std::string("Pads"));
  backend.inputPorts = {"Pads", "Keys"};
  EXPECT_FALSE(input.refresh());
  EXPECT_EQ(input.chosen(), 1);
  EXPECT_TRUE(input.isOpen());

  backend.inputPorts = {"Keys"};
  EXPECT_TRUE(input.refresh());
  EXPECT_EQ(names(),
            (std::vector<std::string>{"(None)", "Keys", "gone Pads", "Quillmere (仮想ポート)"}));
  EXPECT_FALSE(input.isOpen());
  EXPECT_FALSE(input.refresh());
  // Back again, it is listed as before, and a pick opens it.
  backend.inputPorts = {"Keys", "Pads"};
  EXPECT_FALSE(input.refresh());
  EXPECT_EQ(names()[2], "Pads");
  EXPECT_TRUE(input.choose(2));

  // Closed on its own and gone from the list, as a stopped JACK server's port.
  backend.loseInput();
  backend.inputPorts = {"Keys"};
  EXPECT_TRUE(input.refresh());
  EXPECT_EQ(names()[2], "gone Pads");
  EXPECT_TRUE(backend.calls().empty());  // the output was not touched
}

TEST_F(InputFixture, TheChosenPortBackUnderItsNameIsOpenedAgainByTheNextList)
{
  std::vector<std::string> heard;
  input.setObserver([&](const Incoming& message) {
    heard.push_back((message.deed == Incoming::Deed::Reconnected ? "reconnected " : "other ") +
                    *message.port + " " + toHex({message.bytes.begin(), message.bytes.end()}));
  });
  input.enumerate(std::string("Pads"));
  input.setThru(true);

  struct Case {
    const char* what;
    std::function<void()> away;  // what happens to the port
    bool listedWhileAway;        // a list is made before it comes back
  };
  const Case cases[] = {
      {"gone from the list, marked, back", [&] { backend.inputPorts = {"Keys"}; }, true},
      // A JACK port back under its name starts unconnected: the input's own port hears nothing.
      {"gone and back between two lists", [&] { backend.loseInput(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    c.away();
    if (c.listedWhileAway) {
      EXPECT_TRUE(input.refresh());
      EXPECT_FALSE(input.isOpen());
      EXPECT_TRUE(heard.empty());
    }
    backend.inputPorts = {"Keys", "Pads"};
    EXPECT_FALSE(input.refresh());
    EXPECT_TRUE(input.isOpen());
    EXPECT_EQ(backend.openInputName, "input 1");
    EXPECT_EQ(names()[2], "Pads");
    EXPECT_EQ(heard, std::vector<std::string>{"reconnected Pads "});
    // Heard, and passed on, without a pick.
    backend.receive(hex("90 3C 64"));
    EXPECT_EQ(sent().back(), "90 3C 64");
    // A list that finds it open says nothing.
    EXPECT_FALSE(input.refresh());
    EXPECT_EQ(heard.size(), 2u);
  }

  // Listed but not to be opened: it stays chosen and closed, is tried again at each list, and
  // is reported gone only once.
  backend.loseInput();
  backend.failingInputs = {1};
  EXPECT_TRUE(input.refresh());
  EXPECT_FALSE(input.refresh());
  EXPECT_EQ(input.chosen(), 2);
  EXPECT_FALSE(input.isOpen());
  backend.failingInputs.clear();
  heard.clear();
  EXPECT_FALSE(input.refresh());
  EXPECT_TRUE(input.isOpen());
  EXPECT_EQ(heard, std::vector<std::string>{"reconnected Pads "});
}

TEST_F(InputFixture, WholeMessagesWaitForTheWindowTheRestIsCounted)
{
  input.enumerate(std::string("Keys"));
  Message big(kMaxInboundSysEx, 0x11);
  big.front() = 0xF0;
  big.back() = 0xF7;
  Message tooBig = big;
  tooBig.insert(tooBig.begin() + 1, 0x11);
  backend.receive(hex("F0 42 30 36 41"));  // without its F7
  backend.receive(hex("90 3C 64"));
  backend.receive(hex("3C 00"));  // running status
  backend.receive(hex("F0 42 F8 30 F7"));
  backend.receive(big);
  backend.receive(tooBig);
  backend.receive(hex("F8"));
  const auto lines = taken();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "90 3C 64");
  EXPECT_EQ(lines[1], toHex(big));
  EXPECT_EQ(lines[2], "F8");
  const MidiInPort::Dropped dropped = input.takeDropped();
  EXPECT_EQ(dropped.malformed, 4u);
  EXPECT_EQ(dropped.overflow, 0u);
  // The window was woken once for the batch.
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(backend.received().empty());  // nothing passed on with Thru off
}

TEST_F(InputFixture, ThruSendsChannelMessagesOnInOrderOnTheShownPartsChannel)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  input.setThruChannel(2);
  for (const char* message :
       {"90 3C 64", "F0 42 30 36 41 12 00 64 00 F7", "B0 07 64", "F8", "C1 05", "E0 00 40"}) {
    backend.receive(hex(message));
  }
  input.setThruChannel(5);
  backend.receive(hex("80 3C 40"));  // ends the note on the part it went to
  backend.receive(hex("90 3E 64"));
  EXPECT_EQ(sent(), (std::vector<std::string>{"92 3C 64", "B2 07 64", "C2 05", "E2 00 40",
                                              "82 3C 40", "95 3E 64"}));
  const auto lines = taken();
  EXPECT_EQ(lines[0], "passed 90 3C 64");
  EXPECT_EQ(lines[1], "F0 42 30 36 41 12 00 64 00 F7");
  EXPECT_EQ(lines[3], "F8");

  // Their own channel; then muted by the switch, heard of as muted by the output's observers.
  std::vector<Outgoing::Fate> fates;
  output.addObserver([&](const Outgoing& message) { fates.push_back(message.fate); });
  input.setThruChannel(std::nullopt);
  backend.receive(hex("97 40 64"));
  input.setOutputOn(false);
  backend.receive(hex("87 40 40"));
  EXPECT_EQ(sent().back(), "97 40 64");
  EXPECT_EQ(fates, (std::vector<Outgoing::Fate>{Outgoing::Fate::Sent, Outgoing::Fate::Muted}));
}

TEST_F(InputFixture, ThruHoldsBackTheControllersMidiLearnHasBound)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  input.held().setBound({{0, 7}, {3, 74}});
  for (const char* message :
       {"B0 07 10", "B1 07 11", "B3 4A 12", "B0 4A 13", "B0 79 00", "90 3C 64"}) {
    backend.receive(hex(message));
  }
  // Controller 7 on channel 1 and 74 on channel 4 stay in the editor; the rest goes on.
  EXPECT_EQ(sent(), (std::vector<std::string>{"B1 07 11", "B0 4A 13", "B0 79 00", "90 3C 64"}));
  const auto lines = taken();
  EXPECT_EQ(lines[0], "B0 07 10");
  EXPECT_EQ(lines[2], "B3 4A 12");

  // While a control waits to learn, no learnable controller goes on: the one learned never
  // reaches the instrument. Channel mode messages (120..127) always do.
  backend.clear();
  input.held().setLearning(true);
  for (const char* message : {"B5 01 40", "B0 77 01", "B0 78 00", "C0 01"}) {
    backend.receive(hex(message));
  }
  input.held().setLearning(false);
  backend.receive(hex("B5 01 41"));
  EXPECT_EQ(sent(), (std::vector<std::string>{"B0 78 00", "C0 01", "B5 01 41"}));
}

// What Thru left away from rest on the instrument (a note, the three pedals, the bend, the
// wheel), ended once on the channel it went to, whichever way Thru stops sending there; the
// keyboard's own ends after that send nothing again, or only what Thru passes anyway.
TEST_F(InputFixture, WhatThruLeftAwayFromRestIsEndedOnceWhereItWent)
{
  const std::vector<std::string> away{"90 3C 64", "B0 40 7F", "B0 42 40",
                                      "B0 43 7F", "E0 00 7F", "B0 01 20"};
  const std::vector<std::string> keyUp{"80 3C 40", "B0 40 00", "B0 42 00",
                                       "B0 43 00", "E0 00 40", "B0 01 00"};
  const std::vector<std::string> allEnds{"82 3C 40", "B2 40 00", "B2 42 00",
                                         "B2 43 00", "E2 00 40", "B2 01 00"};
  struct Row {
    const char* what;
    std::function<void(MidiInPort&)> stop;
    std::vector<std::string> ends;   // sent by the stop
    std::vector<std::string> after;  // sent for the keyboard's ends after it
  };
  const std::vector<Row> rows{
      {"Thru turned off", [](MidiInPort& in) { in.setThru(false); }, allEnds, {}},
      {"the input set to (None)", [](MidiInPort& in) { in.choose(0); }, allEnds, {}},
      // What the input open now sends, Thru passes as ever.
      {"another input chosen", [](MidiInPort& in) { in.choose(2); }, allEnds, allEnds},
      {"the same input chosen again", [](MidiInPort& in) { in.choose(1); }, allEnds, allEnds},
      {"the input closed", [](MidiInPort& in) { in.close(); }, allEnds, {}},
      // The note is not cut: it ends on its channel when its key comes up. The rest goes on to
      // the part now shown as Thru passes it.
      {"another part shown",
       [](MidiInPort& in) { in.setThruChannel(5); },
       {"B2 40 00", "B2 42 00", "B2 43 00", "E2 00 40", "B2 01 00"},
       {"82 3C 40", "B5 40 00", "B5 42 00", "B5 43 00", "E5 00 40", "B5 01 00"}},
      {"their own channels",
       [](MidiInPort& in) { in.setThruChannel(std::nullopt); },
       {"B2 40 00", "B2 42 00", "B2 43 00", "E2 00 40", "B2 01 00"},
       {"82 3C 40", "B0 40 00", "B0 42 00", "B0 43 00", "E0 00 40", "B0 01 00"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    input.enumerate(std::string("Keys"));
    input.setThru(true);
    input.setThruChannel(2);
    for (const std::string& message : away) {
      backend.receive(hex(message.c_str()));
    }
    backend.clear();
    row.stop(input);
    EXPECT_EQ(sent(), row.ends);
    backend.clear();
    for (const std::string& message : keyUp) {
      backend.receive(hex(message.c_str()));
    }
    EXPECT_EQ(sent(), row.after);
    // Everything has ended: nothing more to end.
    input.setThruChannel(7);
    input.setThru(false);
    EXPECT_EQ(sent(), row.after);
    backend.clear();
  }
}

// Only what is away from rest is ended: a pedal below 64, the bend centred, the wheel at 0, what
// came back to rest, other controllers and what Thru did not pass are not; nor a note that the
// output's reset silenced.
TEST_F(InputFixture, OnlyWhatIsAwayFromRestIsEnded)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  for (const char* message : {"B0 40 3F", "B1 42 00", "B2 43 3F", "E3 00 40", "B4 01 00",
                              "B5 07 64", "B6 40 7F", "B6 40 00", "E7 10 40", "E7 00 40",
                              "97 3C 64", "87 3C 40", "98 3C 64", "98 3C 00", "C8 05", "D9 40"}) {
    backend.receive(hex(message));
  }
  backend.clear();
  input.setThru(false);
  EXPECT_EQ(sent(), std::vector<std::string>{});
  backend.receive(hex("9A 3C 64"));
  backend.receive(hex("BA 40 7F"));
  input.setThru(true);
  input.setThru(false);
  EXPECT_EQ(sent(), std::vector<std::string>{});

  input.setThru(true);
  backend.receive(hex("9B 3C 64"));
  output.reset();
  backend.clear();
  input.setThru(false);
  backend.receive(hex("8B 3C 40"));
  EXPECT_EQ(sent(), std::vector<std::string>{});
}

// A pedal pressed before a control waits to learn, or before its controller is bound: its
// release reaches the instrument, once, marked passed, so that the window does not learn it.
TEST_F(InputFixture, APedalReleasedWhileMidiLearnHoldsControllersBackReachesTheInstrument)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  input.setThruChannel(2);
  backend.receive(hex("B0 40 7F"));
  backend.receive(hex("E0 00 7F"));
  input.held().setLearning(true);
  backend.receive(hex("B0 40 00"));
  backend.receive(hex("B0 40 00"));  // up already: held back
  backend.receive(hex("B0 40 7F"));  // held back: nothing to end later
  backend.receive(hex("E0 00 40"));  // the bend is no controller to learn: passed anyway
  input.held().setLearning(false);
  backend.receive(hex("B0 01 40"));
  input.held().setBound({{0, 1}});
  backend.receive(hex("B0 01 00"));
  backend.receive(hex("B0 01 00"));
  EXPECT_EQ(sent(), (std::vector<std::string>{"B2 40 7F", "E2 00 7F", "B2 40 00", "E2 00 40",
                                              "B2 01 40", "B2 01 00"}));
  EXPECT_EQ(taken(),
            (std::vector<std::string>{"passed B0 40 7F", "passed E0 00 7F", "passed B0 40 00",
                                      "B0 40 00", "B0 40 7F", "passed E0 00 40", "passed B0 01 40",
                                      "passed B0 01 00", "B0 01 00"}));
  backend.clear();
  input.setThru(false);
  EXPECT_EQ(sent(), std::vector<std::string>{});
}

// The ends that the window's thread sends follow the "MIDI" switch as Thru's copies do.
TEST_F(InputFixture, EndsAreMutedWhileTheSwitchIsOff)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  backend.receive(hex("90 3C 64"));
  backend.clear();
  std::vector<std::string> heard;
  output.addObserver([&](const Outgoing& message) {
    heard.push_back((message.fate == Outgoing::Fate::Muted ? "muted " : "sent ") +
                    toHex(Message(message.bytes.begin(), message.bytes.end())));
  });
  input.setOutputOn(false);
  input.setThru(false);
  EXPECT_EQ(sent(), std::vector<std::string>{});
  EXPECT_EQ(heard, std::vector<std::string>{"muted 80 3C 40"});
}

// The window's thread turns Thru on and off and changes the part while the driver's thread
// plays: whatever the order, once Thru is off nothing is left away from rest on any channel.
TEST_F(InputFixture, NothingIsLeftAwayFromRestWhateverTheDriverThreadDoesMeanwhile)
{
  input.enumerate(std::string("Keys"));
  std::atomic<bool> playing{true};
  std::thread keyboard([&] {
    for (int i = 0; i < 2000; ++i) {
      for (const char* message : {"90 3C 64", "B0 40 7F", "E0 10 50", "B0 01 30", "80 3C 40",
                                  "B0 40 00", "E0 00 40", "B0 01 00", "90 3E 64"}) {
        backend.receive(hex(message));
      }
      backend.receive(hex("80 3E 40"));
    }
    playing.store(false);
  });
  for (int turn = 0; playing.load(); ++turn) {
    input.setThru(turn % 3 != 0);
    input.setThruChannel(turn % 5 == 4 ? std::nullopt : std::optional(turn % 4));
  }
  keyboard.join();
  input.setThru(false);
  // The instrument's state, channel by channel, as what it received leaves it.
  std::array<std::set<int>, 16> sounding;
  std::array<std::set<int>, 16> away;  // controllers, and 128 for the bend
  for (const Message& message : backend.received()) {
    const int channel = message[0] & 0x0F;
    const int kind = message[0] & 0xF0;
    const bool rest = message[2] == (kind == 0xE0 ? 0x40 : 0) && (kind != 0xE0 || message[1] == 0);
    auto& set = kind == 0x80 || kind == 0x90 ? sounding[channel] : away[channel];
    const int what = kind == 0xE0 ? 128 : message[1];
    if (kind == 0x80 || rest) {
      set.erase(what);
    } else {
      set.insert(what);
    }
  }
  for (int channel = 0; channel < 16; ++channel) {
    EXPECT_EQ(sounding[channel], std::set<int>{}) << "notes of channel " << channel + 1;
    EXPECT_EQ(away[channel], std::set<int>{}) << "controllers of channel " << channel + 1;
  }
}

// The monitor hears of each message with what it did, on the port it came in on, before Thru's
// copy goes out; the window's queue holds the same verdict.
TEST_F(InputFixture, TheObserverHearsWhatEachMessageDidBeforeThrusCopy)
{
  input.enumerate(std::string("Pads"));
  // The window's rule, on the global channel in use: here, the ten-byte changes on it.
  input.setFollowRule([](Bytes message, int channel) {
    return message.size() == 10 && message[2] == 0x30 + channel - 1;
  });
  input.setFollow(true);
  input.setGlobalChannel(5);
  input.setThru(true);
  std::vector<std::string> heard;
  output.addObserver([&](const Outgoing& message) {
    heard.push_back("out " + toHex(Message(message.bytes.begin(), message.bytes.end())));
  });
  input.setObserver([&](const Incoming& message) {
    static constexpr const char* kDeeds[] = {"followed",  "passed",   "ignored",
                                             "malformed", "overflow", "reconnected"};
    heard.push_back(std::string(kDeeds[static_cast<int>(message.deed)]) + " " + *message.port +
                    " " + toHex({message.bytes.begin(), message.bytes.end()}));
  });
  for (const char* message : {"90 3C 64", "F0 42 34 36 41 12 00 64 00 F7",
                              "F0 42 30 36 41 12 00 64 00 F7", "F0 42", "F8"}) {
    backend.receive(hex(message));
  }
  input.setFollow(false);
  backend.receive(hex("F0 42 34 36 41 12 00 64 00 F7"));
  EXPECT_EQ(heard, (std::vector<std::string>{"passed Pads 90 3C 64", "out 90 3C 64",
                                             "followed Pads F0 42 34 36 41 12 00 64 00 F7",
                                             "ignored Pads F0 42 30 36 41 12 00 64 00 F7",
                                             "malformed Pads ", "ignored Pads F8",
                                             "ignored Pads F0 42 34 36 41 12 00 64 00 F7"}));
  EXPECT_EQ(taken(), (std::vector<std::string>{
                         "passed 90 3C 64", "followed F0 42 34 36 41 12 00 64 00 F7",
                         "F0 42 30 36 41 12 00 64 00 F7", "F8", "F0 42 34 36 41 12 00 64 00 F7"}));
  EXPECT_EQ(wakes, 1);

  // Past the queue's bound: heard of as dropped, Thru's copy still going out. After a take, the
  // next message wakes the window again.
  for (std::size_t i = 0; i < InboundQueue::kMaxWaiting; ++i) {
    backend.receive(hex("F8"));
  }
  heard.clear();
  backend.receive(hex("B0 07 64"));
  EXPECT_EQ(heard, (std::vector<std::string>{"overflow Pads ", "out B0 07 64"}));
  EXPECT_EQ(wakes, 2);
  input.setObserver(nullptr);
  input.take();
  backend.receive(hex("F8"));
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(wakes, 3);
}

TEST(MidiInPort, NothingArrivesOnceTheInputHasGone)
{
  RecordingBackend backend{{"Synth"}};
  backend.inputPorts = {"Keys"};
  MidiOutPort output{backend};
  output.enumerate(1, std::nullopt);
  ASSERT_FALSE(output.Init());
  {
    MidiInPort input{backend, output};
    input.enumerate(std::string("Keys"));
    input.setThru(true);
    backend.receive(hex("90 3C 64"));
  }
  EXPECT_FALSE(backend.isInputOpen());
  backend.receive(hex("80 3C 40"));
  EXPECT_EQ(backend.received().size(), 1u);
}

// Calls `call` on a thread of its own, as a driver's thread calls the input, while the gate holds
// a call of the output's; whether it returned meanwhile. The wait is a guard against a hang, not
// a measure: the gate goes on holding until then. Then lets the held call go; when `call` did not
// return, the gate holds nothing more, so that everything can end.
bool returnsWhileHeld(RecordingBackend& backend, const std::function<void()>& call)
{
  std::future<void> done = std::async(std::launch::async, call);
  const bool returned = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (returned) {
    backend.gate.release();
  } else {
    backend.gate.stop();
  }
  done.wait();
  return returned;
}

// The output's own waits (an open or a close waiting for the server's cycles, a send waiting for
// one) never hold up MIDI Thru on the driver's thread; what it passes meanwhile goes out after
// them, in order.
TEST_F(InputFixture, ThruNeverWaitsForTheOutputsOwnWaits)
{
  struct Case {
    const char* what;
    bool pacing;
    std::set<std::string> held;
    std::function<void(MidiOutPort&)> run;  // on the window's thread
    int heldCalls;
    const char* calls;
    std::vector<std::string> sent;
  };
  const Message change = hex("F0 42 30 36 41 12 00 64 00 F7");
  const Case cases[] = {
      {"the switch's reopen",
       false,
       {"close", "open"},
       [](MidiOutPort& port) { port.reopen(); },
       2,
       "reset close open 0 send send",
       {"90 3C 64", "80 3C 40"}},
      {"the switch's reopen, paced",
       true,
       {"close", "open"},
       [](MidiOutPort& port) { port.reopen(); },
       2,
       "reset close open 0 send send",
       {"90 3C 64", "80 3C 40"}},
      {"Init",
       false,
       {"close", "open"},
       [](MidiOutPort& port) { port.Init(); },
       2,
       "reset close open 0 send send",
       {"90 3C 64", "80 3C 40"}},
      {"an edit's send",
       false,
       {"send"},
       [&change](MidiOutPort& port) { port.send(change); },
       1,
       "send send",
       {toHex(change), "90 3C 64"}},
  };
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    output.setPacing(c.pacing);
    backend.clear();
    backend.gate.hold(c.held);
    std::thread window([&] { c.run(output); });
    const char* const notes[] = {"90 3C 64", "80 3C 40"};
    for (int i = 0; i < c.heldCalls; ++i) {
      const std::string call = backend.gate.waitHeld();
      if (!returnsWhileHeld(backend, [&] { backend.receive(hex(notes[i])); })) {
        ADD_FAILURE() << "Thru waited for the output's " << call;
        break;
      }
    }
    backend.gate.stop();
    window.join();
    output.flush();
    EXPECT_EQ(test::joinCalls(backend.calls()), c.calls);
    EXPECT_EQ(sent(), c.sent);
    output.setPacing(false);
  }
}

// One second of the cable's time, in three-byte messages: what MIDI Thru may keep waiting.
const std::size_t kSecondOfThru = std::chrono::seconds(1) / cableTime(3);

// Paced, a source faster than the cable: MIDI Thru's copies wait for at most a second of the
// cable's time; past it they are dropped and counted as the input's own drops are, except the
// ends of what sounds or is held (Note Offs, pedals released, the bend centred, the wheel at 0),
// unless one repeats an end that waits already. An edit's change is never dropped.
TEST_F(InputFixture, PacedThruWaitsForASecondOfTheCableAtMostAndKeepsTheEnds)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  input.setThruChannel(std::nullopt);
  std::vector<std::string> dropRows;
  input.setObserver([&](const Incoming& message) {
    if (message.deed == Incoming::Deed::Overflow) {
      dropRows.push_back(*message.port);
    }
  });
  output.setPacing(true);
  // The first copy leaves at once and is held in its send: nothing else leaves meanwhile.
  backend.gate.hold({"send"});
  backend.receive(hex("B0 07 00"));
  ASSERT_EQ(backend.gate.waitHeld(), "send");

  const std::size_t flood = kSecondOfThru + 500;
  for (std::size_t i = 0; i < flood; ++i) {
    backend.receive({0xB1, 0x07, static_cast<std::uint8_t>(i & 0x7F)});
  }
  const std::vector<std::string> ends = {"81 3C 40", "91 3D 00", "B1 40 00", "B1 42 3F",
                                         "B1 43 00", "E1 00 40", "B1 01 00"};
  for (const std::string& end : ends) {
    backend.receive(hex(end.c_str()));
  }
  backend.receive(hex("B1 40 7F"));  // not an end: the share is full
  backend.receive(hex("81 3C 40"));  // the key's end waits already
  const Message change = hex("F0 42 30 36 41 12 00 64 00 F7");
  output.send(change);
  const MidiInPort::Dropped dropped = input.takeDropped();
  backend.gate.stop();
  output.flush();

  const std::size_t kept = kSecondOfThru;
  EXPECT_EQ(dropped.overflow, flood - kept + 2);
  EXPECT_EQ(dropRows, std::vector<std::string>(dropped.overflow, "Keys"));
  const std::vector<std::string> got = sent();
  ASSERT_EQ(got.size(), 1 + kept + ends.size() + 1);
  for (std::size_t i = 0; i < kept; ++i) {
    ASSERT_EQ(got[1 + i], toHex({0xB1, 0x07, static_cast<std::uint8_t>(i & 0x7F)})) << i;
  }
  EXPECT_EQ(
      std::vector<std::string>(got.begin() + 1 + static_cast<std::ptrdiff_t>(kept), got.end() - 1),
      ends);
  EXPECT_EQ(got.back(), toHex(change));
  output.setPacing(false);
}

// Paced, a reset while MIDI Thru floods the output faster than the cable carries: the reset
// waits for what waited when it began, never for what Thru passes meanwhile. The source here
// passes three messages for each that leaves, until far more have left than the reset waits for.
TEST_F(InputFixture, APacedResetDoesNotWaitForWhatThruPassesMeanwhile)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  std::mutex lock;
  std::condition_variable left;
  std::size_t sentCount = 0;
  output.addObserver([&](const Outgoing& message) {
    if (message.fate == Outgoing::Fate::Sent) {
      const std::lock_guard hold(lock);
      ++sentCount;
      left.notify_all();
    }
  });
  output.setPacing(true);
  const std::size_t enough = 3 * kSecondOfThru;
  std::atomic<bool> flooding{true};
  std::atomic<bool> filled{false};
  std::thread source([&] {
    std::uint8_t v = 0;
    auto pass = [&] { backend.receive({0xB2, 0x07, static_cast<std::uint8_t>(v++ & 0x7F)}); };
    for (std::size_t i = 0; i < kSecondOfThru + 100; ++i) {
      pass();
    }
    filled.store(true);
    filled.notify_all();
    std::unique_lock hold(lock);
    for (std::size_t seen = sentCount; seen < enough;) {
      left.wait(hold, [&] { return sentCount > seen; });
      const std::size_t more = 3 * (sentCount - seen);
      seen = sentCount;
      hold.unlock();
      for (std::size_t k = 0; k < more; ++k) {
        pass();
      }
      hold.lock();
    }
    flooding.store(false);
  });
  filled.wait(false);
  output.reset();
  const bool stillFlooding = flooding.load();
  source.join();
  output.flush();
  EXPECT_TRUE(stillFlooding) << "the reset waited until the source stopped";
  output.setPacing(false);
}

// Pacing turned on and off while MIDI Thru passes a message every 50 us on the driver's thread:
// every copy goes out in order or is counted as dropped, the ends all go out, and nothing
// hangs.
TEST_F(InputFixture, PacingTurnedOnAndOffWhileThruPassesLosesNothingUncounted)
{
  input.enumerate(std::string("Keys"));
  input.setThru(true);
  input.setThruChannel(std::nullopt);
  std::vector<std::string> passed;
  std::atomic<bool> passing{true};
  std::thread source([&] {
    for (int i = 0; i < 4'000; ++i) {
      // A Note On and its Note Off by turns, each key of its own on one of the channels.
      const auto channel = static_cast<std::uint8_t>((i / 256) % 16);
      const auto key = static_cast<std::uint8_t>((i / 2) % 128);
      const Message message = i % 2 == 0
                                  ? Message{static_cast<std::uint8_t>(0x90 | channel), key, 0x64}
                                  : Message{static_cast<std::uint8_t>(0x80 | channel), key, 0x40};
      passed.push_back(toHex(message));
      backend.receive(message);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    passing.store(false);
  });
  for (int i = 0; passing.load(); ++i) {
    output.setPacing(i % 2 == 0);
  }
  source.join();
  output.setPacing(false);
  const std::vector<std::string> got = sent();
  EXPECT_EQ(got.size() + input.takeDropped().overflow, passed.size());
  // In order: what went out is what was passed, less what was dropped.
  auto next = passed.begin();
  for (const std::string& message : got) {
    next = std::find(next, passed.end(), message);
    ASSERT_NE(next, passed.end()) << message << " out of order";
    ++next;
  }
  const auto ends = [](const std::vector<std::string>& messages) {
    return std::count_if(messages.begin(), messages.end(),
                         [](const std::string& m) { return m.front() == '8'; });
  };
  EXPECT_EQ(ends(got), ends(passed));
}

}  // namespace
}  // namespace qm
