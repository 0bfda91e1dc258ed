// What the pages tell the undo history of the user's edits. The pages keep their controls and
// handlers; each handler reports what it stored, before and after, and the history makes its
// steps from that. A report of a value that stayed the same is allowed and makes no step.
#pragma once

#include <array>

#include "multi/PartParams.h"

namespace qm {

// A part's eight values, in the order of the rows.
using PartValues = std::array<int, kKinds>;

class EditListener {
 public:
  virtual ~EditListener() = default;

  // The user changed parameter param (the instrument's number) from before to after.
  virtual void valueEdited(int param, int before, int after) = 0;

  // "Init" set the part's values from before to after.
  virtual void partReset(int part, const PartValues& before, const PartValues& after) = 0;
};

}  // namespace qm
