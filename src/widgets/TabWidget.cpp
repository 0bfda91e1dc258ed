/*
 * Paints the tab pane from a kept picture, which is drawn again when its look differs or after
 * event() dropped it for a style or direction change, two things the look does not hold.
 */
#include "widgets/TabWidget.h"

#include <QEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace qm {

TTabWidget::TTabWidget(QWidget* parent) : QTabWidget(parent) {}

bool TTabWidget::event(QEvent* event)
{
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange) {
    pane_.forget();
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
  const QPixmap& pane = pane_.of(StylePicture::lookOf(option, option.rect, devicePixelRatioF()),
                                 [&](QPixmap& picture) {
                                   QStyleOptionTabWidgetFrame at = option;
                                   // The picture has its own origin: a pane at (0, 30) is drawn at
                                   // (0, 0) here, and drawPixmap() below puts it back at (0, 30).
                                   at.rect.moveTo(0, 0);
                                   QStylePainter onto(&picture, this);
                                   onto.drawPrimitive(QStyle::PE_FrameTabWidget, at);
                                 });
  QStylePainter painter(this);
  painter.drawPixmap(option.rect.topLeft(), pane);
}

}  // namespace qm
