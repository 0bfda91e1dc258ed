// The setup the main window's pages hold, for what takes it whole: the setup document (opening,
// saving, Send all) and the undo history (an opened setup undone).
#pragma once

namespace qm {

// Named only: the contracts stand below the folders whose core units define it.
struct Setup;

class SetupState {
 public:
  virtual ~SetupState() = default;

  // What the pages hold now.
  virtual Setup setup() const = 0;

  // The part the multi page shows, 0-15: the one whose parameters go last in setup order.
  virtual int shownPart() const = 0;

  // Shows a whole setup on the pages without sending anything. The page, the part shown and
  // the selected effect stay.
  virtual void showSetup(const Setup& setup) = 0;

  // Sends the setup the pages hold, in setup order, as MIDI > Send all does: muted while the
  // "MIDI" switch is off, and the last parameter change built is one of the part shown.
  virtual void sendSetup() = 0;
};

}  // namespace qm
