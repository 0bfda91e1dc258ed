#include "widgets/UpDown.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

#include "widgets/Accessibility.h"
#include "widgets/FocusFrame.h"

namespace qm {

TUpDown::TUpDown(int min, int max, int position, QWidget* parent)
    : QAbstractSpinBox(parent), min_(min), max_(max), position_(std::clamp(position, min, max))
{
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setWrapping(false);
  setAccelerated(false);
  // The position is shown by a label beside the arrows, never typed.
  lineEdit()->setReadOnly(true);
  lineEdit()->setFocusPolicy(Qt::NoFocus);
  setFocusPolicy(Qt::StrongFocus);
  useAccessibleControls();
}

void TUpDown::setPosition(int position)
{
  const int next = std::clamp(position, min_, max_);
  if (next == position_) {
    return;
  }
  position_ = next;
  update();
  announceValue();
  emit valueChanged(position_);
}

void TUpDown::stepBy(int steps)
{
  // One step whatever asked for it: Page Up/Down and Ctrl+wheel would jump ten.
  const int next = std::clamp(position_ + std::clamp(steps, -1, 1), min_, max_);
  if (next == position_) {
    return;
  }
  position_ = next;
  update();
  announceValue();
  emit valueChanged(position_);
  emit Click(position_);
}

// What Qt's own spin boxes tell screen readers of a new value.
void TUpDown::announceValue()
{
  QAccessibleValueChangeEvent event(this, position_);
  QAccessible::updateAccessibility(&event);
}

// At the minimum only up is offered, at the maximum only down, and neither when the two are equal.
QAbstractSpinBox::StepEnabled TUpDown::stepEnabled() const
{
  StepEnabled enabled = StepNone;
  if (position_ < max_) {
    enabled |= StepUpEnabled;
  }
  if (position_ > min_) {
    enabled |= StepDownEnabled;
  }
  return enabled;
}

// The line behind the arrows is never typed in: it takes no part in the focus. A spin box hands
// the focus on to it and selects its text, whose caret a screen reader would read in place of
// the arrows' name and value.
void TUpDown::focusInEvent(QFocusEvent* event)
{
  QWidget::focusInEvent(event);
}

void TUpDown::paintEvent(QPaintEvent* event)
{
  QAbstractSpinBox::paintEvent(event);
  paintLearnFrame(this);
}

QSize TUpDown::sizeHint() const
{
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  const QRect up = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
  // Arrows narrower than 14 pixels count as 14: a width of 10 gives 18 in all, 20 gives 24.
  return {std::max(up.width(), 14) + 4, 22};
}

}  // namespace qm
