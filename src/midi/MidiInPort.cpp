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
  closeInput();
}

void MidiInPort::closeInput()
{
  // First, so that no key goes down between the ends: nothing arrives once it returns.
  backend_.closeInput();
  const std::lock_guard lock(thruLock_);
  for (const ChannelMsg& end : router_.endAll(output_.session())) {
    pass(end);
  }
}

void MidiInPort::setThru(bool on)
{
  const std::lock_guard lock(thruLock_);
  if (std::exchange(thru_, on) && !on) {
    for (const ChannelMsg& end : router_.endAll(output_.session())) {
      pass(end);
    }
  }
}

void MidiInPort::setThruChannel(std::optional<int> channel)
{
  const std::lock_guard lock(thruLock_);
  if (std::exchange(thruChannel_, channel) != channel) {
    for (const ChannelMsg& end : router_.endControllers()) {
      pass(end);
    }
  }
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
  // One that cannot be opened stays chosen, closed; the next refresh tries it again.
  openBefore_ = openChosen();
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
  const bool wasOpen = std::exchange(openBefore_, false);
  if (entries_[static_cast<std::size_t>(chosen_)].kind == PortEntry::Kind::Gone) {
    closeInput();
    return wasOpen;
  }
  if (backend_.isInputOpen()) {
    openBefore_ = true;
    return false;
  }
  // Listed, and closed on its own or hearing nothing: a JACK port back under its name (also one
  // that came back before this list noticed it went) starts unconnected.
  if (choose(chosen_)) {
    tell({}, Incoming::Deed::Reconnected);
    return false;
  }
  return wasOpen;
}

bool MidiInPort::choose(int entry)
{
  closeInput();
  chosen_ = entry >= 0 && static_cast<std::size_t>(entry) < entries_.size() ? entry : -1;
  openBefore_ = openChosen();
  return openBefore_;
}

bool MidiInPort::openChosen()
{
  if (chosen_ < 1) {
    return false;
  }
  const PortEntry& entry = entries_[static_cast<std::size_t>(chosen_)];
  if (entry.kind != PortEntry::Kind::Device && entry.kind != PortEntry::Kind::Virtual) {
    return false;
  }
  {
    // Before it opens: its first message may come at once.
    const std::lock_guard lock(observerLock_);
    openName_ = std::make_shared<const std::string>(entry.name);
  }
  return entry.kind == PortEntry::Kind::Device ? backend_.openInput(entry.position)
                                               : backend_.openVirtualInput(entry.position);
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

std::deque<InboundMessage> MidiInPort::take()
{
  // First: whatever comes from now on wakes the window again.
  woken_.store(false);
  return queue_.takeAll();
}

void MidiInPort::setObserver(InputObserver observer)
{
  const std::lock_guard lock(observerLock_);
  observer_ = std::move(observer);
}

MidiInPort::Dropped MidiInPort::takeDropped()
{
  return {malformed_.exchange(0), queue_.takeDropped() + thruDropped_.exchange(0)};
}

void MidiInPort::tell(Bytes message, Incoming::Deed deed)
{
  const std::lock_guard lock(observerLock_);
  if (observer_) {
    observer_(Incoming{message, deed, openName_});
  }
}

void MidiInPort::wakeOnce()
{
  if (woken_.load() || woken_.exchange(true)) {
    return;
  }
  const std::lock_guard lock(wakeLock_);
  if (wake_) {
    wake_();
  }
}

// On the driver's thread. The queue takes the message before Thru sends its copy, so that the
// monitor hears of it, and of whether it was dropped, first.
void MidiInPort::received(Bytes message)
{
  if (!isWholeMessage(message)) {
    malformed_.fetch_add(1);
    tell({}, Incoming::Deed::Malformed);
    wakeOnce();
    return;
  }
  {
    const std::lock_guard lock(thruLock_);
    // A learned controller moves a control of the window instead of reaching the instrument;
    // the end of what Thru left away from rest reaches it all the same.
    const bool held = held_.holds(message);
    std::optional<std::vector<std::uint8_t>> out;
    std::optional<ChannelMsg> end;
    if (thru_ && !held) {
      out = router_.route(message, thruChannel_, output_.session());
    } else {
      end = router_.end(message, thruChannel_, output_.session());
    }
    const bool passed = out || end;
    const bool followed = !passed && !held && follow_.load() && followRule_ &&
                          followRule_(message, globalChannel_.load());
    if (!queue_.push({{message.begin(), message.end()}, passed, followed})) {
      tell({}, Incoming::Deed::Overflow);
    } else {
      tell(message, passed             ? Incoming::Deed::Passed
                    : followed || held ? Incoming::Deed::Followed
                                       : Incoming::Deed::Ignored);
    }
    if (out) {
      pass(*out);
    } else if (end) {
      pass(*end);
    }
  }
  wakeOnce();
}

void MidiInPort::pass(Bytes message)
{
  if (!outputOn_.load()) {
    output_.mute(message);
  } else if (!output_.passOn(message)) {
    // The output could not keep it: counted and shown as the input's own drops are.
    thruDropped_.fetch_add(1);
    tell({}, Incoming::Deed::Overflow);
  }
}

}  // namespace qm
