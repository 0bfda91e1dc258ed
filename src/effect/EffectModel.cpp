/*
 * Turns effect settings into label texts and ordered parameter lists, keeping no state and sending
 * nothing itself. The list builders pair each value's slot with its parameter number for the same
 * e, so the send order is independent of the slot order.
 */
#include "effect/EffectModel.h"

namespace qm {

std::optional<int> effectOfParam(int param)
{
  for (int e = 0; e < 2; ++e) {
    for (const int own :
         {typeParam(e), sourceParam(e), amountParam(e), bal1Param(e), bal2Param(e)}) {
      // For example, 166 is sourceParam(1), 155 + 11, and gives 1; 154 matches neither effect.
      if (param == own) {
        return e;
      }
    }
  }
  return std::nullopt;
}

std::string balanceLabel(int p)
{
  if (p == 0) {
    return "DRY";
  }
  if (p == 100) {
    return "EFF";
  }
  // The two shares add up to 100: p = 30 gives "30:70".
  return std::to_string(p) + ":" + std::to_string(100 - p);
}

std::string amountLabel(int v)
{
  return std::to_string(v);
}

std::string effectNameLabel(int e, int type)
{
  // The index is unchecked, so type must be 0 to 47.
  return "FX" + std::to_string(e + 1) + ":" +
         std::string(kEffectTypeNames[static_cast<std::size_t>(type)]);
}

std::string selectText(int e)
{
  return "Effect-" + std::to_string(e + 1);
}

ParamChanges selectMessages(const FxPara& fx, int e)
{
  return {{sourceParam(e), fx.values[sourceSlot(e)]},
          {amountParam(e), fx.values[amountSlot(e)]},
          {typeParam(e), fx.values[typeSlot(e)]}};
}

ParamChanges showPageMessages(const FxPara& fx, int e)
{
  ParamChanges changes{{kPlaceParam, fx.values[kPlaceSlot]}};
  const ParamChanges selected = selectMessages(fx, e);
  changes.insert(changes.end(), selected.begin(), selected.end());
  return changes;
}

ParamChanges recordMessages(const FxPara& fx, int e)
{
  // With the default FxPara and e = 0: 154=3, 164=50, 165=50, 155=0, 156=0, 144=1.
  return {{kPlaceParam, fx.values[kPlaceSlot]},       {bal1Param(e), fx.values[bal1Slot(e)]},
          {bal2Param(e), fx.values[bal2Slot(e)]},     {sourceParam(e), fx.values[sourceSlot(e)]},
          {amountParam(e), fx.values[amountSlot(e)]}, {typeParam(e), fx.values[typeSlot(e)]}};
}

}  // namespace qm
