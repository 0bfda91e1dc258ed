// MIDI Learn's rules: which hardware controller moves which control, how its value 0..127 maps
// onto the control's range, when it takes over (pick-up), and the stored form of the bindings.
//
// The stored form ("Controllers", a list of texts) holds one binding per text:
//   <controller> <channel> <target>
// controller 0..119, channel 1..16, and the target one of
//   bar <parameter>            the multi page's bar: that parameter of the part shown
//   part <1..16> <parameter>   that part's parameter (CH01..CH16)
//   fx1 <effect parameter>     a parameter of FX1 (fx2: of FX2)
// with <parameter> tone, level, panpot, sendc, sendd, transpose, detune or bendrange and
// <effect parameter> source, amount, balance1 or balance2, each word separated by one space:
//   "7 1 bar level", "10 2 part 5 panpot", "74 1 fx1 balance1".
// A text that is not of this form, or that binds a controller or a target already bound by an
// earlier text, is skipped; the rest are kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "midi/Messages.h"

namespace qm {

// Controllers 120..127 are the channel mode messages (all notes off, reset...): never learned.
inline constexpr int kLearnableControllers = 120;

// What a controller moves.
struct LearnTarget {
  enum class Kind : std::uint8_t {
    Bar,     // the multi page's bar of `param` (a part parameter kind 0..7), for the part shown
    Part,    // part `part` (0..15), parameter kind `param` (0..7)
    Effect,  // the effect parameter numbered `param` (source, amount, both balances of FX1/FX2)
  };
  Kind kind = Kind::Bar;
  int part = 0;
  int param = 0;

  static LearnTarget bar(int kind) { return {Kind::Bar, 0, kind}; }
  static LearnTarget partParam(int part, int kind) { return {Kind::Part, part, kind}; }
  static LearnTarget effect(int param) { return {Kind::Effect, 0, param}; }
  bool operator==(const LearnTarget&) const = default;
};

// Whether the program has a control for the target: a part kind 0..7 (and part 0..15), or an
// effect's source, amount or balance.
bool isLearnable(const LearnTarget& target);

// The values of a learnable target's control.
struct ValueRange {
  int min;
  int max;
};
ValueRange targetRange(const LearnTarget& target);

// A controller's value 0..127 on the range: min + round(cc x (max - min) / 127), so that 0 gives
// the first value and 127 the last.
int mappedValue(int cc, ValueRange range);

// A controller number 0..119 on a channel 0..15.
struct Controller {
  int channel = 0;
  int number = 0;
  bool operator==(const Controller&) const = default;
};

// A Control Change message of a learnable controller: its controller and value.
struct ControlChange {
  Controller controller;
  int value;
};
std::optional<ControlChange> readControlChange(Bytes message);

struct Binding {
  Controller controller;
  LearnTarget target;
  bool operator==(const Binding&) const = default;
};

// The bindings, at most one per controller and one per target, in the order they were made.
class Bindings {
 public:
  // Binds the controller to the target, dropping the binding either had before. `at` is the
  // controller's value when it was learned: a crossing from there counts for pick-up.
  void bind(Controller controller, const LearnTarget& target, std::optional<int> at = {});
  // Removes the target's binding; false when it had none.
  bool forget(const LearnTarget& target);
  void forget(Controller controller);
  void forgetAll() { entries_.clear(); }

  std::vector<Binding> list() const;
  std::optional<Controller> controllerOf(const LearnTarget& target) const;
  std::optional<LearnTarget> targetOf(Controller controller) const;

  // The controller moved to cc; `current` is its target's value now. Returns the value to move
  // the target to, or nothing. With pick-up, a controller not yet moved since the start or since
  // it was learned, or whose target changed by other means since it last moved it, takes over
  // only once its value reaches or crosses the current one, so that nothing jumps.
  std::optional<int> move(Controller controller, int cc, int current, bool pickup);

  // The stored form (see above) and back; unreadable texts are skipped.
  std::vector<std::string> stored() const;
  static Bindings fromStored(const std::vector<std::string>& texts);

 private:
  struct Entry {
    Binding binding;
    std::optional<int> lastCc;   // the controller's last value, once known
    std::optional<int> lastSet;  // the value it last gave its target
    bool engaged = false;        // it moves its target (pick-up has taken place)
  };
  Entry* find(Controller controller);

  std::vector<Entry> entries_;
};

// One binding in the stored form, and back; nothing for a text that is not one.
std::string storedBinding(const Binding& binding);
std::optional<Binding> readStoredBinding(const std::string& text);

}  // namespace qm
