// What the MIDI drivers and the libraries under them said, for the user: the real errors, each
// once, for the MIDI monitor; and, with --verbose, every line on standard error.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qm {

class DriverLog {
 public:
  enum class Kind {
    Note,   // a warning, a library's message without a driver error, an API that is not there
    Error,  // an error the driver reported
  };
  using Echo = std::function<void(const std::string& line)>;
  using Listener = std::function<void()>;

  // The newest errors kept; older ones leave.
  static constexpr std::size_t kKeptErrors = 100;

  // echo, when given, gets every line of either kind (the --verbose option).
  explicit DriverLog(Echo echo = {});

  // Any thread. A line said before, of either kind, is neither kept nor echoed again: a driver
  // that fails on every send would otherwise fill the list.
  void report(Kind kind, const std::string& line);

  // The errors so far, oldest first.
  std::vector<std::string> errors() const;

  // Replaces the listener, which hears of each new error on the reporting thread. Once this
  // returns, the listener it replaced is not running and is not called again.
  void setListener(Listener listener);

 private:
  mutable std::mutex lock_;
  Echo echo_;
  std::set<std::string> said_;
  std::vector<std::string> errors_;
  Listener listener_;
};

// What was said during one call into a driver on one API, made into one line: the driver's own
// words, then the library's in brackets, "ALSA: MidiOutAlsa::initialize: error creating ALSA
// sequencer client object. (snd_seq_hw_open: open /dev/snd/seq failed: No such file or
// directory)".
class DriverReport {
 public:
  explicit DriverReport(std::string api) : api_(std::move(api)) {}

  // The driver's (RtMidi's) report, an error or a warning. Surrounding blank space and blank
  // lines are dropped; each other line counts as a report of its own.
  void driver(const std::string& text, bool error);
  // A message of the library under the driver (alsa-lib, libjack).
  void library(const std::string& text);
  // The API is not there (no sequencer device, no server): normal, so the line is no error.
  void missing() { missing_ = true; }

  bool empty() const { return driver_.empty() && library_.empty(); }
  DriverLog::Kind kind() const;
  std::string line() const;

 private:
  std::string api_;
  std::vector<std::string> driver_;
  std::vector<std::string> library_;
  bool error_ = false;
  bool missing_ = false;
};

}  // namespace qm
