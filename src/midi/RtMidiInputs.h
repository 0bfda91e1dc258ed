// The input half of the RtMidi backend: one RtMidiIn per API that works, on JACK only while a
// server runs, each JACK input with a watch of its own, so that the input of a server that has
// stopped is left alone (closing it can crash inside libjack) and a new one serves the next.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/DriverLog.h"
#include "midi/ListedPorts.h"
#include "midi/MidiBackend.h"

namespace qm {

class RtMidiInputs {
 public:
  explicit RtMidiInputs(DriverLog& log);
  ~RtMidiInputs();
  RtMidiInputs(const RtMidiInputs&) = delete;
  RtMidiInputs& operator=(const RtMidiInputs&) = delete;

  // Makes the JACK input now, while a server runs; the outputs' clients must come after it (see
  // RtMidiBackend::connectApis).
  void connectJack();

  // As MidiBackend's inputs(), virtualInputApis(), openInput(), ...
  std::vector<std::string> list();
  std::vector<std::string> virtualApis();
  bool open(std::size_t index);
  bool openVirtual(std::size_t api);
  void close();
  bool isOpen() const;
  void setReceiver(MidiBackend::Receiver receiver);

 private:
  struct Api;
  using Listed = ListedPort<Api>;
  static void onMessage(double, std::vector<unsigned char>* message, void* self);
  void deliver(const std::vector<unsigned char>& message);
  Api* opened(Api* api);

  DriverLog& log_;
  std::vector<std::unique_ptr<Api>> apis_;
  std::vector<Listed> listed_;
  std::vector<Api*> virtual_;  // the APIs of the virtual entries, as last listed
  Api* open_ = nullptr;
  bool openIsVirtual_ = false;
  std::string openTarget_;  // the port open_ was opened on, as its API names it
  // Held while a message is handed to the receiver, so that a close waits for it.
  mutable std::mutex deliverLock_;
  MidiBackend::Receiver receiver_;  // with deliverLock_
  bool delivering_ = false;         // with deliverLock_: an input is open
};

}  // namespace qm
