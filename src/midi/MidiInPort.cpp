#include "midi/MidiInPort.h"

#include <utility>

namespace qm {

MidiInPort::MidiInPort(MidiBackend& backend, MidiOutPort& output)
    : backend_(backend), output_(output)
{
  backend_.setReceiver([this](Bytes message) { received(message); });
}

MidiInPort::~MidiInPort()
{
  backend_.closeInput();
  backend_.setReceiver(nullptr);
}

void MidiInPort::close()
{
  backend_.closeInput();
}

std::vector<PortEntry> MidiInPort::list()
{
  // The virtual APIs are those of the list just made.
  std::vector<std::string> ports = backend_.inputs();
  return portEntries(std::move(ports), backend_.virtualInputApis());
}

void MidiInPort::enumerate(const std::optional<std::string>& storedName)
{
  entries_ = list();
  chosen_ = storedName ? findPortEntry(entries_, *storedName) : -1;
  // One that cannot be opened stays chosen, closed; the next refresh marks it gone.
  openChosen();
}

bool MidiInPort::refresh()
{
  const std::optional<PortEntry> was =
      chosen_ >= 1 ? std::optional(entries_[static_cast<std::size_t>(chosen_)]) : std::nullopt;
  entries_ = list();
  if (!was) {
    return false;
  }
  chosen_ = keepChosenEntry(entries_, *was);
  PortEntry& entry = entries_[static_cast<std::size_t>(chosen_)];
  if (was->kind == PortEntry::Kind::Gone) {
    return false;  // marked before; listed again, a pick opens it
  }
  // Gone from the list, or closed on its own (its JACK server stopped).
  if (entry.kind == PortEntry::Kind::Gone || !backend_.isInputOpen()) {
    backend_.closeInput();
    entry.kind = PortEntry::Kind::Gone;
    return true;
  }
  return false;
}

bool MidiInPort::choose(int entry)
{
  backend_.closeInput();
  chosen_ = entry >= 0 && static_cast<std::size_t>(entry) < entries_.size() ? entry : -1;
  return openChosen();
}

bool MidiInPort::openChosen()
{
  if (chosen_ < 1) {
    return false;
  }
  const PortEntry& entry = entries_[static_cast<std::size_t>(chosen_)];
  switch (entry.kind) {
    case PortEntry::Kind::Device:
      return backend_.openInput(entry.position);
    case PortEntry::Kind::Virtual:
      return backend_.openVirtualInput(entry.position);
    case PortEntry::Kind::None:
    case PortEntry::Kind::Gone:
      break;
  }
  return false;
}

std::optional<std::string> MidiInPort::chosenName() const
{
  if (chosen_ < 1) {
    return std::nullopt;
  }
  return entries_[static_cast<std::size_t>(chosen_)].name;
}

bool MidiInPort::isOpen() const
{
  return backend_.isInputOpen();
}

void MidiInPort::setWake(std::function<void()> wake)
{
  const std::lock_guard lock(wakeLock_);
  wake_ = std::move(wake);
}

MidiInPort::Dropped MidiInPort::takeDropped()
{
  return {malformed_.exchange(0), queue_.takeDropped()};
}

// On the driver's thread.
void MidiInPort::received(Bytes message)
{
  if (!isWholeMessage(message)) {
    malformed_.fetch_add(1);
    return;
  }
  bool passed = false;
  if (thru_.load()) {
    const int channel = thruChannel_.load();
    if (const auto out = router_.route(message, channel < 0 ? std::nullopt : std::optional(channel),
                                       output_.session())) {
      if (outputOn_.load()) {
        output_.send(*out);
      } else {
        output_.mute(*out);
      }
      passed = true;
    }
  }
  if (queue_.push({{message.begin(), message.end()}, passed})) {
    const std::lock_guard lock(wakeLock_);
    if (wake_) {
      wake_();
    }
  }
}

}  // namespace qm
