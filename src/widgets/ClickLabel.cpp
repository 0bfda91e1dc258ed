/*
 * Turns mouse releases and activating keys into Click(), and paints the focus frame over QLabel's
 * own drawing.
 */
#include "widgets/ClickLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "widgets/Accessibility.h"
#include "widgets/FocusFrame.h"

namespace qm {

TClickLabel::TClickLabel(QWidget* parent) : TClickLabel(QString(), parent) {}

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
  setFocusPolicy(Qt::StrongFocus);
  useAccessibleControls();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
  QLabel::mouseReleaseEvent(event);
  // Qt sends the release here even after a drag off the label, so letting go outside cancels the
  // click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Click();
  }
}

void TClickLabel::keyPressEvent(QKeyEvent* event)
{
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A held key clicks once; its repeats are still accepted below, so they don't pass to the
      // parent.
      if (!event->isAutoRepeat()) {
        emit Click();
      }
      event->accept();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void TClickLabel::paintEvent(QPaintEvent* event)
{
  QLabel::paintEvent(event);
  paintFocusFrame(this);
}

}  // namespace qm
