// The MIDI input on a recording backend: its list and picks, what it takes in and counts, and
// what MIDI Thru sends on through the output.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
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

}  // namespace
}  // namespace qm
