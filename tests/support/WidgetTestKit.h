// Helpers for tests that drive the real windows.
#pragma once

#include <QDir>
#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

namespace qm::test {

// Points the per-user settings at a fresh folder for the life of the object.
class ScratchSettings {
 public:
  ScratchSettings();
  QString folder() const { return dir_.path(); }
  // The settings file the program reads and writes.
  QString file() const { return dir_.path() + "/Ostrelle/Quillmere.conf"; }
  // Writes the file's text as a user (or a damaged disk) might have left it.
  void writeFile(const QByteArray& text) const;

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
