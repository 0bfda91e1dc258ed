/*
 * Paints two kinds of frame, each behind its own condition, so a paintEvent() can call both every
 * time.
 */
#include "widgets/FocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVariant>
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
  // The style may choose the frame's colour to stand out from this one.
  option.backgroundColor = widget->palette().color(widget->backgroundRole());
  widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget);
}

void paintLearnFrame(QWidget* widget)
{
  if (!widget->property(kLearnWaiting).toBool()) {
    return;
  }
  QPainter painter(widget);
  constexpr int kWidth = 2;
  painter.setPen(QPen(widget->palette().color(QPalette::Highlight), kWidth));
  // The pen straddles the outline, so an inset of one pixel keeps the whole line inside: at a
  // width of 100 the outline runs from x = 1 to 99 and the ink covers 0 to 2 and 98 to 100.
  painter.drawRect(widget->rect().adjusted(1, 1, -1, -1));
}

void setLearnWaiting(QWidget* widget, bool waiting)
{
  widget->setProperty(kLearnWaiting, waiting);
  widget->update();
}

}  // namespace qm
