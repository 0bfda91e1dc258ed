// What the parts overview reads and changes of the 16 parts: the values the multi page holds,
// the part it shows and its program-name map, and changes of any part's values made as the
// page's own bars make them for the part they show, without showing that part.
#pragma once

#include <vector>

#include "contracts/EditListener.h"

class QWidget;

namespace qm {

class PartsEditor {
 public:
  virtual ~PartsEditor() = default;

  virtual const PartPara& partPara() const = 0;
  virtual int curPart() const = 0;
  // Whether the Tone names are the X5DR map's.
  virtual bool mapX5() const = 0;

  // One value of one part, as its bar would set it with that part shown: stored, sent as that
  // part's parameter, reported as an edit; the bar and label follow when the part is the one
  // shown, without sending again. The kind that "+" and "-" send again stays as it was.
  virtual void setPartValue(int part, int kind, int v) = 0;

  // The values of `parts` (row order) set to theirs in `values`, each that differs sent, part
  // after part, each in kind order; reported as one edit of the kind given.
  virtual void setParts(const std::vector<int>& parts, const PartPara& values, PartsEdit edit) = 0;

  // The tone picker for part, over parent; the tone chosen set as setPartValue sets it.
  virtual void pickPartTone(int part, QWidget* parent) = 0;
};

}  // namespace qm
