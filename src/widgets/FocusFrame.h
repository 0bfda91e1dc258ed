// The style's focus frame, drawn over a widget whose style draws none of its own, and the frame
// of a control waiting for MIDI Learn.
#pragma once

class QWidget;

namespace qm {

// Call at the end of paintEvent(); draws only while the widget has the focus.
void paintFocusFrame(QWidget* widget);

// A control waiting for MIDI Learn shows it by a frame in the palette's highlight colour, drawn
// while its property kLearnWaiting is true. Call at the end of paintEvent().
inline constexpr const char* kLearnWaiting = "learnWaiting";
void paintLearnFrame(QWidget* widget);
// Sets the property and repaints.
void setLearnWaiting(QWidget* widget, bool waiting);

}  // namespace qm
