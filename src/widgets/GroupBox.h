// A titled group box whose repaints below the title leave the title out: the style lays out and
// shapes the title on every paint, even where the paint is clipped away from it, and a change of
// a row inside the box would pay for that each time.
#pragma once

#include <QGroupBox>

namespace qm {

class TGroupBox : public QGroupBox {
 public:
  explicit TGroupBox(const QString& title, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The lowest line of the title, as the style places it; measured once per size, font and style.
  int titleBottom();

  int titleBottom_ = -1;
  QString measuredTitle_;
};

}  // namespace qm
