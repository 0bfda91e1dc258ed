#include "record/RecList.h"

namespace qm {

bool RecList::record(std::uint8_t tick, const ParaMsgBytes& msg)
{
  if (count_ == kCapacity) {
    return false;
  }
  entries_[static_cast<std::size_t>(count_)] = RecEntry{
      kRecKindParaChange, tick, msg[kParamLow], msg[kParamHigh], msg[kValueLow], msg[kValueHigh]};
  ++count_;
  return true;
}

}  // namespace qm
