// Every paint event of one window while it lives, each region in the window's coordinates, and
// how many layout, update and paint events its widgets got; what the repaint guards look at.
#pragma once

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace qm::test {

class PaintLog : public QObject {
 public:
  struct Paint {
    QWidget* widget;
    QRegion region;
  };

  explicit PaintLog(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~PaintLog() override { qApp->removeEventFilter(this); }

  std::vector<Paint> paints;
  int activity = 0;
  int layoutRequests = 0;

  // Each painted rectangle that lies outside `allowed`, named by its widget.
  QStringList outside(const QRegion& allowed) const
  {
    QStringList found;
    for (const auto& [widget, region] : paints) {
      for (const QRect& rect : region - allowed) {
        found << QString("%1 %2 (%3,%4 %5x%6)")
                     .arg(widget->metaObject()->className(), widget->objectName())
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height());
      }
    }
    return found;
  }

  bool drew(const QWidget* widget) const
  {
    for (const Paint& paint : paints) {
      if (paint.widget == widget && !paint.region.isEmpty()) {
        return true;
      }
    }
    return false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType() ||
        (type != QEvent::Paint && type != QEvent::LayoutRequest && type != QEvent::UpdateRequest)) {
      return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window_) {
      return false;
    }
    ++activity;
    if (type == QEvent::LayoutRequest) {
      ++layoutRequests;
    }
    if (type == QEvent::Paint) {
      const QRegion& region = static_cast<QPaintEvent*>(event)->region();
      paints.push_back({widget, region.translated(widget->mapTo(window_, QPoint()))});
    }
    return false;
  }

 private:
  QWidget* window_;
};

// Runs the event loop until a pass has nothing more to lay out or draw in window: a relayout
// climbs the window one posted event per level.
inline void settle(QWidget* window)
{
  for (int pass = 0; pass < 100; ++pass) {
    PaintLog log(window);
    QCoreApplication::processEvents();
    if (log.activity == 0) {
      return;
    }
  }
}

// Where a widget lies in its window, in the coordinates PaintLog keeps.
inline QRect inWindow(const QWidget* widget)
{
  return {widget->mapTo(widget->window(), QPoint()), widget->size()};
}

}  // namespace qm::test
