// The plain labels the window and its panels place at fixed positions.
#pragma once

#include <QLabel>

#include "widgets/StylePicture.h"

namespace qm {

// A caption without a name of its own.
QLabel* staticLabel(const QString& text, QWidget* parent, QRect geometry);

// A value display: plain text framed whole by the style's sunken field frame (the frame of a
// line edit), with a little room inside so that the text never touches it. QFrame's own sunken
// panel is drawn on two sides only under Fusion, the light ones vanishing on a light window.
class TValueLabel : public QLabel {
 public:
  explicit TValueLabel(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The frame as the style draws it: drawn anew on every change of the value, its rounded
  // outline would cost more than the rest of the label.
  StylePicture frame_;
};

// A framed value display, right-aligned.
QLabel* framedLabel(const QString& name, const QString& text, QWidget* parent, QRect geometry);

}  // namespace qm
