// A JACK MIDI receiver for the end-to-end tests: one input port, every message written to a
// file as a line of hex bytes, and to FILE.times as a line with the time it arrived (microseconds
// of the system's monotonic clock, when the cycle that brought it ran). Prints "ready" once the
// port exists; runs until SIGTERM or SIGINT.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

namespace {

jack_port_t* input = nullptr;
jack_ringbuffer_t* queue = nullptr;
std::atomic<bool> running{true};
std::atomic<unsigned long> dropped{0};

// Each event goes into the queue as its size (4 bytes), its time (JACK's microseconds, 8 bytes)
// and its bytes.
int process(jack_nframes_t frames, void*)
{
  void* buffer = jack_port_get_buffer(input, frames);
  const jack_nframes_t count = jack_midi_get_event_count(buffer);
  // When this cycle runs: the dummy driver's frame clock drifts from real time on a busy machine.
  const std::uint64_t at = jack_get_time();
  for (jack_nframes_t i = 0; i < count; ++i) {
    jack_midi_event_t event;
    if (jack_midi_event_get(&event, buffer, i) != 0) {
      continue;
    }
    const auto size = static_cast<std::uint32_t>(event.size);
    if (jack_ringbuffer_write_space(queue) < sizeof size + sizeof at + size) {
      dropped.fetch_add(1);
      continue;
    }
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(&at), sizeof at);
    jack_ringbuffer_write(queue, reinterpret_cast<const char*>(event.buffer), size);
  }
  return 0;
}

void stop(int)
{
  running = false;
}

// How far JACK's clock is behind the monotonic one, in microseconds.
std::int64_t clockOffset()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto monotonic = static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  return monotonic - static_cast<std::int64_t>(jack_get_time());
}

// A System Exclusive message may come in pieces, the pieces after the first without a status
// byte: JACK's own bridges split long ones, and PipeWire's JACK layer splits every one into
// pieces of at most six data bytes. The pieces of one message are written as one line, at the
// time of its last piece, as a cable would carry it whole; a message cut short by another
// status byte, or a piece with no message under way, is written as it came.
struct Line {
  std::string hex;
  std::int64_t at = 0;
  bool sysExUnderWay = false;
};

void write(std::FILE* out, std::FILE* times, Line& line)
{
  std::fprintf(times, "%lld\n", static_cast<long long>(line.at));
  std::fprintf(out, "%s\n", line.hex.c_str());
  line = Line{};
}

Line line;  // the message being written

void drain(std::FILE* out, std::FILE* times)
{
  const std::int64_t offset = clockOffset();
  std::uint32_t size = 0;
  std::uint64_t at = 0;
  while (jack_ringbuffer_read_space(queue) >= sizeof size) {
    jack_ringbuffer_peek(queue, reinterpret_cast<char*>(&size), sizeof size);
    if (jack_ringbuffer_read_space(queue) < sizeof size + sizeof at + size) {
      break;
    }
    jack_ringbuffer_read_advance(queue, sizeof size);
    jack_ringbuffer_read(queue, reinterpret_cast<char*>(&at), sizeof at);
    std::string bytes(size, '\0');
    jack_ringbuffer_read(queue, bytes.data(), size);
    if (bytes.empty()) {
      continue;
    }
    const auto first = static_cast<unsigned char>(bytes.front());
    const bool continues = line.sysExUnderWay && first < 0x80;
    if (line.sysExUnderWay && !continues) {
      write(out, times, line);
    }
    for (const char byte : bytes) {
      char hex[4];
      std::snprintf(hex, sizeof hex, line.hex.empty() ? "%02X" : " %02X",
                    static_cast<unsigned char>(byte));
      line.hex += hex;
    }
    line.at = static_cast<std::int64_t>(at) + offset;
    line.sysExUnderWay = (first == 0xF0 || continues) && bytes.back() != '\xF7';
    if (!line.sysExUnderWay) {
      write(out, times, line);
    }
  }
  std::fflush(times);
  std::fflush(out);
}

}  // namespace

int main(int argc, char* argv[])
{
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CLIENT-NAME OUTPUT-FILE\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  std::FILE* times = std::fopen((std::string(argv[2]) + ".times").c_str(), "w");
  if (out == nullptr || times == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, nullptr);
  if (client == nullptr) {
    std::fprintf(stderr, "no JACK server\n");
    return 1;
  }
  queue = jack_ringbuffer_create(1 << 22);
  input = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  jack_set_process_callback(client, process, nullptr);
  std::signal(SIGTERM, stop);
  std::signal(SIGINT, stop);
  if (input == nullptr || jack_activate(client) != 0) {
    std::fprintf(stderr, "cannot activate\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (running) {
    drain(out, times);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  jack_deactivate(client);
  drain(out, times);
  if (!line.hex.empty()) {
    write(out, times, line);
  }
  jack_client_close(client);
  if (dropped != 0) {
    std::fprintf(out, "DROPPED %lu\n", dropped.load());
  }
  std::fclose(times);
  std::fclose(out);
  return 0;
}
