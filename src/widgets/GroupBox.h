// A group box that keeps the picture of its frame: the style draws the frame (a stretched pixmap
// under Fusion) and lays out and shapes the title on every paint, also for a change of a row
// inside the box, where the paint is clipped to the row. The frame is drawn once for each look
// (size, title, state, palette, font, style) and copied from then on; the title is drawn, onto
// the box as the style draws it, only by a paint that reaches it.
#pragma once

#include <QGroupBox>

#include "widgets/StylePicture.h"

namespace qm {

class TGroupBox : public QGroupBox {
 public:
  explicit TGroupBox(const QString& title = {}, QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  StylePicture frame_;  // without the title
  QRect titleRect_;
};

}  // namespace qm
