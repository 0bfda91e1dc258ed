// A MIDI backend for tests: lists made-up devices, fails the opens it is told to fail, and
// records every call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"

namespace qm::test {

using Message = std::vector<std::uint8_t>;

// Holds the backend's calls of the kinds it is told inside the call until the test lets each go,
// as RtMidi's JACK output holds an open or a close until the server has run its cycles, or a send
// while the server runs none. Safe from any thread.
class CallGate {
 public:
  // The calls held from now on, by name: "open", "close", "send".
  void hold(std::set<std::string> calls);
  // Waits until a held call is inside the backend; returns its name.
  std::string waitHeld();
  // Lets the call inside go; the next call of a held kind is held again.
  void release();
  // Holds nothing any more, and lets the call inside go.
  void stop();

  // Called by the backend as each call begins.
  void pass(const std::string& call);

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::set<std::string> held_;
  std::string inside_;  // the call held now, "" while none is
  std::uint64_t entered_ = 0;
  std::uint64_t released_ = 0;
};

class RecordingBackend final : public MidiBackend {
 public:
  explicit RecordingBackend(std::vector<std::string> devices = {}) : devices(std::move(devices)) {}

  // A backend still connecting, as RtMidi's is while a JACK server takes its time: connected()
  // is false and the callback waits for connectNow(), or for the first list or open, which wait
  // for the connection as the real backend's do.
  bool connecting = false;
  bool connected() const override { return !connecting; }
  void whenConnected(std::function<void()> then) override;
  void connectNow();

  std::vector<std::string> outputs() override;
  bool open(std::size_t index) override;
  std::vector<std::string> virtualApis() override { return virtualMarks; }
  bool openVirtual(std::size_t api) override;
  void reset() override;
  void close() override;
  void send(Bytes message) override;

  // Messages that reached an open port, in order.
  const std::vector<Message>& received() const { return received_; }
  // Every call in order: "open 1", "open 1 failed", "virtual 0", "reset", "close", "send".
  const std::vector<std::string>& calls() const { return calls_; }
  // When each of calls() was made.
  const std::vector<std::chrono::steady_clock::time_point>& callTimes() const { return times_; }
  bool isOpen() const override { return open_; }
  bool isLinked() const override { return open_ && linked_; }
  // Closes the port as a device that disappears would.
  void lose() { open_ = false; }
  // The open port no longer reaches its device, as a JACK port that went and came back: until
  // the next open.
  void unlink() { linked_ = false; }
  // The next send finds the port gone, as a JACK server that stopped meanwhile would.
  bool loseOnSend = false;
  void clear();

  // May change between lists, as devices come and go.
  std::vector<std::string> devices;
  std::set<std::size_t> failing;  // device positions whose open fails
  // The APIs that offer a virtual port, by their marks.
  std::vector<std::string> virtualMarks;

  // The input side: the input ports listed, the APIs with a virtual input, what is open.
  std::vector<std::string> inputPorts;
  std::vector<std::string> virtualInputMarks;
  std::set<std::size_t> failingInputs;  // input positions whose open fails
  std::vector<std::string> inputs() override { return inputPorts; }
  std::vector<std::string> virtualInputApis() override { return virtualInputMarks; }
  bool openInput(std::size_t index) override;
  bool openVirtualInput(std::size_t api) override;
  void closeInput() override
  {
    inputOpen_ = false;
    openInputName.clear();
  }
  bool isInputOpen() const override { return inputOpen_; }
  void setReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }
  // What is open: "input 1", "virtual input 0", "" for none.
  std::string openInputName;
  // A message arriving on the open input, as the driver hands it over; nothing while none is.
  void receive(const Message& message);
  // The open input closes as a port that disappears would.
  void loseInput() { inputOpen_ = false; }

  // How many of the next lists fail, as a driver that throws while connecting would.
  int failingLists = 0;

  // How many times the devices were listed.
  int lists = 0;

  // Holds opens, closes or sends inside the backend while the test says so.
  CallGate gate;

  // What its drivers said: a test reports into it as a real backend's drivers would.
  DriverLog log;
  DriverLog* driverLog() override { return &log; }

 private:
  bool open_ = false;
  bool linked_ = true;
  bool inputOpen_ = false;
  Receiver receiver_;
  std::function<void()> whenConnected_;
  std::vector<Message> received_;
  std::vector<std::string> calls_;
  std::vector<std::chrono::steady_clock::time_point> times_;
  void called(std::string call);
};

// "F0 42 30 36 41 12 00 64 00 F7" -> bytes.
Message hex(const char* text);
std::string toHex(const Message& message);
// The calls as one line: "open 1 reset close".
std::string joinCalls(const std::vector<std::string>& calls);

// The two fixed messages, as the instrument must receive them.
inline constexpr const char* kModeChangeText = "F0 42 30 36 4E 04 00 F7";
inline constexpr const char* kGmOnText = "F0 7E 7F 09 01 F7";
inline const Message kModeChange = hex(kModeChangeText);
inline const Message kGmOn = hex(kGmOnText);

}  // namespace qm::test
