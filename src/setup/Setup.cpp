/*
 * Turns a setup into an ordered list of parameter changes or complete messages, and maps parameter
 * numbers to ranges, names and stored values. Numbers below kPartParams are split by arithmetic
 * into part and kind; the effects' numbers are looked up in one table. That table also sets the
 * order in which effects are sent. Received values go through setupValueOf and then the range
 * check in editedChange before a caller stores them with setSetupParam, which does not check the
 * value itself.
 */
#include "setup/Setup.h"

#include <array>
#include <cassert>
#include <string_view>

#include "midi/Messages.h"

namespace qm {

namespace {

constexpr ParamRange kAmountRange{kAmountMin, kAmountMax};
constexpr ParamRange kBalanceRange{kBalanceMin, kBalanceMax};

// Highest valid index of a name table, as a signed int so that it fits ParamRange: 5 names give 4.
constexpr int lastIndex(std::size_t size)
{
  return static_cast<int>(size) - 1;
}

// Ties an effect's parameter number, used in messages, to its slot in fx.values, used in memory.
struct EffectParam {
  int param;
  std::size_t slot;
  ParamRange range;
  std::string_view name;
};

// In setup order.
constexpr std::array<EffectParam, 11> kEffectParams{{
    {kPlaceParam, kPlaceSlot, {0, lastIndex(kPlacementNames.size())}, "Placement"},
    {typeParam(0), typeSlot(0), {0, lastIndex(kEffectTypeNames.size())}, "FX1 Type"},
    {sourceParam(0), sourceSlot(0), {0, lastIndex(kSourceNames.size())}, "FX1 Source"},
    {amountParam(0), amountSlot(0), kAmountRange, "FX1 Amount"},
    {bal1Param(0), bal1Slot(0), kBalanceRange, "FX1 Balance 1"},
    {bal2Param(0), bal2Slot(0), kBalanceRange, "FX1 Balance 2"},
    {typeParam(1), typeSlot(1), {0, lastIndex(kEffectTypeNames.size())}, "FX2 Type"},
    {sourceParam(1), sourceSlot(1), {0, lastIndex(kSourceNames.size())}, "FX2 Source"},
    {amountParam(1), amountSlot(1), kAmountRange, "FX2 Amount"},
    {bal1Param(1), bal1Slot(1), kBalanceRange, "FX2 Balance 1"},
    {bal2Param(1), bal2Slot(1), kBalanceRange, "FX2 Balance 2"},
}};

constexpr int kPartParams = kParts * kKinds;

// The pointer leads into the constant table, so it stays valid; null means that param is no effect
// parameter.
const EffectParam* effectParam(int param)
{
  for (const EffectParam& p : kEffectParams) {
    if (p.param == param) {
      return &p;
    }
  }
  return nullptr;
}

bool isPartParam(int param)
{
  return param >= 0 && param < kPartParams;
}

int partOf(int param)
{
  return param % kParts;
}

// With 16 parts, parameter 35 is kind 2 (35 / 16) of part 3 (35 % 16), both counted from 0.
// Callers test isPartParam first, since the result indexes kPartParamKinds.
int kindOf(int param)
{
  return param / kParts;
}

}  // namespace

bool operator==(const Setup& a, const Setup& b)
{
  for (int part = 0; part < kParts; ++part) {
    for (int kind = 0; kind < kKinds; ++kind) {
      if (a.parts.get(part, kind) != b.parts.get(part, kind)) {
        return false;
      }
    }
  }
  return a.fx.values == b.fx.values;
}

ParamChanges setupParamChanges(const Setup& setup, int curPart)
{
  assert(curPart >= 0 && curPart < kParts);
  ParamChanges changes;
  // 11 effect values and 16 * 8 part values make 139; the mode message is the one left out.
  changes.reserve(kSetupMessages - 1);
  for (const EffectParam& p : kEffectParams) {
    changes.emplace_back(p.param, setup.fx.values[p.slot]);
  }
  const auto addPart = [&](int part) {
    for (int kind = 0; kind < kKinds; ++kind) {
      changes.emplace_back(partParam(kind, part), setup.parts.get(part, kind));
    }
  };
  for (int part = 0; part < kParts; ++part) {
    if (part != curPart) {
      addPart(part);
    }
  }
  // With curPart 2 the parts go out as 0, 1, 3 to 15, then 2.
  addPart(curPart);
  return changes;
}

std::vector<std::vector<std::uint8_t>> setupMessages(const Setup& setup, int curPart, int channel)
{
  std::vector<std::vector<std::uint8_t>> messages;
  messages.reserve(kSetupMessages);
  const auto mode = onGlobalChannel(ModeChangeMsg, channel);
  messages.emplace_back(mode.begin(), mode.end());
  for (const auto& [param, value] : setupParamChanges(setup, curPart)) {
    // Each change starts from a fresh copy of the template, so nothing carries over from the
    // message before.
    ParaMsgBytes msg = onGlobalChannel(kParaMsgStart, channel);
    fillParaMsg(msg, param, value);
    messages.emplace_back(msg.begin(), msg.end());
  }
  return messages;
}

int setupValueOf(int param, int bits)
{
  const bool isTone = param >= 0 && param < kParts;
  // Bit 13 is the sign: 0x3FFF becomes -1 and 0x2000 becomes -8192, while 0x1FFF stays 8191.
  return isTone || bits < 0x2000 ? bits : bits - 0x4000;
}

std::optional<std::pair<int, int>> editedChange(int param, int bits)
{
  const std::optional<ParamRange> range = setupParamRange(param);
  const int value = setupValueOf(param, bits);
  // The range is tested first, because an unknown parameter has no limits to compare with.
  if (!range || value < range->min || value > range->max) {
    return std::nullopt;
  }
  return std::pair{param, value};
}

std::optional<ParamRange> setupParamRange(int param)
{
  if (isPartParam(param)) {
    const PartParamKind& kind = kPartParamKinds[static_cast<std::size_t>(kindOf(param))];
    return ParamRange{kind.min, kind.max};
  }
  if (const EffectParam* p = effectParam(param)) {
    return p->range;
  }
  return std::nullopt;
}

std::string setupParamName(int param)
{
  if (isPartParam(param)) {
    return "CH" + channelText(partOf(param)) + " " +
           std::string(kPartParamKinds[static_cast<std::size_t>(kindOf(param))].caption);
  }
  if (const EffectParam* p = effectParam(param)) {
    return std::string(p->name);
  }
  return "Parameter " + std::to_string(param);
}

int setupParam(const Setup& setup, int param)
{
  if (isPartParam(param)) {
    return setup.parts.get(partOf(param), kindOf(param));
  }
  const EffectParam* p = effectParam(param);
  return p != nullptr ? setup.fx.values[p->slot] : 0;
}

void setSetupParam(Setup& setup, int param, int value)
{
  if (isPartParam(param)) {
    setup.parts.set(partOf(param), kindOf(param), value);
  } else if (const EffectParam* p = effectParam(param)) {
    setup.fx.values[p->slot] = value;
  }
}

}  // namespace qm
