#include "midi/JackWatch.h"

#include "midi/DriverCall.h"

#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qm {

namespace {

// Messages per cycle: far below what the ring buffer (16 KiB, about 1,100 parameter changes)
// and JACK's own MIDI buffer hold, and still thousands per second at any period size.
constexpr int kPerCycle = 128;
// A running server cycles every few milliseconds; the waits for cycles give up on one that has
// not in this time.
constexpr auto kStallLimit = std::chrono::milliseconds(500);
// A connection takes effect within a cycle or two of the request; one not there after this
// many will not come (the target port went away meanwhile).
constexpr std::uint64_t kConnectCycles = 8;
// Whole cycles that must pass once the connection shows before a message is handed over.
constexpr std::uint64_t kSettleCycles = 3;
// A server counts as stalled once it has run no cycle for this many periods, and never sooner
// than kStallAfterAtLeast: a loaded machine runs a cycle late now and then.
constexpr int kStallPeriods = 4;
constexpr auto kStallAfterAtLeast = std::chrono::milliseconds(20);

std::int64_t ticksNow()
{
  return std::chrono::steady_clock::now().time_since_epoch().count();
}

void tellFailure(const std::string& text, bool serverMissing)
{
  DriverCall::tell("JACK", [&](DriverReport& report) {
    report.driver(text, true);
    if (serverMissing) {
      report.missing();
    }
  });
}

}  // namespace

std::atomic<std::uint64_t> JackWatch::freedGenerations_{0};
std::atomic<bool> JackWatch::givenUp_{false};

void JackWatch::heard(const char* line)
{
  // jack2's JackLibGlobals::Init says this just before it frees the clients.
  static constexpr std::string_view kFreeing = "clients are still allocated, cleanup";
  if (line != nullptr && std::string_view(line).find(kFreeing) != std::string_view::npos) {
    freedGenerations_.fetch_add(1);
  }
}

std::unique_ptr<JackWatch> JackWatch::start()
{
  std::unique_ptr<JackWatch> watch(new JackWatch);
  jack_status_t status{};
  watch->client_ = jack_client_open("Quillmere watch", JackNoStartServer, &status);
  if (watch->client_ == nullptr) {
    if ((status & JackServerFailed) != 0) {
      tellFailure("no server running", true);
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "cannot open a client (status 0x%02x)",
                    static_cast<unsigned>(status));
      tellFailure(text, false);
    }
    return nullptr;
  }
  watch->generation_ = freedGenerations_.load();
  Heard* heard = watch->heard_;
  onPeriod(jack_get_buffer_size(heard->client), heard);
  heard->lastCycle.store(ticksNow());
  jack_set_buffer_size_callback(heard->client, &JackWatch::onPeriod, heard);
  jack_set_process_callback(heard->client, &JackWatch::onProcess, heard);
  jack_on_shutdown(heard->client, &JackWatch::onShutdown, heard);
  if (jack_activate(watch->client_) != 0) {
    jack_client_close(std::exchange(watch->client_, nullptr));
    tellFailure("cannot activate a client", false);
    return nullptr;
  }
  return watch;
}

JackWatch::~JackWatch()
{
  // Closing a client whose server has died can crash inside libjack, one that libjack freed is no
  // client any more, and closing one of a stalled server waits for as long as the stall: leave
  // them alone.
  if (client_ == nullptr || (alive() && !givenUp())) {
    if (client_ != nullptr) {
      jack_deactivate(client_);
      jack_client_close(client_);
    }
    delete heard_;
    return;
  }
  // Kept where it stays reachable, for the rest of the run.
  static auto* left = new std::vector<std::unique_ptr<Heard>>;
  left->emplace_back(heard_);
}

int JackWatch::onProcess(std::uint32_t, void* self)
{
  auto* heard = static_cast<Heard*>(self);
  heard->lastCycle.store(ticksNow(), std::memory_order_relaxed);
  heard->cycles.fetch_add(1, std::memory_order_release);
  if (givenUp_.load(std::memory_order_relaxed)) {
    givenUp_.store(false);
  }
  return 0;
}

int JackWatch::onPeriod(std::uint32_t frames, void* self)
{
  auto* heard = static_cast<Heard*>(self);
  const std::uint32_t rate = jack_get_sample_rate(heard->client);
  const auto period = std::chrono::nanoseconds(
      rate > 0 ? std::int64_t{1'000'000'000} * frames / rate : std::int64_t{0});
  const auto after = std::max<std::chrono::steady_clock::duration>(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(kStallPeriods * period),
      kStallAfterAtLeast);
  heard->stallAfter.store(after.count(), std::memory_order_relaxed);
  return 0;
}

bool JackWatch::stalled() const
{
  return ticksNow() - heard_->lastCycle.load(std::memory_order_relaxed) >
         heard_->stallAfter.load(std::memory_order_relaxed);
}

void JackWatch::onShutdown(void* self)
{
  static_cast<Heard*>(self)->gone.store(true);
}

namespace {

// Whether `port` is named "CLIENT:ours", whatever the client is called: JACK renames a client
// whose name is taken ("Quillmere-01").
bool isOurs(const char* port, const std::string& ours)
{
  const std::string name(port);
  const auto colon = name.find(':');
  return colon != std::string::npos && name.compare(colon + 1, std::string::npos, ours) == 0;
}

}  // namespace

bool JackWatch::isConnected(const std::string& ours, const std::string& target)
{
  if (!alive()) {
    return false;
  }
  jack_port_t* port = jack_port_by_name(client_, target.c_str());
  if (port == nullptr) {
    return false;
  }
  const char** peers = jack_port_get_all_connections(client_, port);
  bool found = false;
  for (const char** peer = peers; peer != nullptr && *peer != nullptr; ++peer) {
    found = found || isOurs(*peer, ours);
  }
  jack_free(static_cast<void*>(peers));
  return found;
}

bool JackWatch::waitUntilConnected(const std::string& ours, const std::string& target)
{
  // Counted in the server's cycles, not in time: a loaded machine slows the cycles down, not
  // the connection.
  const std::uint64_t asked = cycles_.load(std::memory_order_acquire);
  while (!isConnected(ours, target)) {
    // One cycle at a time; waitCycles gives up on a server that stopped or stalled.
    if (cycles_.load(std::memory_order_acquire) >= asked + kConnectCycles || !waitCycles(1)) {
      return false;
    }
  }
  // The cycle under way may have started before the connection; those after it route by it.
  return waitCycles(kSettleCycles);
}

bool JackWatch::waitCycles(std::uint64_t count, std::uint64_t since)
{
  const std::uint64_t target = since + count;
  std::uint64_t seen = cycles_.load(std::memory_order_acquire);
  auto progressed = std::chrono::steady_clock::now();
  while (true) {
    if (!alive()) {
      return false;
    }
    const std::uint64_t now = cycles_.load(std::memory_order_acquire);
    if (now >= target) {
      return true;
    }
    if (now != seen) {
      seen = now;
      progressed = std::chrono::steady_clock::now();
    } else if (givenUp_.load() || std::chrono::steady_clock::now() - progressed > kStallLimit) {
      givenUp_.store(true);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

std::size_t JackWatch::midiInputs()
{
  if (!alive()) {
    return 0;
  }
  const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
  std::size_t count = 0;
  for (const char** port = ports; port != nullptr && *port != nullptr; ++port) {
    ++count;
  }
  jack_free(static_cast<void*>(ports));
  return count;
}

bool JackWatch::admit(std::chrono::milliseconds wait)
{
  if (!alive()) {
    return false;
  }
  std::uint64_t now = cycles_.load(std::memory_order_acquire);
  if (now == seenCycle_ && sentThisCycle_ >= kPerCycle) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (now == seenCycle_) {
      if (!alive() || std::chrono::steady_clock::now() >= deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      now = cycles_.load(std::memory_order_acquire);
    }
  }
  if (now != seenCycle_) {
    seenCycle_ = now;
    sentThisCycle_ = 0;
  }
  ++sentThisCycle_;
  return true;
}

}  // namespace qm
