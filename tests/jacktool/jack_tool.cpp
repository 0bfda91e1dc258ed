// The JACK commands the tests need, in one small client of the tests' own: Debian 13 no longer
// ships jack_wait, jack_lsp and jack_connect with jackd2, and this works with whichever libjack
// is loaded, jackd2's or PipeWire's. Errors of libjack are kept quiet: a server that is not
// (yet) there is an answer, not a fault.
//
//   jack_tool wait SECONDS      exits 0 as soon as a client can connect, 1 after SECONDS
//   jack_tool check             exits 0 when a client can connect now
//   jack_tool ports             prints the name of every port, one a line
//   jack_tool connect FROM TO   connects port FROM to port TO
//   jack_tool input CLIENT      makes the MIDI input port CLIENT:in, prints "ready", and keeps
//                               it until SIGTERM or SIGINT
#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

volatile std::sig_atomic_t running = 1;

void stop(int)
{
  running = 0;
}

void quiet(const char*) {}

jack_client_t* open(const char* name)
{
  return jack_client_open(name, JackNoStartServer, nullptr);
}

int usage(const char* program)
{
  std::fprintf(stderr, "usage: %s wait SECONDS | check | ports | connect FROM TO | input CLIENT\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
  if (argc < 2) {
    return usage(argv[0]);
  }
  jack_set_error_function(quiet);
  jack_set_info_function(quiet);
  const char* command = argv[1];

  if (std::strcmp(command, "wait") == 0 && argc == 3) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    while (true) {
      if (jack_client_t* client = open("qmjacktool")) {
        jack_client_close(client);
        return 0;
      }
      if (std::chrono::steady_clock::now() >= until) {
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  if (std::strcmp(command, "check") == 0 && argc == 2) {
    jack_client_t* client = open("qmjacktool");
    if (client == nullptr) {
      return 1;
    }
    jack_client_close(client);
    return 0;
  }
  if (std::strcmp(command, "ports") == 0 && argc == 2) {
    jack_client_t* client = open("qmjacktool");
    if (client == nullptr) {
      return 1;
    }
    if (const char** ports = jack_get_ports(client, nullptr, nullptr, 0)) {
      for (const char** port = ports; *port != nullptr; ++port) {
        std::printf("%s\n", *port);
      }
      jack_free(ports);
    }
    jack_client_close(client);
    return 0;
  }
  if (std::strcmp(command, "connect") == 0 && argc == 4) {
    jack_client_t* client = open("qmjacktool");
    if (client == nullptr) {
      return 1;
    }
    const int result = jack_connect(client, argv[2], argv[3]);
    jack_client_close(client);
    return result == 0 ? 0 : 1;
  }
  if (std::strcmp(command, "input") == 0 && argc == 3) {
    jack_client_t* client = open(argv[2]);
    if (client == nullptr) {
      return 1;
    }
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    if (jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0) == nullptr ||
        jack_activate(client) != 0) {
      return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (running != 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    jack_client_close(client);
    return 0;
  }
  return usage(argv[0]);
}
