// A label that acts like a button: a left click released over it, or Space or Enter while it
// has the focus, reports Click(). It takes the focus by Tab and by click, and shows it with the
// style's focus frame. Screen readers know it as a button.
#pragma once

#include <QLabel>

namespace qm {

class TClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TClickLabel(QWidget* parent = nullptr);
  explicit TClickLabel(const QString& text, QWidget* parent = nullptr);

  // As a click does (a screen reader's press).
  void click() { emit Click(); }

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qm
