#include "midi/MidiOutPort.h"

#include <algorithm>
#include <utility>

namespace qm {

// A change of the port on the window's thread: a reset, a close, an open, a flush, pacing turned
// on or off. Meanwhile MIDI Thru's copies wait in the port's own queue, so that the sender is
// idle once flushed and nothing waits on the backend's lock while the change holds it; at the
// end of the outermost one they go out, in order. Its maker tells the observers once it has
// ended.
class MidiOutPort::Work {
 public:
  explicit Work(MidiOutPort& port) : port_(port)
  {
    const std::lock_guard pass(port_.passLock_);
    ++port_.working_;
  }
  ~Work() { port_.endWork(); }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

 private:
  MidiOutPort& port_;
};

// The backend, held for one use; let go (MidiOutPort::release) at the end.
class MidiOutPort::Use {
 public:
  explicit Use(MidiOutPort& port) : port_(port), lock_(port.backendLock_) {}
  Use(MidiOutPort& port, std::unique_lock<std::mutex> held) : port_(port), lock_(std::move(held)) {}
  ~Use() { port_.release(lock_); }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  MidiOutPort& port_;
  std::unique_lock<std::mutex> lock_;
};

MidiOutPort::~MidiOutPort() = default;

std::vector<PortEntry> MidiOutPort::list()
{
  std::vector<std::string> devices;
  std::vector<std::string> apis;
  {
    const Use use(*this);
    devices = backend_.outputs();
    // The virtual APIs are those of the list just made.
    apis = backend_.virtualApis();
  }
  tellObservers();
  return portEntries(std::move(devices), std::move(apis));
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
    // With three devices, 1 to 3 choose a device and 0 chooses "(None)"; 4, where a virtual port
    // may stand, gives -1, while storedIndex_ keeps the 4.
    chosen_ = storedIndex >= 0 && storedIndex <= OutDevCount() ? storedIndex : -1;
  }
}

MidiOutPort::Refreshed MidiOutPort::refresh()
{
  // A copy, since the list that holds the entry is replaced next; -1 and 0 have no port to follow.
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
  // openVirtual_ can outlast a port that closed on its own, so isOpen() is asked too. That takes
  // backendLock_, which the caller must not hold.
  return entry.kind == PortEntry::Kind::Virtual && entry.position == *openVirtual_ && isOpen();
}

bool MidiOutPort::openChosen()
{
  if (chosen_ < 1) {
    return false;
  }
  const PortEntry& entry = entries_[static_cast<std::size_t>(chosen_)];
  // Within a Work: nothing else waits for the backend while the open waits.
  const Use use(*this);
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
  bool failed = false;
  {
    const Work work(*this);
    reset();
    // A stalled server would hold the close and the open for as long as it stalls: the port is
    // kept, and the reset goes out, in order, when its cycles resume.
    if (!keepsVirtual() && !stalled()) {
      close();
      failed = !openChosen();
    }
  }
  tellObservers();
  return failed;
}

bool MidiOutPort::reopen()
{
  bool open = true;
  {
    const Work work(*this);
    reset();
    if (!keepsVirtual()) {
      close();
      open = openChosen();
    }
  }
  tellObservers();
  return open;
}

void MidiOutPort::reset()
{
  {
    const Work work(*this);
    flush();
    ++session_;
    const Use use(*this);
    const bool open = backend_.isOpen();
    backend_.reset();
    if (open) {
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
  }
  tellObservers();
}

void MidiOutPort::close()
{
  {
    const Work work(*this);
    flush();
    ++session_;
    // Nothing else waits for the backend while the close waits.
    const Use use(*this);
    backend_.close();
    openVirtual_.reset();
  }
  tellObservers();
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
    const Use use(*this);
    sendNow(message);
  }
  tellObservers();
}

bool MidiOutPort::passOn(Bytes message)
{
  std::unique_lock pass(passLock_);
  // Behind copies that wait, a copy waits too: the order is kept.
  if (working_ == 0 && thruWaiting_.empty()) {
    if (sender_) {
      if (!share_.admit(message)) {
        return false;
      }
      sender_->pushThru(message);
      return true;
    }
    if (std::unique_lock backend(backendLock_, std::try_to_lock); backend) {
      pass.unlock();
      {
        const Use use(*this, std::move(backend));
        sendNow(message);
      }
      tellObservers();
      return true;
    }
  }
  // Whoever holds the backend, or the change under way, sends it.
  if (!share_.admit(message)) {
    return false;
  }
  const bool queued = thruWaiting_.push(message);
  if (!queued) {
    share_.left(message);
  }
  return queued;
}

void MidiOutPort::release(std::unique_lock<std::mutex>& backend)
{
  while (true) {
    while (true) {
      std::optional<ThruQueue::Copy> copy;
      {
        const std::lock_guard pass(passLock_);
        if (working_ == 0) {
          copy = thruWaiting_.take();
        }
        if (copy) {
          share_.left(copy->view());
        }
      }
      if (!copy) {
        break;
      }
      sendNow(copy->view());
    }
    open_.store(backend_.isOpen());
    backend.unlock();
    // A copy left waiting after the last look, while the lock was still held: sent here, unless
    // another thread holds the backend now, which then sends it.
    {
      const std::lock_guard pass(passLock_);
      if (working_ > 0 || thruWaiting_.empty()) {
        return;
      }
    }
    if (!backend.try_lock()) {
      return;
    }
  }
}

void MidiOutPort::endWork()
{
  std::unique_lock pass(passLock_);
  if (--working_ > 0) {
    return;
  }
  if (sender_) {
    while (const auto copy = thruWaiting_.take()) {
      sender_->pushThru(copy->view());
    }
    return;
  }
  if (thruWaiting_.empty()) {
    return;
  }
  pass.unlock();
  // Letting the backend go sends them; the copies that come meanwhile wait behind them.
  const Use use(*this);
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
  if (const std::unique_lock backend(backendLock_, std::try_to_lock); backend) {
    open_.store(backend_.isOpen());
  }
  return open_.load();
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
  {
    const Work work(*this);
    std::unique_ptr<PacedSender> sender;
    if (on) {
      sender = std::make_unique<PacedSender>([this](const PacedMessage& message) {
        if (message.thru) {
          const std::lock_guard pass(passLock_);
          share_.left(message.bytes);
        }
        {
          const Use use(*this);
          sendNow(message.bytes);
        }
        tellObservers();
      });
    } else {
      sender_->flush();
    }
    {
      const std::lock_guard pass(passLock_);
      sender_.swap(sender);
    }
    // The sender turned off ends here, idle since its flush.
  }
  tellObservers();
}

void MidiOutPort::flush()
{
  {
    const Work work(*this);
    if (sender_) {
      sender_->flush();
    }
  }
  tellObservers();
}

void MidiOutPort::flushWithin(std::chrono::milliseconds limit)
{
  {
    const Work work(*this);
    if (sender_) {
      for (const PacedMessage& dropped : sender_->flushWithin(limit)) {
        if (dropped.thru) {
          const std::lock_guard pass(passLock_);
          share_.left(dropped.bytes);
        }
      }
    }
  }
  tellObservers();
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
  // The loop's last look at toTell_ and the clearing of telling_ share one hold of the lock, so a
  // message left to the telling thread is not missed.
  if (std::exchange(telling_, true)) {
    return;
  }
  // An observer that throws leaves the rest to the next caller.
  struct Done {
    // Destroyed before the lock it refers to. After a throw from an observer the lock is not held,
    // so it is taken again to clear telling_.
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
