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
      picture_ = QPixmap();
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
  const qreal ratio = devicePixelRatioF();
  if (picture_.isNull() || picture_.deviceIndependentSize().toSize() != size() ||
      picture_.devicePixelRatio() != ratio || drawnTitle_ != option.text ||
      drawnState_ != int(option.state) || drawnPalette_ != option.palette.cacheKey()) {
    picture_ = QPixmap(size() * ratio);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::transparent);
    // The frame as the style draws it around this title, the title left out: text drawn into a
    // transparent picture would not be blended as text drawn onto the box is.
    QStyleOptionGroupBox frame = option;
    frame.subControls &= ~(QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox);
    QStylePainter onto(&picture_, this);
    onto.drawComplexControl(QStyle::CC_GroupBox, frame);
    titleRect_ =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this) |
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
    drawnTitle_ = option.text;
    drawnState_ = int(option.state);
    drawnPalette_ = option.palette.cacheKey();
  }
  QStylePainter painter(this);
  painter.drawPixmap(0, 0, picture_);
  if (event->region().intersects(titleRect_)) {
    option.subControls &= QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
  }
}

}  // namespace qm
