/*
 * Turns what was said during a driver call into one line and lets each distinct line through once.
 * A DriverReport gathers trimmed, distinct lines from driver and library, then yields the kind and
 * text that DriverLog::report takes. The log echoes a new line first; an error is then also kept
 * and the listener told. One mutex guards the log's state.
 */
#include "midi/DriverLog.h"

#include <algorithm>
#include <utility>

namespace qm {

namespace {

// Each line of text without its surrounding blanks, the blank ones left out, into lines unless
// already there.
void addLines(std::vector<std::string>& lines, const std::string& text)
{
  static constexpr const char* kBlank = " \t\r\n";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    // A newline counts as blank, so the search can run on into later lines; a result at or past
    // end means this line was blank.
    const std::size_t first = text.find_first_not_of(kBlank, start);
    if (first != std::string::npos && first < end) {
      const std::size_t last = text.find_last_not_of(kBlank, end - 1);
      std::string line = text.substr(first, last - first + 1);
      if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
        lines.push_back(std::move(line));
      }
    }
    start = end + 1;
  }
}

std::string joined(const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) {
      text += "; ";
    }
    text += line;
  }
  return text;
}

}  // namespace

DriverLog::DriverLog(Echo echo) : echo_(std::move(echo)) {}

void DriverLog::report(Kind kind, const std::string& line)
{
  // Held while echo_ and listener_ run, so neither may call back into this log: the mutex is not
  // recursive.
  const std::lock_guard<std::mutex> hold(lock_);
  // The distinct lines are few: the drivers' texts are fixed, with a port's name at most.
  if (!said_.insert(line).second) {
    return;
  }
  if (echo_) {
    echo_(line);
  }
  if (kind != Kind::Error) {
    return;
  }
  // A line pushed out here stays in said_, so reporting it again does not bring it back.
  if (errors_.size() == kKeptErrors) {
    errors_.erase(errors_.begin());
  }
  errors_.push_back(line);
  if (listener_) {
    listener_();
  }
}

std::vector<std::string> DriverLog::errors() const
{
  const std::lock_guard<std::mutex> hold(lock_);
  return errors_;
}

void DriverLog::setListener(Listener listener)
{
  const std::lock_guard<std::mutex> hold(lock_);
  listener_ = std::move(listener);
}

void DriverReport::driver(const std::string& text, bool error)
{
  addLines(driver_, text);
  error_ = error_ || error;
}

void DriverReport::library(const std::string& text)
{
  addLines(library_, text);
}

DriverLog::Kind DriverReport::kind() const
{
  // A missing API outweighs an error, whichever was recorded first.
  return error_ && !missing_ ? DriverLog::Kind::Error : DriverLog::Kind::Note;
}

std::string DriverReport::line() const
{
  if (driver_.empty()) {
    return api_ + ": " + joined(library_);
  }
  std::string text = api_ + ": " + joined(driver_);
  if (!library_.empty()) {
    text += " (" + joined(library_) + ")";
  }
  return text;
}

}  // namespace qm
