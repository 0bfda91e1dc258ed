#include "widgets/Labels.h"

namespace qm {

QLabel* staticLabel(const QString& text, QWidget* parent, QRect geometry)
{
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  return label;
}

void applyValueFrame(QLabel* label)
{
  // The style's own frame: a sunken panel is drawn on two sides only under Fusion. The indent
  // keeps the text off the frame.
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  label->setIndent(2);
}

QLabel* framedLabel(const QString& name, const QString& text, QWidget* parent, QRect geometry)
{
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  applyValueFrame(label);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(geometry);
  return label;
}

}  // namespace qm
