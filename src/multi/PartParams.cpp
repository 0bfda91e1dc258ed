/*
 * Turns parameter values into label texts and keeps the values of all parts in one flat byte
 * array. PartPara narrows each value to a byte in set, and get widens it again by kind, so the two
 * depend on the same split between unsigned Tone and the signed kinds. partChanges compares two
 * such stores through get, so it reports real values rather than raw bytes.
 */
#include "multi/PartParams.h"

#include <cassert>
#include <cstdlib>

namespace qm {

namespace {

// From -1 to 31 the texts run OFF, A15 down to A1 (0 to 14), Center (15), B1 up to B15 (16 to 30),
// Program.
std::string panLabel(int v)
{
  if (v < 0) {
    return "OFF";
  }
  if (v < 15) {
    return "A" + std::to_string(15 - v);
  }
  if (v == 15) {
    return "Center";
  }
  if (v < 31) {
    return "B" + std::to_string(v - 15);
  }
  return "Program";
}

std::string sendLabel(int v)
{
  return v < 10 ? std::to_string(v) : "Program";
}

// TransPose, Detune and Bend Range: a sign and at least two digits, "+00", "-05", "+24".
std::string signedLabel(int v)
{
  const int magnitude = std::abs(v);
  std::string label = v < 0 ? "-" : "+";
  if (magnitude < 10) {
    label += '0';
  }
  label += std::to_string(magnitude);
  return label;
}

}  // namespace

std::string valueLabel(int kind, int v)
{
  assert(kind > kTone && kind < kKinds);
  switch (kind) {
    case kLevel:
      return std::to_string(v);
    case kPanpot:
      return panLabel(v);
    case kSendC:
    case kSendD:
      return sendLabel(v);
    default:
      return signedLabel(v);
  }
}

std::string channelText(int curPart)
{
  assert(curPart >= 0 && curPart < kParts);
  const int channel = curPart + 1;
  return (channel < 10 ? "0" : "") + std::to_string(channel);
}

PartPara::PartPara()
{
  for (int part = 0; part < kParts; ++part) {
    for (int kind = 0; kind < kKinds; ++kind) {
      set(part, kind, kPartParamKinds[static_cast<std::size_t>(kind)].defaultValue);
    }
  }
}

int PartPara::get(int part, int kind) const
{
  const std::uint8_t entry = entries_[index(part, kind)];
  // Tone reaches 236, beyond a signed byte; every other kind can be negative.
  return kind == kTone ? entry : static_cast<std::int8_t>(entry);
}

void PartPara::set(int part, int kind, int v)
{
  // The cast wraps modulo 256: a Detune of -50 is stored as 206, which get turns back into -50,
  // while Tone 206 stays 206.
  entries_[index(part, kind)] = static_cast<std::uint8_t>(v);
}

std::vector<PartChange> partChanges(const PartPara& now, const std::vector<int>& parts,
                                    const PartPara& values)
{
  std::vector<PartChange> changes;
  // A part listed twice gives its changes twice, as now is not updated here.
  for (const int part : parts) {
    for (int kind = 0; kind < kKinds; ++kind) {
      const int before = now.get(part, kind);
      const int after = values.get(part, kind);
      if (before != after) {
        changes.push_back({part, kind, before, after});
      }
    }
  }
  return changes;
}

std::size_t PartPara::index(int part, int kind)
{
  assert(part >= 0 && part < kParts && kind >= 0 && kind < kKinds);
  // Part 2, kind 3 is entry 19.
  return static_cast<std::size_t>(kKinds * part + kind);
}

}  // namespace qm
