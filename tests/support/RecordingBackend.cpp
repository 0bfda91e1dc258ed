/*
 * Plays a MIDI driver from lists in memory: an open succeeds when its index lies inside the
 * matching list and is not marked as failing, and a sent message is kept if the output is open at
 * that moment. Listing or opening an output first completes a pending connection. Open, close and
 * send pass the gate before they touch any state, so a test can stop the calling thread there.
 */
#include "RecordingBackend.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace qm::test {

void RecordingBackend::whenConnected(std::function<void()> then)
{
  // Stored before the check, so that on a backend already connected connectNow() finds it and runs
  // it before this returns.
  whenConnected_ = std::move(then);
  if (!connecting) {
    connectNow();
  }
}

void RecordingBackend::connectNow()
{
  connecting = false;
  // The slot is emptied before the call, so the callback runs once and may itself register
  // another.
  if (const auto then = std::exchange(whenConnected_, nullptr)) {
    then();
  }
}

std::vector<std::string> RecordingBackend::outputs()
{
  connectNow();
  // A list that fails is counted too.
  ++lists;
  if (failingLists > 0) {
    --failingLists;
    throw std::runtime_error("the MIDI services did not answer");
  }
  return devices;
}

bool RecordingBackend::openVirtual(std::size_t api)
{
  connectNow();
  open_ = api < virtualMarks.size();
  // Set even when the open fails; isLinked() also asks for open_.
  linked_ = true;
  called("virtual " + std::to_string(api) + (open_ ? "" : " failed"));
  return open_;
}

bool RecordingBackend::open(std::size_t index)
{
  gate.pass("open");
  connectNow();
  open_ = index < devices.size() && failing.count(index) == 0;
  linked_ = true;
  called("open " + std::to_string(index) + (open_ ? "" : " failed"));
  return open_;
}

bool RecordingBackend::openInput(std::size_t index)
{
  inputOpen_ = index < inputPorts.size() && failingInputs.count(index) == 0;
  openInputName = inputOpen_ ? "input " + std::to_string(index) : "";
  return inputOpen_;
}

bool RecordingBackend::openVirtualInput(std::size_t api)
{
  inputOpen_ = api < virtualInputMarks.size();
  openInputName = inputOpen_ ? "virtual input " + std::to_string(api) : "";
  return inputOpen_;
}

void RecordingBackend::receive(const Message& message)
{
  if (inputOpen_ && receiver_) {
    receiver_(message);
  }
}

void RecordingBackend::reset()
{
  called("reset");
}

void RecordingBackend::close()
{
  gate.pass("close");
  called("close");
  open_ = false;
}

void RecordingBackend::send(Bytes message)
{
  gate.pass("send");
  called("send");
  // Clears the flag as it reads it, so one send is affected. The port closes before the check
  // below, so that message is recorded as a call but not as received.
  if (std::exchange(loseOnSend, false)) {
    open_ = false;
  }
  if (open_) {
    received_.emplace_back(message.begin(), message.end());
  }
}

void RecordingBackend::called(std::string call)
{
  calls_.push_back(std::move(call));
  times_.push_back(std::chrono::steady_clock::now());
}

void RecordingBackend::clear()
{
  received_.clear();
  calls_.clear();
  times_.clear();
}

void CallGate::hold(std::set<std::string> calls)
{
  const std::lock_guard lock(lock_);
  held_ = std::move(calls);
}

std::string CallGate::waitHeld()
{
  std::unique_lock lock(lock_);
  changed_.wait(lock, [this] { return !inside_.empty(); });
  return inside_;
}

void CallGate::release()
{
  const std::lock_guard lock(lock_);
  if (!inside_.empty()) {
    inside_.clear();
    ++released_;
  }
  changed_.notify_all();
}

void CallGate::stop()
{
  const std::lock_guard lock(lock_);
  held_.clear();
  inside_.clear();
  // Every ticket handed out so far counts as released, which wakes whichever call is waiting.
  released_ = entered_;
  changed_.notify_all();
}

void CallGate::pass(const std::string& call)
{
  std::unique_lock lock(lock_);
  if (held_.count(call) == 0) {
    return;
  }
  // One call inside at a time: the port never makes two at once.
  const std::uint64_t ticket = ++entered_;
  inside_ = call;
  changed_.notify_all();
  // Waits on the ticket, not on inside_, so a later call cannot be mistaken for this one: after
  // one release, ticket 1 goes on while ticket 2 still waits for released_ to reach 2.
  changed_.wait(lock, [&] { return released_ >= ticket; });
}

Message hex(const char* text)
{
  Message bytes;
  std::istringstream in(text);
  unsigned value = 0;
  // Ends at the first token that is not hexadecimal, keeping the bytes read before it.
  while (in >> std::hex >> value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

std::string toHex(const Message& message)
{
  std::string text;
  char buffer[4];
  for (std::uint8_t byte : message) {
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    if (!text.empty()) {
      text += ' ';
    }
    text += buffer;
  }
  return text;
}

std::string joinCalls(const std::vector<std::string>& calls)
{
  std::string text;
  for (const std::string& call : calls) {
    text += (text.empty() ? "" : " ") + call;
  }
  return text;
}

}  // namespace qm::test
