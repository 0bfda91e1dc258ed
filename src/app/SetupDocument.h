// The setup as a document: opening and saving setup files, the current file and whether the
// setup differs from it, the recent list, and sending the whole setup. Owned by the main window,
// whose two pages hold the setup.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "setup/Setup.h"
#include "setup/SetupReader.h"

class QAction;
class QFileDialog;
class QMenu;

namespace qm {

class TForm1;

class SetupDocument : public QObject {
  Q_OBJECT

 public:
  // Fills recentMenu with the recent list read from the settings store.
  SetupDocument(TForm1& window, QMenu* recentMenu);

  // What the pages hold now.
  Setup setup() const;

  // File > Open setup, Save setup, Save setup as; MIDI > Send all.
  void OpenSetup1Click();
  void SaveSetup1Click();
  void SaveSetupAs1Click();
  void SendAll1Click();

  // Opens the file as the open dialog does, after the unsaved-changes question.
  void openFile(const QString& path);

  // Shows a whole setup on the pages and sends it as an opened one is (undoing or redoing an
  // open). The current file stays: the title's mark compares the setup with it.
  void restoreSetup(const Setup& setup);

  // Asks the unsaved-changes question when there is one to ask. False when the user keeps the
  // setup as it is: Cancel, or a Save that failed.
  bool mayLeave();

  // After every parameter change the pages make: the title's modified mark follows.
  void noteEdit();

  // The current document's path; empty when the setup has no file.
  const QString& filePath() const { return path_; }
  bool isModified() const;
  const QStringList& recent() const { return recent_; }

  // Made on first use: building Qt's file dialog would cost a third of the start-up.
  QFileDialog* SetupOpenDialog = nullptr;
  QFileDialog* SetupSaveDialog = nullptr;

  static constexpr int kRecentMax = 5;

 private:
  void openChecked(const QString& path);
  void openRecent(int index);
  bool saveAs();
  bool saveTo(const QString& path, SetupFormat format);
  void sendSetup();
  QString chooseOpenFile();
  QString chooseSaveFile(SetupFormat& format);
  void startDialogIn(QFileDialog* dialog) const;
  void setDocument(const QString& path, SetupFormat format, const Setup& saved);
  void showTitle();
  void remember(const QString& path);
  void forget(const QString& path);
  void storeRecent();
  void showRecent();
  QString readErrorText(const SetupReadError& error) const;

  TForm1& window_;
  QMenu* recentMenu_;
  std::array<QAction*, kRecentMax> recentActions_{};
  QStringList recent_;
  // The folder and file used last, where both dialogs start.
  QString folder_;
  QString lastPath_;

  QString path_;
  SetupFormat format_ = SetupFormat::Syx;
  Setup saved_;
};

}  // namespace qm
