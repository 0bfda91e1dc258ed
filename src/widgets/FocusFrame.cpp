#include "widgets/FocusFrame.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionFocusRect>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qm {

namespace {

double luminance(const QColor& colour)
{
  const auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

class ReadableFocusStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
  {
    if (element != PE_FrameFocusRect) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    QColor background = focus != nullptr ? focus->backgroundColor : QColor();
    if (!background.isValid()) {
      background = option->palette.color(QPalette::Window);
    }
    // The text's colour reads on the window and on the controls' lighter or darker faces alike,
    // where the highlight's blue reads on the window alone.
    QColor ink = option->palette.color(QPalette::WindowText);
    if (contrast(ink, background) < kFocusContrast) {
      ink = option->palette.color(QPalette::Text);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(ink, 1));
    painter->setBrush(Qt::NoBrush);
    // A frame that would fall outside the control goes round all of it: the effect page's EF1
    // and EF2 show their indicator alone, their text (round which the frame goes) cut off.
    QRect frame = option->rect;
    if (widget != nullptr && !widget->rect().contains(frame)) {
      frame = widget->rect();
    }
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    painter->restore();
  }

  // A tab's label is drawn by the base style, which frames the focus itself: the tab is framed
  // here instead. A push button shows its focus by a tint of its outline, which does not read:
  // it is framed too.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override
  {
    const bool focused = (option->state & State_HasFocus) != 0;
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element == CE_TabBarTabLabel && tab != nullptr && focused) {
      QStyleOptionTab label = *tab;
      label.state &= ~State_HasFocus;
      QProxyStyle::drawControl(element, &label, painter, widget);
      frameInside(option, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && focused) {
      frameInside(option, painter, widget);
    }
  }

  // Lists and spin buttons too show their focus by a tint of their outline.
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override
  {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_ComboBox || control == CC_SpinBox) && (option->state & State_HasFocus)) {
      frameInside(option, painter, widget);
    }
  }

 private:
  // The frame, just inside the control's edge.
  void frameInside(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
  {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(*option);
    const int inside = pixelMetric(PM_DefaultFrameWidth, option, widget) + 1;
    focus.rect = option->rect.adjusted(inside, inside, -inside, -inside);
    drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
  }
};

}  // namespace

double contrast(const QColor& a, const QColor& b)
{
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void useReadableFocusFrames()
{
  if (dynamic_cast<const ReadableFocusStyle*>(QApplication::style()) != nullptr) {
    return;
  }
  QApplication::setStyle(new ReadableFocusStyle(QApplication::style()->name()));
}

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
