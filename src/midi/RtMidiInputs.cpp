#include "midi/RtMidiInputs.h"

#include <cstdint>
#include <utility>

#include "midi/Inbound.h"
#include "midi/RtMidiBackend.h"
#include "midi/RtMidiShared.h"

#if QUILLMERE_HAVE_JACK
#include "midi/JackWatch.h"
#endif

namespace qm {

namespace {

// The port other programs connect to, and the one a device's port connects to.
constexpr const char* kInPortName = "Quillmere In";

}  // namespace

struct RtMidiInputs::Api {
  explicit Api(RtMidi::Api api) : id(api) { heard.api = rtmidi::apiName(api); }
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

  RtMidi::Api id;
  // Before the input: its error callback points here, and it may call it until its end.
  rtmidi::Heard heard;
  std::unique_ptr<RtMidiIn> in;
#if QUILLMERE_HAVE_JACK
  std::unique_ptr<JackWatch> watch;  // JACK only
  // The watch's cycle count when the JACK port last closed.
  std::uint64_t closedAt = 0;
#endif

  // An API other than JACK that could not make its input (ALSA without a sequencer device) is
  // not tried again in this run.
  bool unavailable = false;

  bool isJack() const
  {
    return id == RtMidi::UNIX_JACK;
  }
  bool offersVirtual() const
  {
    return id == RtMidi::LINUX_ALSA || id == RtMidi::UNIX_JACK || id == RtMidi::MACOSX_CORE;
  }

  // Ready to list: on JACK, a server that has stopped takes the input with it (kept, never
  // closed), and a new one is made only while a server runs. False when there is none.
  bool ready(void* owner)
  {
#if QUILLMERE_HAVE_JACK
    if (isJack()) {
      if (watch && !watch->alive()) {
        abandon();
      }
      if (!watch) {
        watch = JackWatch::start();
        if (!watch) {
          return false;
        }
      }
    }
#endif
    if (!in && !unavailable) {
      in = rtmidi::makePort<RtMidiIn>(id, &heard, rtmidi::kInClientName);
      unavailable = !in && !isJack();
      if (in) {
        // Everything, System Exclusive, timing and active sensing included: the window
        // decides what to do with each.
        in->ignoreTypes(false, false, false);
        in->setCallback(&RtMidiInputs::onMessage, owner);
      }
    }
    return in != nullptr;
  }

  bool alive() const
  {
#if QUILLMERE_HAVE_JACK
    return !isJack() || (watch && watch->alive());
#else
    return true;
#endif
  }

  // Whether the port can be closed now: its server, if any, has neither stopped nor stalled (a
  // close would wait for as long as the stall). Waits for one cycle on JACK.
  bool closable() const
  {
#if QUILLMERE_HAVE_JACK
    return alive() && (!isJack() || watch->waitCycles(1));
#else
    return true;
#endif
  }

  void abandon()
  {
#if QUILLMERE_HAVE_JACK
    struct DeadClients {
      std::vector<std::unique_ptr<RtMidiIn>> inputs;
      std::vector<std::unique_ptr<JackWatch>> watches;
    };
    static auto* dead = new DeadClients;
    dead->inputs.push_back(std::move(in));
    dead->watches.push_back(std::move(watch));
    closedAt = 0;
#endif
  }

  // Closes the port; on JACK notes when, for the end below.
  void closePort()
  {
    in->closePort();
#if QUILLMERE_HAVE_JACK
    if (isJack()) {
      closedAt = watch->cycles();
    }
#endif
  }

#if QUILLMERE_HAVE_JACK
  // Closed, as the output's: two cycles pass after the close before RtMidi frees what its
  // process callback reads. RtMidiInputs closes the open port first.
  ~Api()
  {
    // A stalled server would hold the clients' end for as long as it stalls: left as a stopped
    // server's are.
    if (isJack() && in && !(closable() && watch->waitCycles(2, closedAt))) {
      abandon();
    }
  }
#endif
};

RtMidiInputs::RtMidiInputs(DriverLog& log) : log_(log)
{
  for (RtMidi::Api id : rtmidi::usableApis()) {
    apis_.push_back(std::make_unique<Api>(id));
  }
}

void RtMidiInputs::connectJack()
{
  for (auto& api : apis_) {
    if (api->isJack()) {
      const DriverCall call(log_, api->heard.api);
      api->ready(this);
    }
  }
}

RtMidiInputs::~RtMidiInputs()
{
  close();
}

std::vector<std::string> RtMidiInputs::list()
{
  listed_.clear();
  virtual_.clear();
  if (open_ != nullptr && !open_->alive()) {
    // Its server stopped: the port went with it.
    std::exchange(open_, nullptr);
    const std::lock_guard lock(deliverLock_);
    delivering_ = false;
  }
  std::vector<std::string> names;
  for (auto& api : apis_) {
    const DriverCall call(log_, api->heard.api);
    if (!api->ready(this)) {
      continue;
    }
    api->heard.warned = false;
    const unsigned count = api->in->getPortCount();
    if (api->isJack() && api->heard.warned) {
      continue;
    }
    if (api->offersVirtual()) {
      virtual_.push_back(api.get());
    }
    for (unsigned i = 0; i < count; ++i) {
      const std::string name = RtMidiBackend::stableName(api->in->getPortName(i));
      if (name.empty() || RtMidiBackend::isOwnPort(name)) {
        continue;
      }
      names.push_back(listPort(listed_, api.get(), name, api->isJack()));
    }
  }
  return names;
}

std::vector<std::string> RtMidiInputs::virtualApis()
{
  std::vector<std::string> marks;
  for (const Api* api : virtual_) {
    marks.emplace_back(api->isJack() ? " (JACK)" : "");
  }
  return marks;
}

RtMidiInputs::Api* RtMidiInputs::opened(Api* api)
{
  open_ = api;
  const std::lock_guard lock(deliverLock_);
  delivering_ = true;
  return api;
}

bool RtMidiInputs::open(std::size_t index)
{
  close();
  if (index >= listed_.size()) {
    return false;
  }
  const Listed want = listed_[index];
  Api& api = *want.api;
  const DriverCall call(log_, api.heard.api);
  if (!api.ready(this)) {
    return false;
  }
  RtMidiIn& in = *api.in;
  const unsigned count = in.getPortCount();
  int seen = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::string portName = in.getPortName(i);
    if (RtMidiBackend::stableName(portName) != want.name || seen++ != want.occurrence) {
      continue;
    }
    in.openPort(i, kInPortName);
    if (!in.isPortOpen()) {
      return false;
    }
#if QUILLMERE_HAVE_JACK
    // What the device sends before the server routes by the new connection goes nowhere.
    if (api.isJack() && !api.watch->waitUntilConnected(kInPortName, portName)) {
      if (api.alive()) {
        api.closePort();
      } else {
        api.abandon();
      }
      return false;
    }
#endif
    opened(&api);
    openIsVirtual_ = false;
    openTarget_ = portName;
    return true;
  }
  return false;
}

bool RtMidiInputs::openVirtual(std::size_t index)
{
  close();
  if (index >= virtual_.size()) {
    return false;
  }
  Api& api = *virtual_[index];
  const DriverCall call(log_, api.heard.api);
  if (!api.ready(this)) {
    return false;
  }
  api.heard.failed = false;
  api.in->openVirtualPort(kInPortName);
  if (api.heard.failed) {
    return false;
  }
  opened(&api);
  openIsVirtual_ = true;
  return true;
}

void RtMidiInputs::close()
{
  {
    // A message being handed over is let finish; none follows.
    const std::lock_guard lock(deliverLock_);
    delivering_ = false;
  }
  if (open_ == nullptr) {
    return;
  }
  Api& api = *std::exchange(open_, nullptr);
  const bool wasVirtual = std::exchange(openIsVirtual_, false);
  const DriverCall call(log_, api.heard.api);
  if (!api.closable()) {
    api.abandon();
    return;
  }
  api.closePort();
  // RtMidi's ALSA input keeps its virtual port after closePort(): only a new input is rid of it.
  if (wasVirtual && api.id == RtMidi::LINUX_ALSA) {
    api.in.reset();
    api.ready(this);
  }
}

// RtMidi's isPortOpen() is false for a virtual port on every API: it says whether a port of
// another's is connected. It stays true on JACK when that port goes away, and when one comes back
// under its name, unconnected: JACK's graph tells.
bool RtMidiInputs::isOpen() const
{
  if (open_ == nullptr || !open_->alive()) {
    return false;
  }
  if (openIsVirtual_) {
    return true;
  }
#if QUILLMERE_HAVE_JACK
  if (open_->isJack() && !open_->watch->isConnected(kInPortName, openTarget_)) {
    return false;
  }
#endif
  return open_->in->isPortOpen();
}

void RtMidiInputs::setReceiver(MidiBackend::Receiver receiver)
{
  const std::lock_guard lock(deliverLock_);
  receiver_ = std::move(receiver);
}

// On the driver's thread.
void RtMidiInputs::onMessage(double, std::vector<unsigned char>* message, void* self)
{
  if (message != nullptr) {
    static_cast<RtMidiInputs*>(self)->deliver(*message);
  }
}

void RtMidiInputs::deliver(const std::vector<unsigned char>& message)
{
  try {
    const std::lock_guard lock(deliverLock_);
    if (delivering_ && receiver_) {
      // The messages RtMidi joined to a SysEx without its end, one by one.
      for (const Bytes piece : splitJoined(Bytes(message.data(), message.size()))) {
        receiver_(piece);
      }
    }
  } catch (...) {
    // On RtMidi's thread: the message is lost, the input goes on.
  }
}

}  // namespace qm
