#include "widgets/TabWidget.h"

#include <QEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace qm {

TTabWidget::TTabWidget(QWidget* parent) : QTabWidget(parent) {}

bool TTabWidget::event(QEvent* event)
{
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange) {
    pane_ = QPixmap();
  }
  return QTabWidget::event(event);
}

// As QTabWidget paints: the style's pane where the style puts it beside the tab row.
void TTabWidget::paintEvent(QPaintEvent* event)
{
  if (documentMode()) {
    QTabWidget::paintEvent(event);
    return;
  }
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  option.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
  const qreal ratio = devicePixelRatioF();
  if (pane_.isNull() || drawnRect_ != option.rect || pane_.devicePixelRatio() != ratio ||
      drawnState_ != int(option.state) || drawnPalette_ != option.palette.cacheKey()) {
    pane_ = QPixmap(option.rect.size() * ratio);
    pane_.setDevicePixelRatio(ratio);
    pane_.fill(Qt::transparent);
    QStyleOptionTabWidgetFrame at = option;
    at.rect.moveTo(0, 0);
    QStylePainter onto(&pane_, this);
    onto.drawPrimitive(QStyle::PE_FrameTabWidget, at);
    drawnRect_ = option.rect;
    drawnState_ = int(option.state);
    drawnPalette_ = option.palette.cacheKey();
  }
  QStylePainter painter(this);
  painter.drawPixmap(option.rect.topLeft(), pane_);
}

}  // namespace qm
