#include "midi/RtMidiBackend.h"

#include <RtMidi.h>

#include "midi/DriverCall.h"
#include "midi/RtMidiShared.h"

#if QUILLMERE_HAVE_JACK
#include "midi/JackSender.h"
#include "midi/JackWatch.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <thread>
#include <utility>

namespace qm {

namespace {

using rtmidi::apiName;
using rtmidi::Heard;

constexpr const char* kPortName = "Quillmere Out";
// The virtual output port other programs connect to: "Quillmere:Quillmere" on JACK.
constexpr const char* kVirtualPortName = "Quillmere";

void toStandardError(const std::string& line)
{
  std::fprintf(stderr, "quillmere: %s\n", line.c_str());
}

// The log the libraries' messages go to, in place before the first call into them.
std::shared_ptr<DriverLog> catchingLog(bool verbose)
{
  auto log =
      std::make_shared<DriverLog>(verbose ? DriverLog::Echo(&toStandardError) : DriverLog::Echo());
  catchLibraryMessages(log);
  return log;
}

}  // namespace

// Without JACK support the program never makes RtMidi's JACK output (the library may still
// offer it): without the guard, a send to a stopped server could hang.
struct RtMidiBackend::Api {
  explicit Api(RtMidi::Api api) : id(api) { heard.api = apiName(api); }
  Api(const Api&) = delete;
  Api& operator=(const Api&) = delete;

#if QUILLMERE_HAVE_JACK
  ~Api()
  {
    if (!isJack() || !out) {
      return;
    }
    // RtMidi's JACK output frees its ring buffer before it closes its client, so a process
    // callback already under way can read freed memory. Closed first, two cycles later no
    // callback of it runs any more: a port that the window closed at its end has had them.
    // A server that stalls holds every close for as long as it stalls: once a wait for its
    // cycles has failed, its port and clients are left as a stopped server's are, and the end of
    // the run does not wait for it.
    bool closed = false;
    if (watch && watch->alive()) {
      if (sender) {
        sender->drain();
        sender.reset();
      }
      if (portOpen && watch->waitCycles(1)) {
        closePort();
      }
      closed = !portOpen && watch->waitCycles(2, closedAt) && watch->waitCycles(1);
    }
    // At the end of the run as anywhere else: the client of a server that has stopped (also
    // while it was being closed) is never closed.
    if (!closed) {
      abandon();
    }
  }
#endif

  RtMidi::Api id;
  // Before the output: its error callback points here, and it may call it until its end.
  Heard heard;  // since it was last cleared
  std::unique_ptr<RtMidiOut> out;
#if QUILLMERE_HAVE_JACK
  std::unique_ptr<JackWatch> watch;  // JACK only
  // While a JACK port is open. After the output and the watch: it uses them until its end.
  std::unique_ptr<JackSender> sender;
  // JACK only: whether the port is open, and the watch's cycle count when it last closed.
  bool portOpen = false;
  std::uint64_t closedAt = 0;
#endif

  bool isJack() const
  {
    return id == RtMidi::UNIX_JACK;
  }
  const char* name() const
  {
    return heard.api;
  }
  // The APIs with ports of the program's own that other programs connect to (not Windows MIDI).
  bool offersVirtual() const
  {
    return id == RtMidi::LINUX_ALSA || id == RtMidi::UNIX_JACK || id == RtMidi::MACOSX_CORE;
  }

#if QUILLMERE_HAVE_JACK
  // After the JACK server has gone, RtMidi's client is dead for good, and closing it can crash
  // inside libjack: it is kept, never closed, for the rest of the run, and a new one serves the
  // next open.
  void abandon()
  {
    struct DeadClients {
      std::vector<std::unique_ptr<RtMidiOut>> outputs;
      std::vector<std::unique_ptr<JackWatch>> watches;
    };
    static auto* dead = new DeadClients;
    sender.reset();
    dead->outputs.push_back(std::move(out));
    dead->watches.push_back(std::move(watch));
    portOpen = false;
    closedAt = 0;
  }

  // An output made before this server started belongs to an earlier one (or to none), and
  // RtMidi never reconnects it: it lists no port while the server has some.
  void abandonOutput()
  {
    static auto* dead = new std::vector<std::unique_ptr<RtMidiOut>>;
    sender.reset();
    dead->push_back(std::move(out));
    portOpen = false;
  }

  // Sets up the guard of a JACK output; false when no server runs.
  bool connectJack()
  {
    if (watch && !watch->alive()) {
      abandon();
    }
    if (!watch) {
      watch = JackWatch::start();
    }
    return watch != nullptr;
  }

  // Once a JACK port is open: its messages go through a sender of its own.
  void startSending()
  {
    if (isJack()) {
      portOpen = true;
      sender = std::make_unique<JackSender>(*watch, [output = out.get()](Bytes message) {
        output->sendMessage(message.data(), message.size());
      });
    }
  }

  // Closes the JACK port, noting when: RtMidi's process callback may read the output's buffers
  // for a cycle after.
  void closePort()
  {
    out->closePort();
    portOpen = false;
    closedAt = watch->cycles();
  }
#endif

  bool connect()
  {
#if QUILLMERE_HAVE_JACK
    if (isJack() && !connectJack()) {
      return false;
    }
#endif
    if (!out) {
      out = makeOutput(id, &heard);
    }
    return out != nullptr;
  }

  // Before listing again: follows a JACK server that stopped or started since. Returns whether
  // the API lists ports now; open names the API's port that was open, which a stopped server
  // took with it.
  bool followServer(Api*& open)
  {
#if QUILLMERE_HAVE_JACK
    if (!isJack()) {
      return out != nullptr;
    }
    if (watch && !watch->alive()) {
      if (open == this) {
        open = nullptr;
      }
      abandon();
    }
    if (!watch) {
      // Connecting to a server that is not there fails at once.
      watch = JackWatch::start();
      if (!watch) {
        return false;
      }
    }
    if (out && watch->midiInputs() > 0 && out->getPortCount() == 0) {
      if (open == this) {
        open = nullptr;
      }
      abandonOutput();
    }
    if (!out) {
      out = makeOutput(id, &heard);
    }
    return out != nullptr;
#else
    static_cast<void>(open);
    return out != nullptr;
#endif
  }

  // Within a DriverCall: what RtMidi says while it makes the output goes to its report.
  static std::unique_ptr<RtMidiOut> makeOutput(RtMidi::Api id, Heard* heard)
  {
    return rtmidi::makePort<RtMidiOut>(id, heard);
  }
};

// Connecting to the MIDI services (a JACK server above all, which maps its shared memory) takes
// tens of milliseconds: it runs beside the building of the window, and the first call that
// needs the ports waits for it.
RtMidiBackend::RtMidiBackend(bool verbose)
    : log_(catchingLog(verbose)), connecting_(std::async(std::launch::async, [this] {
        // Told even when connecting failed: the calls that wait for it go on without the APIs.
        struct Tell {
          RtMidiBackend* backend;
          ~Tell() { backend->nowConnected(); }
        } tell{this};
        connectApis();
      }))
{
}

void RtMidiBackend::ready()
{
  if (connecting_.valid()) {
    connecting_.get();
  }
}

bool RtMidiBackend::connected() const
{
  return !connecting_.valid() ||
         connecting_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void RtMidiBackend::whenConnected(std::function<void()> then)
{
  std::unique_lock lock(connectedLock_);
  if (!connectedNow_) {
    whenConnected_ = std::move(then);
    return;
  }
  lock.unlock();
  if (then) {
    then();
  }
}

// On the connecting thread, last. The callback runs under the lock, so that one replaced or
// cancelled meanwhile is never called after whenConnected() has returned.
void RtMidiBackend::nowConnected()
{
  const std::lock_guard lock(connectedLock_);
  connectedNow_ = true;
  if (const auto then = std::exchange(whenConnected_, nullptr)) {
    then();
  }
}

void RtMidiBackend::connectApis()
{
  for (RtMidi::Api id : rtmidi::usableApis()) {
    // Each API on its own: ALSA throws on a machine without a sequencer device.
    auto api = std::make_unique<Api>(id);
    const DriverCall call(*log_, api->name());
#if QUILLMERE_HAVE_JACK
    // RtMidi's JACK output warns when no server runs (RtMidi never starts one): it is made once
    // the guard finds a server, now or at a later list, as Api::followServer does.
    if (api->isJack()) {
      api->watch = JackWatch::start();
      if (api->watch) {
        // The input first: a JACK server runs clients that nothing connects in the order they
        // came, and MIDI Thru crosses from the input's client to the output's within one cycle
        // only when the input's runs first.
        inputs_.connectJack();
        api->out = Api::makeOutput(id, &api->heard);
      }
      apis_.push_back(std::move(api));
      continue;
    }
#endif
    // The error flag lives in the Api, which the list keeps in place.
    api->out = Api::makeOutput(id, &api->heard);
    if (api->out) {
      apis_.push_back(std::move(api));
    }
  }
  // Listing asks JACK's output to connect to the server, which is most of the wait: made here,
  // the first list is ready when the window asks for it.
  firstList_ = list(false);
}

RtMidiBackend::~RtMidiBackend()
{
  if (connecting_.valid()) {
    connecting_.wait();
  }
  // What the libraries say from now on, closing the outputs included, is for no one.
  releaseLibraryMessages(log_.get());
}

std::string RtMidiBackend::stableName(const std::string& portName)
{
  static const std::regex alsaNumbers(R"( [0-9]+:[0-9]+$)");
  return std::regex_replace(portName, alsaNumbers, "");
}

bool RtMidiBackend::isOwnPort(const std::string& portName)
{
  const std::string client = portName.substr(0, portName.find(':'));
  for (const std::string own : {rtmidi::kClientName, rtmidi::kInClientName}) {
    if (client.rfind(own, 0) != 0) {
      continue;
    }
    const std::string rest = client.substr(own.size());
    if (rest.empty() ||
        (rest.size() > 1 && rest[0] == '-' &&
         std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; }))) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> RtMidiBackend::outputs()
{
  ready();
  if (!std::exchange(listedBefore_, true) && firstList_) {
    return *std::exchange(firstList_, std::nullopt);
  }
  return list(true);
}

// The first list, at start, takes the APIs as they connected; each later one (again) follows
// the JACK server first.
std::vector<std::string> RtMidiBackend::list(bool again)
{
  listed_.clear();
  virtual_.clear();
  std::vector<std::string> names;
  for (auto& api : apis_) {
    const DriverCall call(*log_, api->name());
    if (again ? !api->followServer(open_) : !api->out) {
      continue;
    }
    api->heard.warned = false;
    const unsigned count = api->out->getPortCount();
    // JACK's output tries to connect each time it is asked while no server runs, and warns.
    if (api->isJack() && api->heard.warned) {
      continue;
    }
    if (api->offersVirtual()) {
      virtual_.push_back(api.get());
    }
    for (unsigned i = 0; i < count; ++i) {
      const std::string name = stableName(api->out->getPortName(i));
      if (name.empty() || isOwnPort(name)) {
        continue;
      }
      names.push_back(listPort(listed_, api.get(), name, api->isJack()));
    }
  }
  return names;
}

std::vector<std::string> RtMidiBackend::inputs()
{
  ready();
  return inputs_.list();
}

std::vector<std::string> RtMidiBackend::virtualApis()
{
  std::vector<std::string> marks;
  for (const Api* api : virtual_) {
    marks.emplace_back(api->isJack() ? " (JACK)" : "");
  }
  return marks;
}

bool RtMidiBackend::openVirtual(std::size_t index)
{
  ready();
  close();
  if (index >= virtual_.size()) {
    return false;
  }
  Api* api = virtual_[index];
  const DriverCall call(*log_, api->name());
  if (!api->connect()) {
    return false;
  }
  api->heard.failed = false;
  api->out->openVirtualPort(kVirtualPortName);
  if (api->heard.failed) {
    return false;
  }
#if QUILLMERE_HAVE_JACK
  api->startSending();
#endif
  open_ = api;
  openIsVirtual_ = true;
  return true;
}

bool RtMidiBackend::open(std::size_t index)
{
  ready();
  close();
  if (index >= listed_.size()) {
    return false;
  }
  const Listed& want = listed_[index];
  const DriverCall call(*log_, want.api->name());
  if (!want.api->connect()) {
    return false;
  }
  RtMidiOut& out = *want.api->out;
  const unsigned count = out.getPortCount();
  int seen = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::string portName = out.getPortName(i);
    if (stableName(portName) == want.name && seen++ == want.occurrence) {
      out.openPort(i, kPortName);
      if (!out.isPortOpen()) {
        return false;
      }
#if QUILLMERE_HAVE_JACK
      // RtMidi's JACK output asks for the connection and returns at once; the first messages
      // would be lost until the server routes by it. (ALSA connects synchronously.)
      if (want.api->isJack() && !want.api->watch->waitUntilConnected(kPortName, portName)) {
        if (want.api->watch->alive()) {
          want.api->closePort();
        } else {
          want.api->abandon();
        }
        return false;
      }
      want.api->startSending();
#endif
      open_ = want.api;
      openIsVirtual_ = false;
      openTarget_ = portName;
      return true;
    }
  }
  return false;
}

// JACK forgets a connection when either of its ports goes, and a port that comes back under its
// name starts unconnected. The other APIs cannot tell.
bool RtMidiBackend::isLinked() const
{
  if (open_ == nullptr) {
    return false;
  }
#if QUILLMERE_HAVE_JACK
  if (open_->isJack() && !openIsVirtual_) {
    return open_->watch->alive() && open_->watch->isConnected(kPortName, openTarget_);
  }
#endif
  return true;
}

void RtMidiBackend::reset()
{
  if (open_ == nullptr) {
    return;
  }
  for (const ChannelMsg& message : resetMessages()) {
    send(message);
  }
}

void RtMidiBackend::close()
{
  if (open_ == nullptr) {
    return;
  }
  Api* api = std::exchange(open_, nullptr);
  const bool wasVirtual = std::exchange(openIsVirtual_, false);
  const DriverCall call(*log_, api->name());
#if QUILLMERE_HAVE_JACK
  if (api->isJack()) {
    // What waits for the server's cycles goes first, unless the server stops meanwhile. A
    // stalled server would hold the close until it runs again: once a wait has found it stalled,
    // the port and its client are left as a stopped server's are, and what was handed over goes
    // out when it resumes.
    const std::size_t dropped = api->sender->drain();
    if (!api->watch->alive() || api->watch->givenUp()) {
      api->abandon();
      return;
    }
    if (dropped > 0) {
      DriverCall::tell(api->name(), [&](DriverReport& report) {
        report.driver("the server ran no cycle: " + std::to_string(dropped) +
                          " waiting messages dropped at the close",
                      true);
      });
    }
    // JACK hands queued messages over in its next cycle; closing sooner can drop the last ones.
    // Two cycles at least, and never less than 20 ms: a loaded machine's receivers can lag a
    // cycle behind the server.
    const auto closing = std::chrono::steady_clock::now();
    if (!api->watch->waitCycles(2)) {
      api->abandon();
      return;
    }
    std::this_thread::sleep_until(closing + std::chrono::milliseconds(20));
    // Nothing is handed over after the close.
    api->sender.reset();
    api->closePort();
    return;
  }
#endif
  api->out->closePort();
  // RtMidi's ALSA output keeps its virtual port after closePort(): only a new output is rid of
  // it. JACK and CoreMIDI remove the port with the close.
  if (wasVirtual && api->id == RtMidi::LINUX_ALSA) {
    api->out = Api::makeOutput(api->id, &api->heard);
  }
}

bool RtMidiBackend::stalled() const
{
#if QUILLMERE_HAVE_JACK
  return open_ != nullptr && open_->isJack() && open_->watch->stalled();
#else
  return false;
#endif
}

void RtMidiBackend::send(Bytes message)
{
  if (open_ == nullptr) {
    return;
  }
  const DriverCall call(*log_, open_->name());
#if QUILLMERE_HAVE_JACK
  if (open_->isJack()) {
    if (!open_->watch->alive()) {
      // The server has stopped: the port is gone, and so is everything sent to it from now on.
      std::exchange(open_, nullptr)->abandon();
      openIsVirtual_ = false;
      return;
    }
    open_->sender->send(message);
    return;
  }
#endif
  open_->out->sendMessage(message.data(), message.size());
}

}  // namespace qm
