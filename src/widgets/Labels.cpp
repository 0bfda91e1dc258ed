#include "widgets/Labels.h"

namespace qm {

QLabel* staticLabel(const QString& text, QWidget* parent, QRect geometry)
{
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  return label;
}

QLabel* framedLabel(const QString& name, const QString& text, QWidget* parent, QRect geometry)
{
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(geometry);
  return label;
}

}  // namespace qm
