// A page control that keeps the picture of its pane: the style draws the pane again on every
// paint, also for a change of a row of the shown page, where the paint is clipped to the row.
// The pane is drawn once for each look (size, state, palette, style) and copied from then on.
#pragma once

#include <QTabWidget>

#include "widgets/StylePicture.h"

namespace qm {

class TTabWidget : public QTabWidget {
 public:
  explicit TTabWidget(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  StylePicture pane_;
};

}  // namespace qm
