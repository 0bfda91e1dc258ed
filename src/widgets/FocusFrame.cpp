#include "widgets/FocusFrame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace qm {

void paintFocusFrame(QWidget* widget)
{
  if (!widget->hasFocus()) {
    return;
  }
  QPainter painter(widget);
  QStyleOptionFocusRect option;
  option.initFrom(widget);
  option.backgroundColor = widget->palette().color(widget->backgroundRole());
  widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget);
}

}  // namespace qm
