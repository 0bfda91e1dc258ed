/*
 * Fills a fixed array from the front, where only the first count_ entries are live, and turns an
 * entry back into a full message.
 */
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

bool RecList::removeLast()
{
  if (count_ == 0) {
    return false;
  }
  // The removed bytes stay in the array, outside entries(), until the next record() overwrites
  // them.
  --count_;
  return true;
}

ParaMsgBytes paraMsgOf(const RecEntry& entry, int channel)
{
  ParaMsgBytes msg = onGlobalChannel(kParaMsgStart, channel);
  msg[kParamLow] = entry.paramLow;
  msg[kParamHigh] = entry.paramHigh;
  msg[kValueLow] = entry.valueLow;
  msg[kValueHigh] = entry.valueHigh;
  return msg;
}

}  // namespace qm
