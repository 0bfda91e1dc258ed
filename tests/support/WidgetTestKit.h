// Helpers for tests that drive the real windows.
#pragma once

#include <QDir>
#include <QObject>
#include <QPalette>
#include <QSettings>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>

#include "RecordingBackend.h"

class QAbstractSpinBox;
class QComboBox;
class QMenu;
class QScrollBar;
class QTabWidget;
class QWidget;

namespace qm {
class EditorHost;
class SetupState;
class TForm1;
}  // namespace qm

namespace qm::test {

// Where a control looked for is not there, or not alone: stops the test program with the names.
[[noreturn]] void noSuchChild(const QObject& owner, const char* type, const QString& name,
                              qsizetype found);

// The one object of class T under owner that has that objectName (any name when none is given),
// as the tests find the windows' controls and helpers.
template <typename T>
T* child(const QObject& owner, const QString& name = {})
{
  const QList<T*> found = owner.findChildren<T*>(name);
  if (found.size() != 1) {
    noSuchChild(owner, T::staticMetaObject.className(), name, found.size());
  }
  return found.constFirst();
}

// What the main window is to its pages and helpers, for the tests that send or read through it
// as they do.
EditorHost& hostOf(TForm1& form);
SetupState& setupOf(TForm1& form);

// What a user does with the controls.
// Moves the pointer to `place` on the widget, then clicks there. A menu opened by a click
// takes a press as one on its items only once the pointer has moved since it opened (Qt 6.8;
// a second press where it opened closes it), and a click sent straight to a widget does not
// move the pointer.
void pointAndClick(QWidget* widget, QPoint place);
// Opens the widget's context menu as a right click in its middle does; null when none opened.
QMenu* openContextMenu(QWidget* widget);
// Picks an entry of an open popup menu from the keyboard: the entry made current, then Enter (a
// click right after a context menu opened is not taken by every Qt version's menus).
void pickInMenu(QMenu& menu, QAction* action);
// Opens the context menu and clicks its entry of that objectName; false when the entry is greyed
// out (the menu is closed then) or the menu stays open.
[[nodiscard]] bool chooseInContextMenu(QWidget* widget, const QString& entry);
// Opens the list and clicks the entry.
void pickEntry(QComboBox* list, int index);
// The same by the entry's text; false when the list does not hold it.
bool pickEntry(QComboBox* list, const QString& text);
// Where a part of a bar is drawn (the thumb: QStyle::SC_ScrollBarSlider).
QRect barPart(QScrollBar* bar, QStyle::SubControl part);
// Clicks the up or down arrow (QStyle::SC_SpinBoxUp / SC_SpinBoxDown) of a spin button.
void clickArrow(QAbstractSpinBox* arrows, QStyle::SubControl part, int times = 1);
// Steps a bar with the arrow keys; false when it does not get there.
bool moveTo(QScrollBar* bar, int position);
// Clicks the tab of a page; true when that page is then the one shown.
[[nodiscard]] bool clickTab(QTabWidget* pages, int index);
// Waits until the window's device list is made and can be used: on the real MIDI services it
// follows the window once they have answered. A JACK server still clearing away a client that
// was killed answers only seconds later. False after half a minute.
[[nodiscard]] bool waitForDeviceList(QComboBox* list);

// Resident memory of this process in KiB (Linux); -1 when it cannot be read.
// A dark palette of the kind desktops give, every role the window draws with set.
QPalette darkPalette();

long residentKiB();

// Parameter-change messages written by their four middle bytes: {"12 00 64 00"}.
QStringList parameterChanges(const QStringList& middles);
// The messages that reached the open port, in order, as "F0 42 ... F7".
QStringList receivedHex(const RecordingBackend& midi);

// The settings file of a user who picked entry `index` of the device list (1: the first
// device), with the device's name when given.
QByteArray storedDevice(int index, const QByteArray& name = {});

// Points the per-user settings and the program's data folder (XDG_DATA_HOME, which programs the
// tests start inherit) at a fresh folder for the life of the object.
class ScratchSettings {
 public:
  ScratchSettings();
  QString folder() const { return dir_.path(); }
  // Where the data folders lie: the program's own is Ostrelle/Quillmere in it.
  QString dataHome() const { return dir_.path() + "/data"; }
  // The settings file the program reads and writes.
  QString file() const { return dir_.path() + "/Ostrelle/Quillmere.conf"; }
  // Writes the file's text as a user (or a damaged disk) might have left it.
  void writeFile(const QByteArray& text) const;
  // What a fresh run of the program reads from them, as the settings probe prints it (see
  // tests/app/settings_probe.cpp for its `arguments`). The probe runs under `runAs` when given
  // (a command such as setpriv and its options).
  QString readBack(const QStringList& arguments = {}, const QStringList& runAs = {}) const;

 private:
  QTemporaryDir dir_;
};

// Answers every message box that opens while it lives, pressing its default button, and keeps
// their texts.
class MessageBoxWatcher : public QObject {
  Q_OBJECT

 public:
  MessageBoxWatcher();
  QStringList texts;

 private:
  void poll();
  QTimer timer_;
};

}  // namespace qm::test
