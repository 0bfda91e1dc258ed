// A spin button with arrows only, like the up-down control the editor's layout calls for.
// Stepping it with the arrows (mouse, Up/Down keys, wheel) emits Click() when the position
// changes; setting the position from code emits nothing.
#pragma once

#include <QAbstractSpinBox>

namespace qm {

class TUpDown : public QAbstractSpinBox {
  Q_OBJECT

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

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int min_;
  int max_;
  int position_;
};

}  // namespace qm
