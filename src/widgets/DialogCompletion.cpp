/*
 * Hooks finished(), which accepting and rejecting both send, and hides the popup of each completer
 * below the dialog.
 */
#include "widgets/DialogCompletion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

namespace qm {

void closeCompletionWithDialog(QFileDialog& dialog)
{
  QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
    // Searched at closing time, so completers made after the call are found too.
    for (const QCompleter* completer : dialog.findChildren<QCompleter*>()) {
      if (completer->popup() != nullptr) {
        completer->popup()->hide();
      }
    }
  });
}

}  // namespace qm
