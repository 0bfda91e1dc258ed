// Keeps the editor's JACK output from hanging. RtMidi queues JACK messages in a ring buffer
// that only the server's process cycle drains; once the buffer is full its send spins until
// there is room, forever if the server has gone. A small client of our own counts the
// server's cycles and hears of its shutdown, so that no more than a cycle's share is handed
// over per cycle (JackSender keeps the rest) and a server that no longer runs is given up.
//
// A server that stops (it exits, is killed, or removes our client) tells its clients at once
// (jack_on_shutdown): that makes alive() false. A server that runs no cycle for a while (a
// heavy load, a suspended machine, a stopped process) is stalled, not stopped: its clients are
// still there, and its cycles resume.
//
// libjack (jack2) also ends clients behind their owners' backs. Once any client of the process
// loses its connection (a server stopped for a while drops the socket it was in the middle of
// serving, a client's open among them), the library holds the server for gone, and the next
// jack_client_open anywhere in the process closes and frees every client still open, without
// telling their owners; the only trace is a line said through its error function. From then on
// every client made before is freed memory: alive() is false for every watch started before,
// and nothing of it is touched again. Its owner abandons the clients it made after the watch
// (RtMidi's) with it: they are freed too.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct _jack_client;

namespace qm {

class JackWatch {
 public:
  // Connects to the running server (never starts one); nullptr when none runs. Tells the
  // running DriverCall why it failed: no server is normal, anything else is an error.
  static std::unique_ptr<JackWatch> start();
  ~JackWatch();
  JackWatch(const JackWatch&) = delete;
  JackWatch& operator=(const JackWatch&) = delete;

  // Whether one more message may be handed to the output now. When this cycle's share is used
  // up, waits for the next cycle, `wait` at most; false when none came meanwhile or the server
  // has stopped. Not locked: one caller at a time.
  bool admit(std::chrono::milliseconds wait);
  bool alive() const { return !gone_.load() && generation_ == freedGenerations_.load(); }

  // Whether the server has run no cycle for longer than a few of its periods (20 ms at least):
  // a call that asks the server for anything (a port's close or open, a client's end) would wait
  // until it runs again, for as long as the stall lasts.
  bool stalled() const;

  // Whether a wait for cycles has given up on the server since its last cycle (on any watch:
  // there is one server at a time). Every wait then gives up at once until a cycle comes.
  static bool givenUp() { return givenUp_.load(); }

  // Any thread: one line libjack said. Tells the watches when the library has freed the
  // process's clients.
  static void heard(const char* line);

  // Waits until a port whose own name is `ours` (JACK may have renamed our client) is connected
  // to `target` and the server has run a whole cycle since: the server
  // routes a cycle's MIDI by the connections of that cycle, so a message handed over before the
  // connection takes effect goes nowhere. Bounded in cycles; false when the connection does not
  // appear, the target has gone or the server has stopped.
  bool waitUntilConnected(const std::string& ours, const std::string& target);
  // Whether a port whose own name is `ours` is connected to `target` now. Asks the server's
  // graph as this client last saw it, without waiting for the server.
  bool isConnected(const std::string& ours, const std::string& target);

  // Waits until the server has run `count` more cycles; false once it has stopped or has not
  // cycled for a while (500 ms, or at once when a wait has already given up: givenUp()).
  bool waitCycles(std::uint64_t count) { return waitCycles(count, cycles()); }
  // The same, counted from `since` (an earlier cycles()): returns at once when they have passed.
  bool waitCycles(std::uint64_t count, std::uint64_t since);
  // The cycles the server has run since the watch started.
  std::uint64_t cycles() const { return cycles_.load(std::memory_order_acquire); }

  // How many MIDI input ports the server has: the ports a MIDI output can connect to.
  std::size_t midiInputs();

 private:
  JackWatch() = default;
  static int onProcess(std::uint32_t frames, void* self);
  static void onShutdown(void* self);
  static int onPeriod(std::uint32_t frames, void* self);

  static std::atomic<bool> givenUp_;
  // How often libjack has freed the process's clients.
  static std::atomic<std::uint64_t> freedGenerations_;

  // What the client's callbacks write, on libjack's threads. Freed with a closed client only: a
  // client left alone (its server stalled) may run its callbacks again when the server resumes,
  // so its part outlives the watch.
  struct Heard {
    _jack_client* client = nullptr;
    std::atomic<std::uint64_t> cycles{0};
    // When the last cycle began, and how long the server may run none before it counts as
    // stalled (follows the period): both in steady_clock's ticks.
    std::atomic<std::int64_t> lastCycle{0};
    std::atomic<std::int64_t> stallAfter{0};
    std::atomic<bool> gone{false};
  };

  Heard* heard_ = new Heard;
  _jack_client*& client_ = heard_->client;
  std::atomic<std::uint64_t>& cycles_ = heard_->cycles;
  std::atomic<bool>& gone_ = heard_->gone;
  // freedGenerations_ once the client was made. libjack frees the older clients before it makes
  // the new one, and the program makes its JACK clients on one thread at a time.
  std::uint64_t generation_ = 0;
  std::uint64_t seenCycle_ = 0;
  int sentThisCycle_ = 0;
};

}  // namespace qm
