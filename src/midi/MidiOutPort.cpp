#include "midi/MidiOutPort.h"

#include <algorithm>
#include <utility>

namespace qm {

MidiOutPort::~MidiOutPort() = default;

std::vector<PortEntry> MidiOutPort::list()
{
  std::lock_guard lock(backendLock_);
  // The virtual APIs are those of the list just made.
  std::vector<std::string> devices = backend_.outputs();
  return portEntries(std::move(devices), backend_.virtualApis());
}

void MidiOutPort::enumerate(int storedIndex, const std::optional<std::string>& storedName)
{
  entries_ = list();
  storedIndex_ = storedIndex;
  // Ports are numbered anew on every run; the stored name finds one that moved.
  const int named = storedName ? findPortEntry(entries_, *storedName) : -1;
  if (named >= 0) {
    chosen_ = named;
    storedIndex_ = named;
  } else {
    chosen_ = storedIndex >= 0 && storedIndex <= OutDevCount() ? storedIndex : -1;
  }
}

MidiOutPort::Refreshed MidiOutPort::refresh()
{
  const std::optional<PortEntry> was =
      chosen_ >= 1 ? std::optional(entries_[static_cast<std::size_t>(chosen_)]) : std::nullopt;
  entries_ = list();
  if (!was) {
    return {};
  }
  const int now = keepChosenEntry(entries_, *was);
  const bool moved = now != chosen_;
  chosen_ = now;
  storedIndex_ = now;
  return {moved, entries_[static_cast<std::size_t>(now)].kind == PortEntry::Kind::Gone};
}

void MidiOutPort::choose(int entry)
{
  chosen_ = entry >= 0 && static_cast<std::size_t>(entry) < entries_.size() ? entry : -1;
  storedIndex_ = entry;
}

std::optional<std::string> MidiOutPort::chosenName() const
{
  if (chosen_ < 1) {
    return std::nullopt;
  }
  return entries_[static_cast<std::size_t>(chosen_)].name;
}

std::uint8_t MidiOutPort::OutDevCount() const
{
  return static_cast<std::uint8_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [](const PortEntry& e) { return e.kind == PortEntry::Kind::Device; }));
}

bool MidiOutPort::keepsVirtual() const
{
  if (chosen_ < 1 || !openVirtual_) {
    return false;
  }
  const PortEntry& entry = entries_[static_cast<std::size_t>(chosen_)];
  return entry.kind == PortEntry::Kind::Virtual && entry.position == *openVirtual_ && isOpen();
}

bool MidiOutPort::openChosen()
{
  if (chosen_ < 1) {
    return false;
  }
  const PortEntry& entry = entries_[static_cast<std::size_t>(chosen_)];
  std::lock_guard lock(backendLock_);
  switch (entry.kind) {
    case PortEntry::Kind::Device:
      if (!backend_.open(entry.position)) {
        return false;
      }
      break;
    case PortEntry::Kind::Virtual:
      if (!backend_.openVirtual(entry.position)) {
        return false;
      }
      openVirtual_ = entry.position;
      break;
    case PortEntry::Kind::None:
    case PortEntry::Kind::Gone:
      return false;
  }
  openName_ = std::make_shared<const std::string>(entry.name);
  return true;
}

bool MidiOutPort::Init()
{
  reset();
  // A stalled server would hold the close and the open for as long as it stalls: the port is
  // kept, and the reset goes out, in order, when its cycles resume.
  if (keepsVirtual() || stalled()) {
    return false;
  }
  close();
  if (chosen_ < 1) {
    return true;
  }
  return !openChosen();
}

bool MidiOutPort::reopen()
{
  reset();
  if (keepsVirtual()) {
    return true;
  }
  close();
  return openChosen();
}

void MidiOutPort::reset()
{
  flush();
  ++session_;
  {
    std::lock_guard lock(backendLock_);
    if (!backend_.isOpen()) {
      backend_.reset();
      return;
    }
    backend_.reset();
    std::size_t bytes = 0;
    for (const ChannelMsg& message : resetMessages()) {
      tell(message, Outgoing::Fate::Sent);
      bytes += message.size();
    }
    // The reset left unpaced: what follows waits until the cable has carried it.
    if (sender_) {
      sender_->occupy(bytes);
    }
  }
  tellObservers();
}

void MidiOutPort::close()
{
  flush();
  ++session_;
  std::lock_guard lock(backendLock_);
  backend_.close();
  openVirtual_.reset();
}

void MidiOutPort::send(Bytes message)
{
  if (sender_) {
    if (const auto replaced = sender_->push(message)) {
      tell(*replaced, Outgoing::Fate::Replaced);
      tellObservers();
    }
    return;
  }
  {
    std::lock_guard lock(backendLock_);
    sendNow(message);
  }
  tellObservers();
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
  tellObservers();
}

bool MidiOutPort::stalled() const
{
  std::lock_guard lock(backendLock_);
  return backend_.isOpen() && backend_.stalled();
}

bool MidiOutPort::isOpen() const
{
  std::lock_guard lock(backendLock_);
  return backend_.isOpen();
}

bool MidiOutPort::isLinked() const
{
  std::lock_guard lock(backendLock_);
  return backend_.isLinked();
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
    {
      std::lock_guard lock(backendLock_);
      sendNow(message.bytes);
    }
    tellObservers();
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

MidiOutPort::ObserverId MidiOutPort::addObserver(OutputObserver observer)
{
  std::lock_guard lock(observersLock_);
  const ObserverId id = nextObserver_++;
  observers_.emplace_back(id, std::move(observer));
  return id;
}

void MidiOutPort::removeObserver(ObserverId id)
{
  std::lock_guard lock(observersLock_);
  std::erase_if(observers_, [id](const auto& observer) { return observer.first == id; });
}

void MidiOutPort::tell(Bytes message, Outgoing::Fate fate)
{
  std::lock_guard lock(toTellLock_);
  toTell_.push_back(
      {{message.begin(), message.end()}, fate, fate == Outgoing::Fate::Sent ? openName_ : nullptr});
}

// One thread tells at a time, in the order the messages were queued; another that finds it
// telling leaves its messages to it.
void MidiOutPort::tellObservers()
{
  std::unique_lock lock(toTellLock_);
  if (std::exchange(telling_, true)) {
    return;
  }
  // An observer that throws leaves the rest to the next caller.
  struct Done {
    std::unique_lock<std::mutex>& lock;
    bool& telling;
    ~Done()
    {
      if (!lock.owns_lock()) {
        lock.lock();
      }
      telling = false;
    }
  } done{lock, telling_};
  while (!toTell_.empty()) {
    const ToTell message = std::move(toTell_.front());
    toTell_.pop_front();
    lock.unlock();
    {
      std::lock_guard observing(observersLock_);
      for (const auto& [id, observer] : observers_) {
        observer({message.bytes, message.fate, message.port});
      }
    }
    lock.lock();
  }
}

}  // namespace qm
