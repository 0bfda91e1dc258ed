// The main window's pages as a user goes through them, for the undo history: going to a part or
// an effect, and changing a value through its control, each with the messages that the user's
// own gesture sends.
#pragma once

#include <optional>
#include <vector>

namespace qm {

// Named only: the contracts stand below the folders whose core units define it.
class PartPara;

class PageActions {
 public:
  virtual ~PageActions() = default;

  // The multi page shown as a click on its tab shows it, then part (0-15) as one press of "+"
  // or "-" shows it.
  virtual void goToPart(int part) = 0;

  // The effect page shown as a click on its tab shows it, then the effect (0 for FX1, 1 for
  // FX2) selected as a click on its radio button selects it; nothing more without one (the
  // placement, which both effects share).
  virtual void goToEffect(std::optional<int> effect) = 0;

  // Moves the control of param on the page shown (a bar of the part shown, or a control of the
  // selected effect or the placement) to value as the user would: its handler stores, sends,
  // shows and reports the value.
  virtual void editValue(int param, int value) = 0;

  // Sets the values of `parts` to theirs in `values` as the parts overview sets them, without
  // going anywhere: each value that differs is stored and sent, part after part in the order
  // given, each in kind order; the bars of the part shown follow without sending again.
  virtual void putParts(const std::vector<int>& parts, const PartPara& values) = 0;
};

}  // namespace qm
