#include "midi/JackWatch.h"

#include <jack/jack.h>

#include <chrono>
#include <thread>
#include <utility>

namespace qm {

namespace {

// Messages per cycle: far below what the ring buffer (16 KiB, about 1,100 parameter changes)
// and JACK's own MIDI buffer hold, and still thousands per second at any period size.
constexpr int kPerCycle = 128;
// A running server cycles every few milliseconds; one that has not in this time is not coming
// back for this port.
constexpr auto kStallLimit = std::chrono::milliseconds(500);
// A connection is made within a cycle or two of the request; at the largest usual periods
// (2,048 frames at 44.1 kHz, 46 ms) this still covers two cycles.
constexpr auto kConnectLimit = std::chrono::milliseconds(100);

void quiet(const char*) {}

}  // namespace

void JackWatch::silenceLibrary()
{
  jack_set_error_function(&quiet);
  jack_set_info_function(&quiet);
}

std::unique_ptr<JackWatch> JackWatch::start()
{
  std::unique_ptr<JackWatch> watch(new JackWatch);
  watch->client_ = jack_client_open("Quillmere watch", JackNoStartServer, nullptr);
  if (watch->client_ == nullptr) {
    return nullptr;
  }
  jack_set_process_callback(watch->client_, &JackWatch::onProcess, watch.get());
  jack_on_shutdown(watch->client_, &JackWatch::onShutdown, watch.get());
  if (jack_activate(watch->client_) != 0) {
    jack_client_close(std::exchange(watch->client_, nullptr));
    return nullptr;
  }
  return watch;
}

JackWatch::~JackWatch()
{
  // Closing a client whose server has died can crash inside libjack: leave it alone.
  if (client_ != nullptr && !gone_.load()) {
    jack_deactivate(client_);
    jack_client_close(client_);
  }
}

int JackWatch::onProcess(std::uint32_t, void* self)
{
  static_cast<JackWatch*>(self)->cycles_.fetch_add(1, std::memory_order_release);
  return 0;
}

void JackWatch::onShutdown(void* self)
{
  static_cast<JackWatch*>(self)->gone_.store(true);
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

bool JackWatch::waitUntilConnected(const std::string& ours, const std::string& target)
{
  const auto deadline = std::chrono::steady_clock::now() + kConnectLimit;
  auto connected = [&] {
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
  };
  while (!connected()) {
    if (gone_.load() || std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // The cycle running now may have started before the connection; one that starts after it
  // routes by it.
  const std::uint64_t seen = cycles_.load(std::memory_order_acquire);
  while (cycles_.load(std::memory_order_acquire) < seen + 2) {
    if (gone_.load() || std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

std::size_t JackWatch::midiInputs()
{
  const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
  std::size_t count = 0;
  for (const char** port = ports; port != nullptr && *port != nullptr; ++port) {
    ++count;
  }
  jack_free(static_cast<void*>(ports));
  return count;
}

bool JackWatch::admit()
{
  if (gone_.load()) {
    return false;
  }
  std::uint64_t now = cycles_.load(std::memory_order_acquire);
  if (now == seenCycle_ && sentThisCycle_ >= kPerCycle) {
    const auto deadline = std::chrono::steady_clock::now() + kStallLimit;
    while (now == seenCycle_) {
      if (gone_.load() || std::chrono::steady_clock::now() > deadline) {
        gone_.store(true);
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
