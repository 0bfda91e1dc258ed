// A JACK MIDI sender for the end-to-end tests: one output port, "CLIENT:out". Each line read
// from standard input is one event of hex bytes, sent as it is (malformed ones too) in the next
// cycle with room for it; "empty" is an event of no bytes, and "cycle" sends nothing but puts
// the events after it in a later cycle than those before it (both count as events).
// "connect PATTERN" connects the output to the first input port that the regular expression
// PATTERN finds and prints "connected RESULT" once the connection carries events; "repeat
// EVENT,EVENT,..." sends those events (hex bytes each) in every cycle from now on, as a keyboard
// played without pause, and prints "repeating" once the first have left; "stop" ends that and
// prints "stopped". Prints "ready" once the port exists and "done N" once the first N events
// have left; ends at the end of its input.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

jack_port_t* output = nullptr;
jack_ringbuffer_t* queue = nullptr;
std::atomic<unsigned long> left{0};
std::atomic<unsigned long> cycles{0};
// The events sent in every cycle while `repeating`; changed only while it is not.
std::vector<std::vector<jack_midi_data_t>> pattern;
std::atomic<bool> repeating{false};

std::vector<std::uint8_t> hexBytes(const std::string& text)
{
  std::istringstream in(text);
  std::vector<std::uint8_t> bytes;
  unsigned value = 0;
  while (in >> std::hex >> value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

void waitCycles(unsigned long count)
{
  for (const unsigned long at = cycles.load(); cycles.load() < at + count;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// In the queue in place of a size: the end of a cycle.
constexpr std::uint32_t kCycleBreak = 0xFFFFFFFF;

// Each event waits in the queue as its size (4 bytes) and its bytes.
int process(jack_nframes_t frames, void*)
{
  cycles.fetch_add(1);
  void* buffer = jack_port_get_buffer(output, frames);
  jack_midi_clear_buffer(buffer);
  if (repeating.load(std::memory_order_acquire)) {
    for (const auto& event : pattern) {
      jack_midi_event_write(buffer, 0, event.data(), event.size());
    }
  }
  std::uint32_t size = 0;
  bool written = false;
  while (jack_ringbuffer_read_space(queue) >= sizeof size) {
    jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&size), sizeof size);
    if (size == kCycleBreak) {
      if (written) {
        break;  // what follows begins the next cycle
      }
      jack_ringbuffer_read_advance(queue, sizeof size);
      left.fetch_add(1);
      continue;
    }
    if (jack_midi_max_event_size(buffer) < size) {
      break;  // the next cycle
    }
    jack_ringbuffer_read_advance(queue, sizeof size);
    // One byte more: the bytes of an empty event are a real pointer too.
    std::vector<jack_midi_data_t> bytes(size + 1);
    jack_ringbuffer_read(queue, reinterpret_cast<char*>(bytes.data()), size);
    jack_midi_event_write(buffer, 0, bytes.data(), size);
    written = true;
    left.fetch_add(1);
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CLIENT-NAME\n", argv[0]);
    return 2;
  }
  jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, nullptr);
  if (client == nullptr) {
    std::fprintf(stderr, "no JACK server\n");
    return 1;
  }
  queue = jack_ringbuffer_create(1 << 22);
  output = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
  jack_set_process_callback(client, process, nullptr);
  if (output == nullptr || jack_activate(client) != 0) {
    std::fprintf(stderr, "cannot activate\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  const std::string own = std::string(jack_get_client_name(client)) + ":out";
  unsigned long queued = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("connect ", 0) == 0) {
      // The first input port that the pattern (a regular expression) finds.
      const char** ports =
          jack_get_ports(client, line.substr(8).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
      const int result = ports != nullptr && ports[0] != nullptr
                             ? jack_connect(client, own.c_str(), ports[0])
                             : -1;
      jack_free(static_cast<void*>(ports));
      // The server routes by the new connection from a later cycle on: an event sent in the
      // cycle it is made in can be lost.
      if (result == 0) {
        waitCycles(2);
      }
      std::printf("connected %d\n", result);
      std::fflush(stdout);
      continue;
    }
    if (line.rfind("repeat ", 0) == 0) {
      pattern.clear();
      std::istringstream events(line.substr(7));
      for (std::string event; std::getline(events, event, ',');) {
        pattern.push_back(hexBytes(event));
      }
      repeating.store(true, std::memory_order_release);
      waitCycles(2);
      std::printf("repeating\n");
      std::fflush(stdout);
      continue;
    }
    if (line == "stop") {
      repeating.store(false);
      // The cycle under way may still read the pattern.
      waitCycles(2);
      std::printf("stopped\n");
      std::fflush(stdout);
      continue;
    }
    std::vector<std::uint8_t> bytes;
    if (line != "empty" && line != "cycle") {
      bytes = hexBytes(line);
      if (bytes.empty()) {
        continue;
      }
    }
    const std::uint32_t size =
        line == "cycle" ? kCycleBreak : static_cast<std::uint32_t>(bytes.size());
    while (jack_ringbuffer_write_space(queue) < sizeof size + bytes.size()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&size), sizeof size);
    if (!bytes.empty()) {
      jack_ringbuffer_write(queue, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ++queued;
    // Told once everything queued so far has left, so that the test knows when to look.
    if (std::cin.rdbuf()->in_avail() == 0) {
      while (left.load() < queued) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      std::printf("done %lu\n", queued);
      std::fflush(stdout);
    }
  }
  jack_deactivate(client);
  jack_client_close(client);
  return 0;
}
