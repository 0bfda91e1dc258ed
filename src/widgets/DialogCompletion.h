// Qt's own file dialog leaves its name field's completion list on screen when Enter accepts a
// typed path while the list shows: a frameless box that stays until the next click.
#pragma once

class QFileDialog;

namespace qm {

// Closes the completion lists of the dialog's fields whenever it closes.
void closeCompletionWithDialog(QFileDialog& dialog);

}  // namespace qm
