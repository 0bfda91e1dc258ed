// MIDI output through RtMidi, over every API that works on this machine.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "midi/DriverLog.h"
#include "midi/ListedPorts.h"
#include "midi/MidiBackend.h"
#include "midi/RtMidiInputs.h"

class RtMidiOut;

namespace qm {

class RtMidiBackend final : public MidiBackend {
 public:
  // What RtMidi, alsa-lib and libjack say goes to its log, not to the terminal; with `verbose`
  // (the --verbose option) the log writes each line on standard error too.
  explicit RtMidiBackend(bool verbose = false);
  ~RtMidiBackend() override;
  RtMidiBackend(const RtMidiBackend&) = delete;
  RtMidiBackend& operator=(const RtMidiBackend&) = delete;

  bool connected() const override;
  void whenConnected(std::function<void()> then) override;
  std::vector<std::string> outputs() override;
  bool open(std::size_t index) override;
  std::vector<std::string> virtualApis() override;
  bool openVirtual(std::size_t index) override;
  void reset() override;
  void close() override;
  void send(Bytes message) override;
  bool isOpen() const override { return open_ != nullptr; }
  bool stalled() const override;
  bool isLinked() const override;
  std::vector<std::string> inputs() override;
  std::vector<std::string> virtualInputApis() override { return inputs_.virtualApis(); }
  bool openInput(std::size_t index) override { return inputs_.open(index); }
  bool openVirtualInput(std::size_t api) override { return inputs_.openVirtual(api); }
  void closeInput() override { inputs_.close(); }
  bool isInputOpen() const override { return inputs_.isOpen(); }
  void setReceiver(Receiver receiver) override { inputs_.setReceiver(std::move(receiver)); }
  DriverLog* driverLog() override { return log_.get(); }

  // A port's name without the numbers ALSA appends ("Midi Through Port-0 14:0"): clients get
  // those numbers by start order, so they differ from run to run.
  static std::string stableName(const std::string& portName);

  // Whether the port (as stableName gives it) is one of the program's own, of this run or
  // another: its outputs, its input and its virtual ports ("Quillmere:...", "Quillmere In:..."
  // or, renamed by JACK, "Quillmere-01:..."). Neither list offers them: a message sent to the
  // program's own input with MIDI Thru on would come round for ever.
  static bool isOwnPort(const std::string& portName);

 private:
  struct Api;
  using Listed = ListedPort<Api>;

  void connectApis();
  void ready();
  std::vector<std::string> list(bool again);
  void nowConnected();

  std::shared_ptr<DriverLog> log_;  // first: the APIs report to it until their end
  std::vector<std::unique_ptr<Api>> apis_;
  // After the outputs, so that it ends first: a JACK server closes one client at a time, a
  // cycle or two each, and meanwhile the cycles pass that the outputs wait for after a close.
  RtMidiInputs inputs_{*log_};
  std::vector<Listed> listed_;
  std::vector<Api*> virtual_;  // the APIs of the virtual entries, as last listed
  bool listedBefore_ = false;
  // The first list, made while connecting; taken by the first outputs().
  std::optional<std::vector<std::string>> firstList_;
  std::mutex connectedLock_;
  bool connectedNow_ = false;            // with connectedLock_
  std::function<void()> whenConnected_;  // with connectedLock_
  Api* open_ = nullptr;
  bool openIsVirtual_ = false;
  std::string openTarget_;        // the port open_ was opened on, as its API names it
  std::future<void> connecting_;  // last: starts once the members above exist
};

}  // namespace qm
