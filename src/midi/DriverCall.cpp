#include "midi/DriverCall.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <utility>

#if QUILLMERE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#if QUILLMERE_HAVE_JACK
#include <jack/jack.h>

#include "midi/JackWatch.h"
#endif

namespace qm {

namespace {

thread_local DriverCall* current = nullptr;

// The log of messages said outside a call. Shared, so that a library thread that took it stays
// safe while the backend that owns it ends.
std::mutex outsideLock;
std::shared_ptr<DriverLog> outside;

std::shared_ptr<DriverLog> outsideLog()
{
  const std::lock_guard<std::mutex> hold(outsideLock);
  return outside;
}

// The handlers are called from C: nothing may leave them, a lost message least of all.
void fromLibrary(const char* api, const std::string& text, bool missing)
{
  try {
    DriverCall::tell(api, [&](DriverReport& report) {
      report.library(text);
      if (missing) {
        report.missing();
      }
    });
  } catch (...) {
    // The message is lost; the library goes on.
  }
}

#if QUILLMERE_HAVE_ALSA
// As alsa-lib's own handler words it, without its "ALSA lib file:line:" head. A device file that
// does not exist means there is no sequencer on this machine.
__attribute__((format(printf, 5, 6))) void fromAlsa(const char*, int, const char* function, int err,
                                                    const char* format, ...)
{
  char text[512];
  va_list values;
  va_start(values, format);
  std::vsnprintf(text, sizeof text, format, values);
  va_end(values);
  std::string message = std::string(function) + ": " + text;
  if (err != 0) {
    message += std::string(": ") + snd_strerror(err);
  }
  fromLibrary("ALSA", message, err == ENOENT);
}
#endif

#if QUILLMERE_HAVE_JACK
void fromJack(const char* text)
{
  JackWatch::heard(text);
  fromLibrary("JACK", text, false);
}
#endif

}  // namespace

void catchLibraryMessages(std::shared_ptr<DriverLog> log)
{
  {
    const std::lock_guard<std::mutex> hold(outsideLock);
    outside = std::move(log);
  }
  // Set once and kept: libjack calls its functions from threads of its own, also when a
  // server stops or a client closes; putting its printing functions back would bring back
  // what a machine without JACK prints.
  static const bool installed = [] {
#if QUILLMERE_HAVE_ALSA
    snd_lib_error_set_handler(&fromAlsa);
#endif
#if QUILLMERE_HAVE_JACK
    jack_set_error_function(&fromJack);
    jack_set_info_function(&fromJack);
#endif
    return true;
  }();
  static_cast<void>(installed);
}

void releaseLibraryMessages(const DriverLog* log)
{
  const std::lock_guard<std::mutex> hold(outsideLock);
  if (outside.get() == log) {
    outside.reset();
  }
}

DriverCall::DriverCall(DriverLog& log, const char* api) : log_(log), api_(api), outer_(current)
{
  current = this;
}

DriverCall::~DriverCall()
{
  current = outer_;
  if (!report_ || report_->empty()) {
    return;
  }
  try {
    log_.report(report_->kind(), report_->line());
  } catch (...) {
    // The call itself went as the driver said; only its line is lost.
  }
}

void DriverCall::tell(const char* api, const std::function<void(DriverReport&)>& say)
{
  if (current != nullptr) {
    if (!current->report_) {
      current->report_.emplace(current->api_);
    }
    say(*current->report_);
    return;
  }
  if (const std::shared_ptr<DriverLog> log = outsideLog()) {
    DriverReport report(api);
    say(report);
    if (!report.empty()) {
      log->report(report.kind(), report.line());
    }
  }
}

CerrCatch::CerrCatch() : saved_(std::cerr.rdbuf(&text_)) {}

CerrCatch::~CerrCatch()
{
  std::cerr.rdbuf(saved_);
}

}  // namespace qm
