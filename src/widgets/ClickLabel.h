// A label that reports a left click, released over it, as Click().
#pragma once

#include <QLabel>

namespace qm {

class TClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qm
