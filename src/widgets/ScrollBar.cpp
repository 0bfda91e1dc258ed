#include "widgets/ScrollBar.h"

#include <QKeyEvent>

#include "widgets/Accessibility.h"
#include "widgets/FocusFrame.h"

namespace qm {

TScrollBar::TScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
  setSingleStep(1);
  setPageStep(kPageStep);
  setFocusPolicy(Qt::StrongFocus);
  useAccessibleControls();
}

void TScrollBar::keyPressEvent(QKeyEvent* event)
{
  // Qt's scroll bars invert their keys, which suits Up, Down and the Page keys but turns Left
  // and Right round: those move the thumb the way they point here.
  const bool toTheRight = event->key() == Qt::Key_Right;
  if (!toTheRight && event->key() != Qt::Key_Left) {
    QScrollBar::keyPressEvent(event);
    return;
  }
  const bool increase = toTheRight != isRightToLeft();
  triggerAction(increase ? SliderSingleStepAdd : SliderSingleStepSub);
  event->accept();
}

void TScrollBar::paintEvent(QPaintEvent* event)
{
  QScrollBar::paintEvent(event);
  paintFocusFrame(this);
  paintLearnFrame(this);
}

}  // namespace qm
