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
  return backend_.open(static_cast<std::size_t>(OutDevIndex - 1));
}

bool MidiOutPort::Init()
{
  backend_.reset();
  backend_.close();
  if (OutDevIndex == 0) {
    return true;
  }
  return !openChosen();
}

bool MidiOutPort::reopen()
{
  backend_.reset();
  backend_.close();
  return openChosen();
}

}  // namespace qm
