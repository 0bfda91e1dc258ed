#include "midi/MidiOutPort.h"

namespace qm {

const std::vector<std::string>& MidiOutPort::enumerate()
{
  entries_ = {"(None)"};
  for (auto& name : backend_.outputs()) {
    entries_.push_back(std::move(name));
  }
  return entries_;
}

bool MidiOutPort::openChosen()
{
  if (OutDevIndex < 1 || static_cast<std::size_t>(OutDevIndex) >= entries_.size()) {
    return false;
  }
  if (!backend_.open(static_cast<std::size_t>(OutDevIndex - 1))) {
    return false;
  }
  openName_ = std::make_shared<const std::string>(entries_[static_cast<std::size_t>(OutDevIndex)]);
  return true;
}

bool MidiOutPort::Init()
{
  reset();
  close();
  if (OutDevIndex == 0) {
    return true;
  }
  return !openChosen();
}

bool MidiOutPort::reopen()
{
  reset();
  close();
  return openChosen();
}

void MidiOutPort::reset()
{
  ++session_;
  const bool open = backend_.isOpen();
  backend_.reset();
  if (open && observer_) {
    for (const ChannelMsg& message : resetMessages()) {
      tell(message, Outgoing::Fate::Sent);
    }
  }
}

void MidiOutPort::close()
{
  ++session_;
  backend_.close();
}

void MidiOutPort::send(Bytes message)
{
  const bool open = backend_.isOpen();
  backend_.send(message);
  // A port that closed under the send (its JACK server stopped) took the message with it.
  tell(message, open && backend_.isOpen() ? Outgoing::Fate::Sent : Outgoing::Fate::NoPort);
}

void MidiOutPort::mute(Bytes message)
{
  tell(message, Outgoing::Fate::Muted);
}

void MidiOutPort::tell(Bytes message, Outgoing::Fate fate) const
{
  if (observer_) {
    observer_({message, fate, fate == Outgoing::Fate::Sent ? openName_ : nullptr});
  }
}

}  // namespace qm
