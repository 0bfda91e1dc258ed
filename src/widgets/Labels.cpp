#include "widgets/Labels.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace qm {

QLabel* staticLabel(const QString& text, QWidget* parent, QRect geometry)
{
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  return label;
}

namespace {

constexpr int kFrame = 1;    // the frame's width
constexpr int kPadding = 2;  // between the frame and the text, left and right

}  // namespace

TValueLabel::TValueLabel(QWidget* parent) : QLabel(parent)
{
  // The frame is drawn over the edge the margins keep free: the text's place and the label's
  // size hint are those of a label with a one-pixel frame and the padding.
  setFrameShape(QFrame::NoFrame);
  setContentsMargins(kFrame + kPadding, kFrame, kFrame + kPadding, kFrame);
  // Rewritten on every change of its value: plain text spares Qt the rich-text check each time.
  setTextFormat(Qt::PlainText);
}

void TValueLabel::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::StyleChange) {
    frame_.forget();
  }
  QLabel::changeEvent(event);
}

void TValueLabel::paintEvent(QPaintEvent* event)
{
  QLabel::paintEvent(event);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = kFrame;
  frame.state |= QStyle::State_Sunken;
  frame.state &= ~QStyle::State_HasFocus;
  const QPixmap& picture =
      frame_.of(StylePicture::lookOf(frame, rect(), devicePixelRatioF()), [&](QPixmap& onto) {
        QPainter painter(&onto);
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
      });
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture);
}

QLabel* framedLabel(const QString& name, const QString& text, QWidget* parent, QRect geometry)
{
  auto* label = new TValueLabel(parent);
  label->setText(text);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(geometry);
  return label;
}

}  // namespace qm
