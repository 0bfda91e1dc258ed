// What the pages, the panels and the setup document tell of the user's actions. Each handler of an
// edit reports what it stored, before and after, and the undo history makes its steps from that;
// every other action of the user is reported as one, so that the history's merging of a run of
// changes needs no list of controls. A report of a value that stayed the same is allowed and
// makes no step.
#pragma once

#include <vector>

namespace qm {

// Named only: the contracts stand below the folders whose core units define them.
class PartPara;
struct PartValues;
struct Setup;

// What set several values of whole parts at once, from the parts overview.
enum class PartsEdit { Paste, Reset };

class EditListener {
 public:
  virtual ~EditListener() = default;

  // The user changed parameter param (the instrument's number) from before to after.
  virtual void valueEdited(int param, int before, int after) = 0;

  // "Init" set the part's values from before to after.
  virtual void partReset(int part, const PartValues& before, const PartValues& after) = 0;

  // A paste or a reset of the parts overview set the values of `parts` (in row order) from
  // before to after; the other parts are the same in both.
  virtual void partsSet(PartsEdit edit, const std::vector<int>& parts, const PartPara& before,
                        const PartPara& after) = 0;

  // The user opened a setup, which replaced before with after.
  virtual void setupOpened(const Setup& before, const Setup& after) = 0;

  // Any other action of the user that is no edit (a page, a part or an effect chosen, a button,
  // a menu command): the next change is a step of its own.
  virtual void otherAction() = 0;
};

}  // namespace qm
