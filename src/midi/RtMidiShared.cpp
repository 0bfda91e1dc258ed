#include "midi/RtMidiShared.h"

namespace qm::rtmidi {

void noteError(RtMidiError::Type type, const std::string& text, void* heard)
{
  auto& flags = *static_cast<Heard*>(heard);
  if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) {
    flags.warned = true;
  } else {
    flags.failed = true;
  }
  // RtMidi itself prints its debug warnings only in a debug build of its own.
  if (type == RtMidiError::DEBUG_WARNING) {
    return;
  }
  try {
    DriverCall::tell(flags.api, [&](DriverReport& report) {
      report.driver(text, type != RtMidiError::WARNING);
    });
  } catch (...) {
    // Called from RtMidi: the message is lost, the call goes on.
  }
}

const char* apiName(RtMidi::Api id)
{
  switch (id) {
    case RtMidi::LINUX_ALSA:
      return "ALSA";
    case RtMidi::UNIX_JACK:
      return "JACK";
    case RtMidi::MACOSX_CORE:
      return "CoreMIDI";
    case RtMidi::WINDOWS_MM:
      return "Windows MIDI";
    default:
      return "MIDI";
  }
}

}  // namespace qm::rtmidi
