// What screen readers are told of the shared controls, beyond what Qt tells them.
// - A bar or a spin button whose value a label beside it shows in words ("G01:Piano" for the
//   Tone bar at 101, "JS(+Y) CC#01" for a modulation source) gives that text as its value text
//   and its description, and a change of it is announced: a screen reader on Linux speaks the
//   description of the control in use when it changes, never a value text. Its number stays
//   its value. A spin button has no text of its own to read: it offers none, so that a reader
//   announces it by its name and value rather than by the empty line behind its arrows.
// - A clickable label is a button a reader can press; its name is its text.
// - A window of its own is a window to a reader, not a part of another.
// - A list's description is its current entry: Qt's lists on Linux give a reader neither their
//   entry nor its changes.
// - What a change leaves to be said is announced (announce): Qt 6.4 gives a program no way to
//   have a line spoken, and Orca on Linux speaks neither a changed description nor a changed
//   name (Qt's bridge sends the object where Orca reads the text), only what a notification
//   says when it shows.
#pragma once

class QComboBox;
class QLabel;
class QModelIndex;
class QObject;
class QAbstractItemView;
class QString;
class QWidget;

namespace qm {

// Gives the shared controls and the program's windows their accessible interfaces. The
// controls call it when made, before a reader can ask for them; calling it again does nothing.
void useAccessibleControls();

// Has a screen reader speak text now, as a notice of from's window: a notification there, out
// of sight, is told to show with the text.
void announce(QWidget* from, const QString& text);

// Shows text in label, the label beside control that shows control's value in words, and gives
// it to screen readers as control's value text and description; a change the user makes on the
// control (it has the focus) is announced where a reader would speak only the number.
void showValueText(QLabel* label, QWidget* control, const QString& text);

// Shift+F10 opens the context menu of the control with the focus as the Menu key does, so that
// keyboards without that key reach what the menus offer (MIDI Learn, the overview's commands);
// in every window of the program while owner lives.
void openContextMenusByShiftF10(QObject* owner);

// Keeps the list's description equal to its current entry, from now on; the user's change of
// it is announced.
void describeByEntry(QComboBox* list);

// Announces a change of what a cell of view says (its name or description, which its model
// gives) to a screen reader, which keeps what it read until it is told.
void announceCell(QAbstractItemView* view, const QModelIndex& cell, bool nameChanged,
                  bool descriptionChanged);

}  // namespace qm
