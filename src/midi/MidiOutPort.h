// The editor's single MIDI output port: the device list, the open/reopen rules, and what became
// of every message handed to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"

namespace qm {

// One message handed to the output and what became of it, as the MIDI monitor lists it.
struct Outgoing {
  enum class Fate {
    Sent,    // handed to the open port, named by `port`
    Muted,   // held back by the "MIDI" switch
    NoPort,  // no port was open, or it closed under the send
  };
  Bytes bytes;
  Fate fate;
  // The listed name of the port it went to (Sent only).
  std::shared_ptr<const std::string> port;
};

// Hears of every message handed to the output, one call at a time.
using OutputObserver = std::function<void(const Outgoing&)>;

class MidiOutPort {
 public:
  explicit MidiOutPort(MidiBackend& backend) : backend_(backend) {}

  // Lists the devices: entry 0 is "(None)", entry k is device k-1.
  const std::vector<std::string>& enumerate();
  const std::vector<std::string>& entries() const { return entries_; }

  // Number of devices (the list without "(None)"), kept in 8 bits as the stored settings do.
  std::uint8_t OutDevCount() const { return static_cast<std::uint8_t>(entries_.size() - 1); }

  // The chosen entry: 0 = "(None)", k = device k-1. May point past the end of the list.
  int OutDevIndex = 0;

  // Resets and closes the port, then opens the chosen device. Returns true on failure, which
  // includes "(None)" being chosen.
  bool Init();

  // Resets, closes and reopens the chosen device; returns whether it is open. Used by the
  // "MIDI" switch, which reopens in both directions.
  bool reopen();

  // Silences the open port; the observer sees the messages that does it.
  void reset();
  void close();
  // Sends one complete message to the open port.
  void send(Bytes message);
  // A message the "MIDI" switch held back: only the observer hears of it.
  void mute(Bytes message);
  bool isOpen() const { return backend_.isOpen(); }

  // Counts the resets and closes: a note that went out in one session is silenced when the
  // session ends, so its Note Off belongs to that session only.
  std::uint64_t session() const { return session_; }

  // Replaces the observer (an empty one hears nothing).
  void setObserver(OutputObserver observer) { observer_ = std::move(observer); }

 private:
  bool openChosen();
  void tell(Bytes message, Outgoing::Fate fate) const;

  MidiBackend& backend_;
  std::vector<std::string> entries_{"(None)"};
  std::shared_ptr<const std::string> openName_;
  std::uint64_t session_ = 0;
  OutputObserver observer_;
};

}  // namespace qm
