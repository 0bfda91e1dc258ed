/*
 * Holds the controller bindings and works out which value a controller's movement gives its
 * target. readControlChange() takes the controller and value out of a message; move() finds the
 * entry, scales the value with targetRange() and mappedValue(), and decides from the state kept in
 * that entry whether pick-up lets it through. Bar and Part targets index the parameter tables
 * directly, so isLearnable() has to hold for a target before it is bound. The stored form is
 * written and read through the same word tables, which keeps both directions in step.
 */
#include "learn/Bindings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "effect/EffectModel.h"
#include "multi/PartParams.h"

namespace qm {

namespace {

// The stored words of the part parameters, in the order of their kinds.
constexpr std::array<std::string_view, kKinds> kPartWords{
    "tone", "level", "panpot", "sendc", "sendd", "transpose", "detune", "bendrange"};

// The learnable effect parameters and their stored words.
struct EffectWord {
  std::string_view word;
  int (*param)(int e);
};
// Each row holds a function rather than a number, so one row serves both effects: param(0) is the
// parameter of FX1 and param(1) that of FX2.
constexpr std::array<EffectWord, 4> kEffectWords{{
    {"source", sourceParam},
    {"amount", amountParam},
    {"balance1", bal1Param},
    {"balance2", bal2Param},
}};

// Accepts a text only when all of it is a number within min..max: "7x" fails because parsing stops
// before the end. The sign is tested separately since from_chars() reads "-0" as 0, which would
// pass the range check.
std::optional<int> number(std::string_view text, int min, int max)
{
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || text[0] == '-' || value < min ||
      value > max) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> partKind(std::string_view word)
{
  const auto* at = std::find(kPartWords.begin(), kPartWords.end(), word);
  if (at == kPartWords.end()) {
    return std::nullopt;
  }
  return static_cast<int>(at - kPartWords.begin());
}

// Splits at every single space, so two spaces in a row give an empty word and an empty text gives
// one empty word. Such words match no number or keyword, which is how readStoredBinding() comes to
// refuse them.
std::vector<std::string_view> words(std::string_view text)
{
  std::vector<std::string_view> split;
  while (true) {
    const std::size_t space = text.find(' ');
    split.push_back(text.substr(0, space));
    if (space == std::string_view::npos) {
      return split;
    }
    text.remove_prefix(space + 1);
  }
}

}  // namespace

bool isLearnable(const LearnTarget& target)
{
  switch (target.kind) {
    case LearnTarget::Kind::Bar:
      // The part must be 0 because comparing targets includes it: the same bar with another part
      // would count as a second target.
      return target.part == 0 && target.param >= 0 && target.param < kKinds;
    case LearnTarget::Kind::Part:
      return target.part >= 0 && target.part < kParts && target.param >= 0 && target.param < kKinds;
    case LearnTarget::Kind::Effect:
      if (target.part != 0) {
        return false;
      }
      for (int e = 0; e < 2; ++e) {
        for (const EffectWord& word : kEffectWords) {
          if (word.param(e) == target.param) {
            return true;
          }
        }
      }
      return false;
  }
  return false;
}

ValueRange targetRange(const LearnTarget& target)
{
  if (target.kind != LearnTarget::Kind::Effect) {
    const PartParamKind& kind = kPartParamKinds[static_cast<std::size_t>(target.param)];
    return {kind.min, kind.max};
  }
  for (int e = 0; e < 2; ++e) {
    if (target.param == sourceParam(e)) {
      return {0, static_cast<int>(kSourceNames.size()) - 1};
    }
    if (target.param == amountParam(e)) {
      return {kAmountMin, kAmountMax};
    }
  }
  // What is neither source nor amount is taken for a balance, so the answer holds only for a
  // learnable target.
  return {kBalanceMin, kBalanceMax};
}

int mappedValue(int cc, ValueRange range)
{
  // For a range of -24 to 24 the span is 48, and cc 64 gives (2 * 64 * 48 + 127) / 254 = 24, hence
  // the value 0.
  const int span = range.max - range.min;
  // Rounded half up, in whole numbers: cc and span are never negative.
  return range.min + (2 * cc * span + 127) / (2 * 127);
}

std::optional<ControlChange> readControlChange(Bytes message)
{
  // The size is tested first, as the other tests index the bytes. B2 07 40 (hex) passes and gives
  // channel 2, number 7 and value 64.
  if (message.size() != 3 || (message[0] & 0xF0) != 0xB0 || message[1] >= kLearnableControllers ||
      message[2] > 0x7F) {
    return std::nullopt;
  }
  return ControlChange{{message[0] & 0x0F, message[1]}, message[2]};
}

void Bindings::bind(Controller controller, const LearnTarget& target, std::optional<int> at)
{
  // This can drop two entries, one that had the controller and another that had the target;
  // afterwards both are free, which keeps the lookups by either side unambiguous.
  std::erase_if(entries_, [&](const Entry& entry) {
    return entry.binding.controller == controller || entry.binding.target == target;
  });
  // The new entry is not engaged, so under pick-up even a freshly learned controller must first
  // meet its target's value. With `at` given, its first movement can already count as a crossing.
  entries_.push_back({{controller, target}, at, std::nullopt, false});
}

bool Bindings::forget(const LearnTarget& target)
{
  return std::erase_if(entries_,
                       [&](const Entry& entry) { return entry.binding.target == target; }) != 0;
}

void Bindings::forget(Controller controller)
{
  std::erase_if(entries_,
                [&](const Entry& entry) { return entry.binding.controller == controller; });
}

std::vector<Binding> Bindings::list() const
{
  std::vector<Binding> bindings;
  bindings.reserve(entries_.size());
  for (const Entry& entry : entries_) {
    bindings.push_back(entry.binding);
  }
  return bindings;
}

std::optional<Controller> Bindings::controllerOf(const LearnTarget& target) const
{
  for (const Entry& entry : entries_) {
    if (entry.binding.target == target) {
      return entry.binding.controller;
    }
  }
  return std::nullopt;
}

std::optional<LearnTarget> Bindings::targetOf(Controller controller) const
{
  for (const Entry& entry : entries_) {
    if (entry.binding.controller == controller) {
      return entry.binding.target;
    }
  }
  return std::nullopt;
}

Bindings::Entry* Bindings::find(Controller controller)
{
  for (Entry& entry : entries_) {
    if (entry.binding.controller == controller) {
      return &entry;
    }
  }
  return nullptr;
}

std::optional<int> Bindings::move(Controller controller, int cc, int current, bool pickup)
{
  Entry* entry = find(controller);
  if (entry == nullptr) {
    return std::nullopt;
  }
  const ValueRange range = targetRange(entry->binding.target);
  const int to = mappedValue(cc, range);
  // The previous value is read before lastCc is overwritten. lastCc is stored even when the
  // movement is then refused, so the next crossing is measured from here.
  const std::optional<int> from =
      entry->lastCc ? std::optional(mappedValue(*entry->lastCc, range)) : std::nullopt;
  entry->lastCc = cc;
  if (pickup) {
    // Something else moved the target since: the controller lets go until it meets it again.
    if (entry->engaged && entry->lastSet != current) {
      entry->engaged = false;
    }
    if (!entry->engaged) {
      // With the range 0..127 and current at 64, a step from 60 to 62 returns nothing, and the
      // next one from 62 to 70 passes 64 and returns 70. Without a previous value only an exact
      // hit counts.
      const bool met = to == current ||
                       (from && std::min(*from, to) <= current && current <= std::max(*from, to));
      if (!met) {
        return std::nullopt;
      }
    }
  }
  // This is recorded without pick-up too, so when pick-up is turned on later the controller keeps
  // its hold as long as the target still has the value set here.
  entry->engaged = true;
  entry->lastSet = to;
  return to;
}

std::vector<std::string> Bindings::stored() const
{
  std::vector<std::string> texts;
  for (const Entry& entry : entries_) {
    texts.push_back(storedBinding(entry.binding));
  }
  return texts;
}

Bindings Bindings::fromStored(const std::vector<std::string>& texts)
{
  Bindings bindings;
  for (const std::string& text : texts) {
    const std::optional<Binding> read = readStoredBinding(text);
    // Checked before bind(), which would otherwise drop the earlier binding in favour of the later
    // one.
    if (!read || bindings.targetOf(read->controller) || bindings.controllerOf(read->target)) {
      continue;
    }
    bindings.bind(read->controller, read->target);
  }
  return bindings;
}

std::string storedBinding(const Binding& binding)
{
  std::string text = std::to_string(binding.controller.number) + " " +
                     std::to_string(binding.controller.channel + 1) + " ";
  const LearnTarget& target = binding.target;
  switch (target.kind) {
    case LearnTarget::Kind::Bar:
      return text + "bar " + std::string(kPartWords[static_cast<std::size_t>(target.param)]);
    case LearnTarget::Kind::Part:
      return text + "part " + std::to_string(target.part + 1) + " " +
             std::string(kPartWords[static_cast<std::size_t>(target.param)]);
    case LearnTarget::Kind::Effect:
      break;
  }
  const int e = effectOfParam(target.param).value_or(0);
  for (const EffectWord& word : kEffectWords) {
    if (word.param(e) == target.param) {
      return text + "fx" + std::to_string(e + 1) + " " + std::string(word.word);
    }
  }
  // Reached only for a parameter that isLearnable() refuses. The text then has no target, and
  // readStoredBinding() rejects it for having fewer than four words.
  return text;
}

std::optional<Binding> readStoredBinding(const std::string& text)
{
  const std::vector<std::string_view> split = words(text);
  // Guarantees split[0] to split[3] for what follows; split[4] is read only after the size is
  // known to be 5.
  if (split.size() < 4) {
    return std::nullopt;
  }
  const std::optional<int> controller = number(split[0], 0, kLearnableControllers - 1);
  const std::optional<int> channel = number(split[1], 1, 16);
  if (!controller || !channel) {
    return std::nullopt;
  }
  // Channels and parts are stored from 1 but held from 0: "10 2 part 5 panpot" becomes number 10,
  // channel 1, part 4, parameter kind 2.
  const Controller bound{*channel - 1, *controller};
  const std::string_view kind = split[2];
  if (kind == "bar" && split.size() == 4) {
    if (const auto param = partKind(split[3])) {
      return Binding{bound, LearnTarget::bar(*param)};
    }
  } else if (kind == "part" && split.size() == 5) {
    const std::optional<int> part = number(split[3], 1, kParts);
    if (const auto param = partKind(split[4]); part && param) {
      return Binding{bound, LearnTarget::partParam(*part - 1, *param)};
    }
  } else if ((kind == "fx1" || kind == "fx2") && split.size() == 4) {
    const int e = kind == "fx1" ? 0 : 1;
    for (const EffectWord& word : kEffectWords) {
      if (word.word == split[3]) {
        return Binding{bound, LearnTarget::effect(word.param(e))};
      }
    }
  }
  return std::nullopt;
}

}  // namespace qm
