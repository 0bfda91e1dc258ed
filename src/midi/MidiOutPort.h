// The editor's single MIDI output port: the device list, the open/reopen rules, and what became
// of every message handed to it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"
#include "midi/PacedSender.h"

namespace qm {

// One message handed to the output and what became of it, as the MIDI monitor lists it.
struct Outgoing {
  enum class Fate {
    Sent,      // handed to the open port, named by `port`
    Muted,     // held back by the "MIDI" switch
    NoPort,    // no port was open, or it closed under the send
    Replaced,  // paced: a newer change of the same parameter took its place before it left
  };
  Bytes bytes;
  Fate fate;
  // The listed name of the port it went to (Sent only).
  std::shared_ptr<const std::string> port;
};

// Hears of every message handed to the output, one call at a time; with pacing on, a message
// that leaves is heard of on the sender's thread when it leaves.
using OutputObserver = std::function<void(const Outgoing&)>;

// The backend is used from the caller's thread and, with pacing on, from the sender's thread:
// every use of it is locked here.
class MidiOutPort {
 public:
  explicit MidiOutPort(MidiBackend& backend) : backend_(backend) {}
  // What still waits with pacing on is not sent: flush first.
  ~MidiOutPort();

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

  // Silences the open port; the observer sees the messages that does it. Both first send what
  // waits with pacing on, so that nothing arrives after the reset.
  void reset();
  void close();
  // Sends one complete message to the open port, or queues it with pacing on.
  void send(Bytes message);
  // A message the "MIDI" switch held back: only the observer hears of it.
  void mute(Bytes message);
  bool isOpen() const;

  // Pacing: messages leave no faster than a 31,250-baud cable carries them, from a thread of
  // its own, waiting parameter changes merged (PacedSender). Off at first; turning it off sends
  // what waits first.
  void setPacing(bool on);
  bool pacing() const { return sender_ != nullptr; }
  // Waits until everything paced has left, still at the cable's pace.
  void flush();
  // The same, giving up after limit: what has not left by then is dropped.
  void flushWithin(std::chrono::milliseconds limit);

  // Counts the resets and closes: a note that went out in one session is silenced when the
  // session ends, so its Note Off belongs to that session only.
  std::uint64_t session() const { return session_; }

  // Replaces the observer (an empty one hears nothing).
  void setObserver(OutputObserver observer);

 private:
  bool openChosen();
  // With backendLock_ held.
  void sendNow(Bytes message);
  void tell(Bytes message, Outgoing::Fate fate);

  MidiBackend& backend_;
  mutable std::mutex backendLock_;
  std::vector<std::string> entries_{"(None)"};
  std::shared_ptr<const std::string> openName_;  // written with backendLock_ held
  std::uint64_t session_ = 0;
  std::mutex observerLock_;
  OutputObserver observer_;
  // Last: stopped before everything it uses.
  std::unique_ptr<PacedSender> sender_;
};

}  // namespace qm
