// The editor's single MIDI output port: the device list, the open/reopen rules, and what became
// of every message handed to it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "midi/MidiBackend.h"
#include "midi/PacedSender.h"
#include "midi/PortList.h"
#include "midi/ThruShare.h"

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

// Hears of every message handed to the output, in the order the port handled them, one call at a
// time and with none of the port's locks held; with pacing on, possibly on the sender's thread.
// It may ask the port (isOpen(), entries(), ...), but must not send, reset, close or add or
// remove an observer from the call.
using OutputObserver = std::function<void(const Outgoing&)>;

// The backend is used from the window's thread, from a driver's thread (MIDI Thru's copies) and,
// with pacing on, from the sender's thread: every use of it is locked here. The driver's thread
// never waits for that lock: while another thread holds it, or while the window's thread changes
// the port (an open or a close waits for a JACK server's cycles, which a synchronous server does
// not run while a driver's callback waits), Thru's copies wait in the port's own queue and go out
// in order once the other thread is done.
class MidiOutPort {
 public:
  // The name of the virtual output entries, before translation and the API's mark.
  static constexpr const char* kVirtualName = kVirtualPortEntry;

  explicit MidiOutPort(MidiBackend& backend) : backend_(backend) {}
  // What still waits with pacing on is not sent: flush first.
  ~MidiOutPort();

  // Whether the backend has connected to the MIDI services; until then the calls below that
  // list or open wait for it. whenConnected() as the backend's (MidiBackend::whenConnected).
  bool connected() const { return backend_.connected(); }
  void whenConnected(std::function<void()> then) { backend_.whenConnected(std::move(then)); }

  // The device list: "(None)", the devices of every API that works now in the backend's order,
  // the chosen device when it has gone (marked so by the window), then one virtual port per API
  // that offers one.
  const std::vector<PortEntry>& entries() const { return entries_; }

  // Makes the list at start and chooses the stored entry: the one of the stored name (a device
  // or a virtual port), else the device at the stored index (entry k is device k-1). An index
  // past the devices chooses nothing, and never lands on a virtual port.
  void enumerate(int storedIndex, const std::optional<std::string>& storedName);

  // Makes the list again. The chosen entry stays chosen by name wherever it moved; when its
  // device has gone it stays in the list as Gone. Touches no port; whether the chosen entry is
  // gone now, and whether it moved, is for the caller to show and store.
  struct Refreshed {
    bool moved = false;
    bool gone = false;
  };
  Refreshed refresh();

  // The user's pick; tried by the next Init.
  void choose(int entry);

  // The chosen entry's position, -1 when none is.
  int chosen() const { return chosen_; }
  // The index the settings keep: the chosen entry's position, or the stored index as read when
  // none is chosen.
  int OutDevIndex() const { return storedIndex_; }
  // The chosen entry's name as the settings keep it; nothing for "(None)" or no entry.
  std::optional<std::string> chosenName() const;

  // Number of devices, kept in 8 bits as the stored settings do.
  std::uint8_t OutDevCount() const;

  // Resets and closes the port, then opens the chosen entry. Returns true on failure, which
  // includes "(None)" or nothing being chosen. A virtual port that is open and chosen stays
  // open (only the reset goes out), so that other programs' connections to it survive.
  bool Init();

  // Resets, closes and reopens the chosen entry; returns whether it is open. Used by the
  // "MIDI" switch, which reopens in both directions. Keeps a chosen virtual port as Init does.
  bool reopen();

  // Silences the open port; the observer sees the messages that does it. Both first send what
  // waits with pacing on, so that nothing arrives after the reset; not what MIDI Thru passes
  // meanwhile, which goes out after them.
  void reset();
  void close();
  // The window's thread: sends one complete message to the open port, or queues it with pacing
  // on. Never dropped.
  void send(Bytes message);
  // MIDI Thru's copy of a received channel message, on the driver's thread: sent at once when
  // nothing else uses the port, else left waiting in order, never waited for. Waiting copies
  // (paced, or while the port is busy) are held to a second of the cable's time, past which only
  // ends wait (ThruShare). Returns false when the copy was dropped.
  bool passOn(Bytes message);
  // A message the "MIDI" switch held back: only the observer hears of it.
  void mute(Bytes message);
  // Whether the open port's server has run no cycle for a while (MidiBackend::stalled).
  bool stalled() const;
  // Any thread, never waiting: while another thread uses the backend, the state it left.
  bool isOpen() const;
  // Whether the open port still reaches the port it was opened on (MidiBackend::isLinked).
  bool isLinked() const;
  // The backend's drivers' errors and notes; null when it has none. Safe from any thread.
  DriverLog* driverLog() const { return backend_.driverLog(); }

  // Pacing: messages leave no faster than a 31,250-baud cable carries them, from a thread of
  // its own, waiting parameter changes merged (PacedSender). Off at first; turning it off sends
  // what waits first. The window's thread, as pacing().
  void setPacing(bool on);
  bool pacing() const { return sender_ != nullptr; }
  // Waits until everything paced has left, still at the cable's pace.
  void flush();
  // The same, giving up after limit: what has not left by then is dropped.
  void flushWithin(std::chrono::milliseconds limit);

  // Counts the resets and closes: a note that went out in one session is silenced when the
  // session ends, so its Note Off belongs to that session only.
  // Any thread.
  std::uint64_t session() const { return session_.load(); }

  // Observers hear every message from now on, each in the order added. Removing one waits for
  // a call to it under way on another thread: once it returns, that observer is not called.
  using ObserverId = std::uint64_t;
  ObserverId addObserver(OutputObserver observer);
  void removeObserver(ObserverId id);

 private:
  class Work;
  class Use;

  std::vector<PortEntry> list();
  bool keepsVirtual() const;
  bool openChosen();
  // With backendLock_ held; what the observers will hear of it is queued.
  void sendNow(Bytes message);
  // Lets the backend go, first sending what Thru left waiting while it was held (unless the port
  // is being changed: the change's end sends it).
  void release(std::unique_lock<std::mutex>& backend);
  // The end of a Work: what Thru left waiting goes out, paced or at once.
  void endWork();
  // Queues what the observers are to hear, in order; tellObservers() tells them, with no lock of
  // the port's held.
  void tell(Bytes message, Outgoing::Fate fate);
  void tellObservers();

  MidiBackend& backend_;
  // Held for every call of the backend, also across an open's or a close's waits; a driver's
  // thread only ever tries it.
  mutable std::mutex backendLock_;
  // Whether the port was open when the backend was last let go.
  mutable std::atomic<bool> open_{false};
  std::vector<PortEntry> entries_{{PortEntry::Kind::None, "(None)", 0}};
  int chosen_ = -1;
  int storedIndex_ = 0;
  // The virtual port open, by its API's position; nothing when none is.
  std::optional<std::size_t> openVirtual_;
  std::shared_ptr<const std::string> openName_;  // written with backendLock_ held
  std::atomic<std::uint64_t> session_{0};
  // MIDI Thru's side. Never held across a wait or a call of the backend.
  std::mutex passLock_;
  int working_ = 0;        // with passLock_: the window's changes of the port under way
  ThruQueue thruWaiting_;  // with passLock_
  ThruShare share_;        // with passLock_: Thru's copies in thruWaiting_ and paced
  // What the observers have yet to hear; whichever thread finds nobody telling tells it all.
  std::mutex toTellLock_;
  struct ToTell {
    std::vector<std::uint8_t> bytes;
    Outgoing::Fate fate;
    std::shared_ptr<const std::string> port;
  };
  std::deque<ToTell> toTell_;  // with toTellLock_
  bool telling_ = false;       // with toTellLock_
  // Held while observers are called, so that a removal waits for a call under way.
  std::mutex observersLock_;
  std::vector<std::pair<ObserverId, OutputObserver>> observers_;  // with observersLock_
  ObserverId nextObserver_ = 1;                                   // with observersLock_
  // Last: stopped before everything it uses. Written by the window's thread with passLock_ held
  // and only while a Work keeps the driver's thread from it; read by others with passLock_ held.
  std::unique_ptr<PacedSender> sender_;
};

}  // namespace qm
