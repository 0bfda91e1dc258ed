#include "widgets/GroupBox.h"

#include <QEvent>
#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <algorithm>

namespace qm {

TGroupBox::TGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

bool TGroupBox::event(QEvent* event)
{
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      titleBottom_ = -1;
      break;
    default:
      break;
  }
  return QGroupBox::event(event);
}

int TGroupBox::titleBottom()
{
  if (titleBottom_ < 0 || measuredTitle_ != title()) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    const QRect check =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
    titleBottom_ = std::max(label.bottom(), check.bottom());
    measuredTitle_ = title();
  }
  return titleBottom_;
}

// As QGroupBox paints, but a paint that lies wholly below the title draws the box without it:
// the title's pixels would be clipped away, and what the style draws below the title does not
// depend on it.
void TGroupBox::paintEvent(QPaintEvent* event)
{
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  if (event->rect().top() > titleBottom()) {
    option.text.clear();
  }
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

}  // namespace qm
