// The style's focus frame, drawn over a widget whose style draws none of its own.
#pragma once

class QWidget;

namespace qm {

// Call at the end of paintEvent(); draws only while the widget has the focus.
void paintFocusFrame(QWidget* widget);

}  // namespace qm
