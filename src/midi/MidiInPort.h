// The editor's MIDI input: the list of input ports, the chosen one, and what arrives on it,
// checked and counted on the driver's thread, passed on there by MIDI Thru or marked to be
// followed, told to the monitor with what it did, and queued for the window's thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "midi/HeldControllers.h"
#include "midi/Inbound.h"
#include "midi/MidiBackend.h"
#include "midi/MidiOutPort.h"
#include "midi/PortList.h"
#include "midi/ThruRouter.h"

namespace qm {

// One message that came in on the input and what became of it, as the MIDI monitor lists it; or
// one that was dropped; or the input opened again.
struct Incoming {
  enum class Deed {
    Followed,     // a change the window shows
    Passed,       // sent on by MIDI Thru
    Ignored,      // anything else
    Malformed,    // not a whole MIDI message: dropped
    Overflow,     // dropped by a full queue: the window, or the output for Thru's copy, did
                  // not keep up
    Reconnected,  // no message: the chosen input came back and a list opened it again
  };
  Bytes bytes;  // as it came; empty for the last three
  Deed deed;
  // The listed name of the input it came in on.
  std::shared_ptr<const std::string> port;
};

// Hears of every message that comes in, on the driver's thread, before MIDI Thru sends its copy
// on, so that the copy follows it; with no lock of the port's held but its own and MIDI Thru's.
// It must not call the input port.
using InputObserver = std::function<void(const Incoming&)>;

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
  // that has gone is marked Gone and the input closed. One that is listed but not open (back
  // under its name after it went, or never opened) is opened again as a pick would, and the
  // observer hears of it when it opens. Returns whether it went away now: open at the list or
  // pick before, not open now.
  bool refresh();

  // The user's pick: closes the open input and opens that entry. Returns whether it is open
  // ("(None)" never is).
  bool choose(int entry);

  // Closes the input and keeps the choice: nothing arrives, and nothing is passed on, once it
  // returns. At the end of the run, before the output's last reset.
  void close();
  // Whenever the input closes (choose(), close(), refresh()), what MIDI Thru left away from rest
  // is ended (ThruRouter::endAll): the keys and pedals of an input that has closed never come up.

  int chosen() const { return chosen_; }
  // The chosen entry's name as the settings keep it; nothing for "(None)".
  std::optional<std::string> chosenName() const;
  // Whether the input is open and hears its port (MidiBackend::isInputOpen): a chosen entry that
  // is not is shown as disconnected.
  bool isOpen() const;

  // MIDI Thru: off at first. Turned off, it ends what it left away from rest
  // (ThruRouter::endAll). Whatever Thru's state, and whatever MIDI Learn holds back, the end of
  // what it left away from rest passes (ThruRouter::end).
  void setThru(bool on);
  // The channel passed messages take, 0-15 (the shown part's), or nothing for their own. A change
  // first ends the pedals, bend and wheel Thru left away from rest (ThruRouter::endControllers).
  void setThruChannel(std::optional<int> channel);
  // The "MIDI" switch: passed messages are muted while it is off.
  void setOutputOn(bool on) { outputOn_.store(on); }
  // The controllers MIDI Thru holds back (MIDI Learn's).
  HeldControllers& held() { return held_; }

  // Following: which received messages the window shows, asked on the driver's thread with the
  // global channel in use (set once, before an input opens; none: nothing is followed); while
  // following is on.
  using FollowRule = std::function<bool(Bytes message, int globalChannel)>;
  void setFollowRule(FollowRule rule) { followRule_ = std::move(rule); }
  void setFollow(bool on) { follow_.store(on); }
  void setGlobalChannel(int channel) { globalChannel_.store(channel); }

  // Called on the driver's thread when there is something to take (a message, a count) and there
  // was nothing since the last take(): the window's cue to take() and takeDropped() on its own
  // thread. Set before an input opens.
  void setWake(std::function<void()> wake);

  // The window's thread: what waits, in order.
  std::deque<InboundMessage> take();

  // The monitor's: one observer at a time, none with nullptr. Waits for a call in progress.
  void setObserver(InputObserver observer);

  // Messages not taken since the last call: those that were not whole MIDI messages, and those
  // a full queue dropped (the window's, or MIDI Thru's copies the output could not keep:
  // MidiOutPort::passOn).
  struct Dropped {
    std::size_t malformed = 0;
    std::size_t overflow = 0;
  };
  Dropped takeDropped();

 private:
  std::vector<PortEntry> list();
  bool openChosen();
  // Closes the input, then ends what Thru left away from rest.
  void closeInput();
  void received(Bytes message);
  // Thru's copy, sent or muted by the "MIDI" switch; with thruLock_ held.
  void pass(Bytes message);
  void tell(Bytes message, Incoming::Deed deed);
  void wakeOnce();

  MidiBackend& backend_;
  MidiOutPort& output_;
  std::vector<PortEntry> entries_{{PortEntry::Kind::None, "(None)", 0}};
  int chosen_ = -1;
  bool openBefore_ = false;  // whether the last list or pick left the input open

  // Held from MIDI Thru's verdict on a message to the send of its copy, and while the window's
  // thread changes Thru and sends the ends: these come before or after a copy, never between
  // its verdict and its send. Not held across a wait.
  std::mutex thruLock_;
  bool thru_ = false;               // with thruLock_
  std::optional<int> thruChannel_;  // with thruLock_
  ThruRouter router_;               // with thruLock_
  std::atomic<bool> outputOn_{true};
  std::atomic<bool> follow_{false};
  std::atomic<int> globalChannel_{1};
  FollowRule followRule_;
  std::atomic<std::size_t> malformed_{0};
  std::atomic<std::size_t> thruDropped_{0};
  HeldControllers held_;
  std::atomic<bool> woken_{false};  // a wake went out and take() has not run since
  std::mutex wakeLock_;
  std::function<void()> wake_;  // with wakeLock_
  std::mutex observerLock_;
  InputObserver observer_;                       // with observerLock_
  std::shared_ptr<const std::string> openName_;  // with observerLock_: the open input's name
  InboundQueue queue_;
};

}  // namespace qm
