#include "widgets/ErrorBox.h"

#include <QMessageBox>

namespace qm {

void reportError(QWidget* parent, const QString& text)
{
  QMessageBox::critical(parent, QStringLiteral("Quillmere"), text);
}

QWidget* widgetOf(QObject* owner)
{
  while (owner != nullptr && !owner->isWidgetType()) {
    owner = owner->parent();
  }
  return static_cast<QWidget*>(owner);
}

}  // namespace qm
