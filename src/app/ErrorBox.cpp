/*
 * Shows an error in a modal box and waits for its dismissal.
 */
#include "app/ErrorBox.h"

#include <QMessageBox>

namespace qm {

void reportError(QWidget* parent, const QString& text)
{
  QMessageBox::critical(parent, QStringLiteral("Quillmere"), text);
}

}  // namespace qm
