// Setups of known content shared by the setup tests and the sample writer for the mido check.
#pragma once

#include "effect/EffectModel.h"
#include "setup/Setup.h"

namespace qm::samples {

// Shown on the multi page while the extreme setup is written: channel 06, last in setup order.
inline constexpr int kExtremeCurPart = 5;

// Both ends of every range in channels 01 and 16, negative values in channel 06, and both
// effects at the ends of theirs.
inline Setup extremeSetup()
{
  Setup s;
  const int low[] = {236, 0, -1, 10, 0, -24, -50, -12};
  const int high[] = {0, 127, 31, 0, 10, 24, 50, 12};
  for (int kind = 0; kind < kKinds; ++kind) {
    s.parts.set(0, kind, low[kind]);
    s.parts.set(15, kind, high[kind]);
  }
  s.parts.set(kExtremeCurPart, 0, 128);
  s.parts.set(kExtremeCurPart, 5, -1);
  s.parts.set(kExtremeCurPart, 6, -7);

  s.fx.values[kPlaceSlot] = 0;
  s.fx.values[typeSlot(0)] = 47;
  s.fx.values[sourceSlot(0)] = 6;
  s.fx.values[amountSlot(0)] = -12;
  s.fx.values[bal1Slot(0)] = 0;
  s.fx.values[bal2Slot(0)] = 100;
  s.fx.values[typeSlot(1)] = 0;
  s.fx.values[sourceSlot(1)] = 0;
  s.fx.values[amountSlot(1)] = 12;
  s.fx.values[bal1Slot(1)] = 100;
  s.fx.values[bal2Slot(1)] = 0;
  return s;
}

}  // namespace qm::samples
