// The save dialogs of the two exports.
#pragma once

#include <QFileDialog>

namespace qm {

// Qt's own save dialog with one filter (which its owner sets, in the language chosen) and a
// default suffix, which replaces an existing file without a question and opens with the name
// chosen last time in its name field.
class TSaveDialog : public QFileDialog {
 public:
  TSaveDialog(const QString& name, const QString& suffix, QWidget* parent);

  // Shows the dialog; true when the user chose a name, which FileName() then holds.
  bool Execute();
  const QString& FileName() const { return fileName_; }

 private:
  QString fileName_;
};

}  // namespace qm
