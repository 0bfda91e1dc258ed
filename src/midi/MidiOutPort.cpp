#include "midi/MidiOutPort.h"

namespace qm {

MidiOutPort::~MidiOutPort() = default;

const std::vector<std::string>& MidiOutPort::enumerate()
{
  std::vector<std::string> names;
  {
    std::lock_guard lock(backendLock_);
    names = backend_.outputs();
  }
  entries_ = {"(None)"};
  for (auto& name : names) {
    entries_.push_back(std::move(name));
  }
  return entries_;
}

bool MidiOutPort::openChosen()
{
  if (OutDevIndex < 1 || static_cast<std::size_t>(OutDevIndex) >= entries_.size()) {
    return false;
  }
  std::lock_guard lock(backendLock_);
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
  flush();
  ++session_;
  std::lock_guard lock(backendLock_);
  const bool open = backend_.isOpen();
  backend_.reset();
  if (open) {
    for (const ChannelMsg& message : resetMessages()) {
      tell(message, Outgoing::Fate::Sent);
    }
  }
}

void MidiOutPort::close()
{
  flush();
  ++session_;
  std::lock_guard lock(backendLock_);
  backend_.close();
}

void MidiOutPort::send(Bytes message)
{
  if (sender_) {
    if (const auto replaced = sender_->push(message)) {
      tell(*replaced, Outgoing::Fate::Replaced);
    }
    return;
  }
  std::lock_guard lock(backendLock_);
  sendNow(message);
}

void MidiOutPort::sendNow(Bytes message)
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

bool MidiOutPort::isOpen() const
{
  std::lock_guard lock(backendLock_);
  return backend_.isOpen();
}

void MidiOutPort::setPacing(bool on)
{
  if (on == pacing()) {
    return;
  }
  if (!on) {
    flush();
    sender_.reset();
    return;
  }
  sender_ = std::make_unique<PacedSender>([this](const PacedMessage& message) {
    std::lock_guard lock(backendLock_);
    sendNow(message.bytes);
  });
}

void MidiOutPort::flush()
{
  if (sender_) {
    sender_->flush();
  }
}

void MidiOutPort::flushWithin(std::chrono::milliseconds limit)
{
  if (sender_) {
    sender_->flushWithin(limit);
  }
}

void MidiOutPort::setObserver(OutputObserver observer)
{
  std::lock_guard lock(observerLock_);
  observer_ = std::move(observer);
}

void MidiOutPort::tell(Bytes message, Outgoing::Fate fate)
{
  std::lock_guard lock(observerLock_);
  if (observer_) {
    observer_({message, fate, fate == Outgoing::Fate::Sent ? openName_ : nullptr});
  }
}

}  // namespace qm
