// What the RtMidi output and input halves of the backend share: the client's name, how RtMidi's
// error callback is heard, and making a port object within a DriverCall.
#pragma once

#include <RtMidi.h>

#include <memory>
#include <string>

#include "midi/DriverCall.h"

namespace qm::rtmidi {

inline constexpr const char* kClientName = "Quillmere";
// The input's client: "Quillmere" stays the output's, whose virtual port other programs connect
// to as "Quillmere:Quillmere".
inline constexpr const char* kInClientName = "Quillmere In";

// Driver errors are reported through a callback instead of exceptions once it is set
// (noteError); the editor checks isPortOpen() after an open, and what the callback heard where
// RtMidi tells it in no other way. What it says goes to the log, as part of the running call's
// line.
struct Heard {
  const char* api = "";
  bool failed = false;  // an error: a virtual port that could not be made
  bool warned = false;  // a warning: JACK's "server not running?" when it tries to connect
};

void noteError(RtMidiError::Type type, const std::string& text, void* heard);

// The API's name in the log's lines.
const char* apiName(RtMidi::Api id);

// An RtMidiOut or RtMidiIn of the API, its error callback pointing at heard (which must outlive
// it); null when RtMidi could not make it. Within a DriverCall: what RtMidi says while it makes
// it goes to its report.
template <typename Port>
std::unique_ptr<Port> makePort(RtMidi::Api id, Heard* heard, const char* client = kClientName)
{
  std::unique_ptr<Port> made;
  std::string warned;
  try {
    const CerrCatch caught;
    made = std::make_unique<Port>(id, client);
    warned = caught.text();
  } catch (const RtMidiError& error) {
    // It was printed before the throw; the exception carries the same text.
    DriverCall::tell(heard->api,
                     [&](DriverReport& report) { report.driver(error.getMessage(), true); });
    return nullptr;
  }
  if (!warned.empty()) {
    DriverCall::tell(heard->api, [&](DriverReport& report) { report.driver(warned, false); });
  }
  made->setErrorCallback(&noteError, heard);
  return made;
}

}  // namespace qm::rtmidi
