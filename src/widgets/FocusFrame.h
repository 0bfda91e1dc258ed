// The focus frame: drawn by the style for every kind of control, in a colour that reads on the
// control's background; drawn over a widget whose style draws none of its own; and the frame of a
// control waiting for MIDI Learn.
#pragma once

class QColor;
class QWidget;

namespace qm {

// The contrast of two colours, 1 to 21, as the web's accessibility guidelines count it.
double contrast(const QColor& a, const QColor& b);
// What a focus frame keeps against what is around it, as those guidelines ask of a control's
// outline.
inline constexpr double kFocusContrast = 3.0;

// Wraps the application's style, once, so that its focus frames read: a solid frame in the
// window's text colour (the text's where that does not keep kFocusContrast against the
// background), round the whole control where the frame round its text would fall outside it.
void useReadableFocusFrames();

// Call at the end of paintEvent(); draws only while the widget has the focus.
void paintFocusFrame(QWidget* widget);

// A control waiting for MIDI Learn shows it by a frame in the palette's highlight colour, drawn
// while its property kLearnWaiting is true. Call at the end of paintEvent().
inline constexpr const char* kLearnWaiting = "learnWaiting";
void paintLearnFrame(QWidget* widget);
// Sets the property and repaints.
void setLearnWaiting(QWidget* widget, bool waiting);

}  // namespace qm
