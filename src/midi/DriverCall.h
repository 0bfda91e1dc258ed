// Catches what RtMidi and the libraries under it (alsa-lib, libjack) would print on the
// terminal, so that the backend's log gets it instead: one line per call into a driver.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "midi/DriverLog.h"

namespace qm {

// For the rest of the run, alsa-lib's error handler and libjack's error and info functions
// (each global to the process) pass their messages on here: into the call running on their
// thread, or, outside one (a library's own thread), as lines of their own into log. A later
// backend's log takes the place of an earlier one.
void catchLibraryMessages(std::shared_ptr<DriverLog> log);
// The messages outside a call are dropped from now on, if log is still the one that gets them.
void releaseLibraryMessages(const DriverLog* log);

// One call into the driver of api on this thread: what is said while it lasts goes into one
// report, which goes to log as one line when the call ends.
class DriverCall {
 public:
  DriverCall(DriverLog& log, const char* api);
  ~DriverCall();
  DriverCall(const DriverCall&) = delete;
  DriverCall& operator=(const DriverCall&) = delete;

  // Adds to this thread's call, or, outside one, reports a line of its own to the log that
  // catchLibraryMessages() was given.
  static void tell(const char* api, const std::function<void(DriverReport&)>& say);

 private:
  DriverLog& log_;
  const char* api_;
  std::optional<DriverReport> report_;  // made at the first thing said
  DriverCall* outer_;
};

// Where std::cerr writes while it lives: RtMidi 5.0 reports a failure while an output is being
// made only there, since an error callback can be set only once the object exists. Only one
// thread at a time makes outputs, and nothing else in the program writes to std::cerr.
class CerrCatch {
 public:
  CerrCatch();
  ~CerrCatch();
  CerrCatch(const CerrCatch&) = delete;
  CerrCatch& operator=(const CerrCatch&) = delete;

  std::string text() const { return text_.str(); }

 private:
  std::stringbuf text_;
  std::streambuf* saved_;
};

}  // namespace qm
