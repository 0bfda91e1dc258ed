// A whole setup read from the window's pages and put into them, the way a user does it: paging
// through the parts and selecting each effect.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "setup/Setup.h"

namespace qm {
class TForm1;
}

namespace qm::test {

// What the pages show for every part (stepping "+" through all 16 and back to the part shown)
// and for each effect (selecting FX1 and FX2, then the one selected before). The pages send
// as they show; the shown page and part are the same afterwards.
Setup setupOnThePages(TForm1& form);

// Moves the controls of the given parts and of both effects to the setup's values with the
// mouse and keys; false when a control does not get there. Ends on the multi page, showing the
// last of `parts`.
bool enterSetup(TForm1& form, const Setup& setup, const std::vector<int>& parts);

// The setup's messages in setup order with curPart last, as the instrument receives them:
// "F0 42 ... F7" each.
QStringList setupOrder(const Setup& setup, int curPart);

// Writes the setup as a .syx file of the program's own form (showing part 1); false when the file
// could not be written whole.
bool writeSetupSyx(const QString& path, const Setup& setup);

}  // namespace qm::test
