// The editor's MIDI input: the list of input ports, the chosen one, and what arrives on it,
// checked and counted on the driver's thread, passed on there by MIDI Thru, and queued for the
// window's thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "midi/Inbound.h"
#include "midi/MidiBackend.h"
#include "midi/MidiOutPort.h"
#include "midi/PortList.h"
#include "midi/ThruRouter.h"

namespace qm {

class MidiInPort {
 public:
  MidiInPort(MidiBackend& backend, MidiOutPort& output);
  // Closes the input: nothing arrives once it has gone.
  ~MidiInPort();
  MidiInPort(const MidiInPort&) = delete;
  MidiInPort& operator=(const MidiInPort&) = delete;

  // "(None)", the input ports of every API that works now, the chosen one when it has gone, then
  // one virtual input per API that offers one (kVirtualPortEntry and the API's mark).
  const std::vector<PortEntry>& entries() const { return entries_; }

  // Makes the list at start and opens the stored entry, found by its name only.
  void enumerate(const std::optional<std::string>& storedName);

  // Makes the list again; the chosen entry stays chosen by name wherever it moved. A chosen port
  // that has gone is marked Gone and the input closed. Returns whether it went away now.
  bool refresh();

  // The user's pick: closes the open input and opens that entry. Returns whether it is open
  // ("(None)" never is).
  bool choose(int entry);

  // Closes the input and keeps the choice: nothing arrives, and nothing is passed on, once it
  // returns. At the end of the run, before the output's last reset.
  void close();

  int chosen() const { return chosen_; }
  // The chosen entry's name as the settings keep it; nothing for "(None)".
  std::optional<std::string> chosenName() const;
  bool isOpen() const;

  // MIDI Thru: off at first.
  void setThru(bool on) { thru_.store(on); }
  // The channel passed messages take, 0-15 (the shown part's), or nothing for their own.
  void setThruChannel(std::optional<int> channel) { thruChannel_.store(channel.value_or(-1)); }
  // The "MIDI" switch: passed messages are muted while it is off.
  void setOutputOn(bool on) { outputOn_.store(on); }

  // Called on the driver's thread when a message waits and none did before: the window's cue to
  // take() on its own thread. Set before an input opens.
  void setWake(std::function<void()> wake);

  // The window's thread: what waits, in order.
  std::deque<InboundMessage> take() { return queue_.takeAll(); }

  // Messages not taken since the last call: those that were not whole MIDI messages, and those
  // a full queue dropped.
  struct Dropped {
    std::size_t malformed = 0;
    std::size_t overflow = 0;
  };
  Dropped takeDropped();

 private:
  std::vector<PortEntry> list();
  bool openChosen();
  void received(Bytes message);

  MidiBackend& backend_;
  MidiOutPort& output_;
  std::vector<PortEntry> entries_{{PortEntry::Kind::None, "(None)", 0}};
  int chosen_ = -1;

  std::atomic<bool> thru_{false};
  std::atomic<int> thruChannel_{-1};
  std::atomic<bool> outputOn_{true};
  std::atomic<std::size_t> malformed_{0};
  std::mutex wakeLock_;
  std::function<void()> wake_;  // with wakeLock_
  ThruRouter router_;           // the driver's thread only
  InboundQueue queue_;
};

}  // namespace qm
