// Prints the output ports the program lists, one a line. With --rtmidi-jack it prints instead
// what RtMidi's own JACK output lists, made directly: the control that the ports are there.
#include <RtMidi.h>

#include <cstdio>
#include <cstring>

#include "midi/RtMidiBackend.h"

int main(int argc, char* argv[])
{
  if (argc > 1 && std::strcmp(argv[1], "--rtmidi-jack") == 0) {
    try {
      RtMidiOut out(RtMidi::UNIX_JACK, "probe");
      for (unsigned i = 0; i < out.getPortCount(); ++i) {
        std::printf("%s\n", out.getPortName(i).c_str());
      }
    } catch (const RtMidiError& e) {
      std::printf("error: %s\n", e.what());
    }
    return 0;
  }
  qm::RtMidiBackend backend;
  for (const std::string& name : backend.outputs()) {
    std::printf("%s\n", name.c_str());
  }
  return 0;
}
