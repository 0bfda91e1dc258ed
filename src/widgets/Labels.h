// The plain labels the window and its panels place at fixed positions.
#pragma once

#include <QLabel>

namespace qm {

// A caption without a name of its own.
QLabel* staticLabel(const QString& text, QWidget* parent, QRect geometry);

// Frames a value display whole, with a little room inside.
void applyValueFrame(QLabel* label);

// A framed value display, right-aligned.
QLabel* framedLabel(const QString& name, const QString& text, QWidget* parent, QRect geometry);

}  // namespace qm
