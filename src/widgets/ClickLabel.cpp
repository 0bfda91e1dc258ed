#include "widgets/ClickLabel.h"

#include <QMouseEvent>

namespace qm {

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Click();
  }
}

}  // namespace qm
