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
