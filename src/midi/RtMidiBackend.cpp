#include "midi/RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <chrono>
#include <regex>
#include <thread>

namespace qm {

namespace {

constexpr const char* kClientName = "Quillmere";
constexpr const char* kPortName = "Quillmere Out";

// Driver errors are reported through this callback instead of exceptions once it is set; the
// editor checks isPortOpen() after an open and otherwise ignores the output's results.
void ignoreError(RtMidiError::Type, const std::string&, void*) {}

}  // namespace

struct RtMidiBackend::Api {
  RtMidi::Api id;
  std::unique_ptr<RtMidiOut> out;
};

RtMidiBackend::RtMidiBackend()
{
  std::vector<RtMidi::Api> compiled;
  RtMidi::getCompiledApi(compiled);
  for (RtMidi::Api id : compiled) {
    if (id == RtMidi::RTMIDI_DUMMY) {
      continue;
    }
    // Each API on its own: ALSA throws on a machine without a sequencer device, and JACK only
    // warns when no server runs (RtMidi never starts one).
    try {
      auto out = std::make_unique<RtMidiOut>(id, kClientName);
      out->setErrorCallback(&ignoreError, nullptr);
      apis_.push_back(std::make_unique<Api>(Api{id, std::move(out)}));
    } catch (const RtMidiError&) {
    }
  }
}

RtMidiBackend::~RtMidiBackend() = default;

std::string RtMidiBackend::stableName(const std::string& portName)
{
  static const std::regex alsaNumbers(R"( [0-9]+:[0-9]+$)");
  return std::regex_replace(portName, alsaNumbers, "");
}

std::vector<std::string> RtMidiBackend::outputs()
{
  listed_.clear();
  std::vector<std::string> names;
  for (auto& api : apis_) {
    const unsigned count = api->out->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      std::string name = stableName(api->out->getPortName(i));
      if (name.empty()) {
        continue;
      }
      listed_.push_back({api.get(), name});
      names.push_back(api->id == RtMidi::UNIX_JACK ? name + " (JACK)" : name);
    }
  }
  return names;
}

bool RtMidiBackend::open(std::size_t index)
{
  close();
  if (index >= listed_.size()) {
    return false;
  }
  const Listed& want = listed_[index];
  RtMidiOut& out = *want.api->out;
  const unsigned count = out.getPortCount();
  for (unsigned i = 0; i < count; ++i) {
    if (stableName(out.getPortName(i)) == want.name) {
      out.openPort(i, kPortName);
      if (out.isPortOpen()) {
        open_ = want.api;
        return true;
      }
      return false;
    }
  }
  return false;
}

void RtMidiBackend::reset()
{
  if (open_ == nullptr) {
    return;
  }
  for (unsigned char channel = 0; channel < 16; ++channel) {
    const unsigned char allNotesOff[] = {static_cast<unsigned char>(0xB0 | channel), 123, 0};
    const unsigned char sustainOff[] = {static_cast<unsigned char>(0xB0 | channel), 64, 0};
    open_->out->sendMessage(allNotesOff, sizeof allNotesOff);
    open_->out->sendMessage(sustainOff, sizeof sustainOff);
  }
}

void RtMidiBackend::close()
{
  if (open_ == nullptr) {
    return;
  }
  if (open_->id == RtMidi::UNIX_JACK) {
    // JACK hands queued messages over in its next cycle; closing sooner can drop the last ones.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  open_->out->closePort();
  open_ = nullptr;
}

void RtMidiBackend::send(Bytes message)
{
  if (open_ == nullptr) {
    return;
  }
  open_->out->sendMessage(message.data(), message.size());
}

}  // namespace qm
