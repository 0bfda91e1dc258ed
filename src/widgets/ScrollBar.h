// The editor's horizontal bars: one step for the arrows, the trough and the keys, reachable
// from the keyboard. Left, Up and Page Up step down, Right, Down and Page Down step up, Home
// and End go to the ends. A focused bar shows the style's focus frame, which Fusion leaves out
// for scroll bars.
#pragma once

#include <QScrollBar>

namespace qm {

class TScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  // What the Page keys and a click in the trough step by; the parts overview's Alt+Page keys too.
  static constexpr int kPageStep = 1;

  explicit TScrollBar(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qm
