// A label that acts like a button: a left click released over it, or Space or Enter while it
// has the focus, reports Click(). It takes the focus by Tab and by click, and shows it with the
// style's focus frame.
#pragma once

#include <QLabel>

namespace qm {

class TClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TClickLabel(QWidget* parent = nullptr);
  explicit TClickLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qm
