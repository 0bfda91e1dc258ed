#include "record/SaveDialog.h"

#include <QLineEdit>

#include "widgets/DialogCompletion.h"
#include "widgets/FileDialogLanguage.h"

namespace qm {

TSaveDialog::TSaveDialog(const QString& name, const QString& suffix, QWidget* parent)
    : QFileDialog(parent)
{
  setObjectName(name);
  setAcceptMode(QFileDialog::AcceptSave);
  setDefaultSuffix(suffix);
  // The platform's dialog would bring its own overwrite question and behaviour.
  setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
  closeCompletionWithDialog(*this);
  followLanguage(*this);
}

bool TSaveDialog::Execute()
{
  if (!fileName_.isEmpty()) {
    selectFile(fileName_);
  } else if (auto* field = findChild<QLineEdit*>("fileNameEdit")) {
    // Nothing chosen yet: a name typed before a Cancel is not kept. selectFile() ignores an
    // empty name, so the field (named so in Qt's own dialog) is cleared directly.
    field->clear();
  }
  if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) {
    return false;
  }
  fileName_ = selectedFiles().constFirst();
  return true;
}

}  // namespace qm
