// A spin button with arrows only: the value is shown by a label beside it. Stepping it with
// the arrows (mouse, Up/Down keys, wheel) emits Click() when the position changes; setting the
// position from code emits only valueChanged(). The position is the Qt property "value", with
// "minimum" and "maximum", so that accessibility tools read it as they read a spin box.
#pragma once

#include <QAbstractSpinBox>

namespace qm {

class TUpDown : public QAbstractSpinBox {
  Q_OBJECT
  Q_PROPERTY(int value READ Position WRITE setPosition NOTIFY valueChanged)
  Q_PROPERTY(int minimum READ Min CONSTANT)
  Q_PROPERTY(int maximum READ Max CONSTANT)

 public:
  TUpDown(int min, int max, int position, QWidget* parent = nullptr);

  int Position() const { return position_; }
  void setPosition(int position);
  int Min() const { return min_; }
  int Max() const { return max_; }

  void stepBy(int steps) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void Click(int position);
  void valueChanged(int position);

 protected:
  StepEnabled stepEnabled() const override;
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void announceValue();

  int min_;
  int max_;
  int position_;
};

}  // namespace qm
