/*
 * Paints a group box in two layers: a kept picture of the frame, then the title straight onto the
 * widget. paintEvent() describes the box in one style option and asks frame_ for the picture of
 * that look, handing it a function that draws one. That same function records titleRect_, so the
 * title's place is always measured along with the picture. event() drops the picture when the
 * font, style or layout direction changes.
 */
#include "widgets/GroupBox.h"

#include <QEvent>
#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace qm {

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

bool TGroupBox::event(QEvent* event)
{
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
      frame_.forget();
      break;
    default:
      break;
  }
  return QGroupBox::event(event);
}

void TGroupBox::paintEvent(QPaintEvent* event)
{
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QPixmap& frame =
      frame_.of(StylePicture::lookOf(option, rect(), devicePixelRatioF(), option.text),
                [&](QPixmap& picture) {
                  // The frame as the style draws it around this title, the title left out: text
                  // drawn into a transparent picture would not be blended as text drawn onto the
                  // box is.
                  QStyleOptionGroupBox without = option;
                  without.subControls &= ~(QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox);
                  QStylePainter onto(&picture, this);
                  onto.drawComplexControl(QStyle::CC_GroupBox, without);
                  // Label and check box are united, so a paint that reaches either one draws both.
                  titleRect_ = style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, this) |
                               style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxCheckBox, this);
                });
  QStylePainter painter(this);
  painter.drawPixmap(0, 0, frame);
  if (event->region().intersects(titleRect_)) {
    // Leaves out the frame, which the picture has already painted; a box without a check box keeps
    // just the label.
    option.subControls &= QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
  }
}

}  // namespace qm
