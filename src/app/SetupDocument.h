// The setup as a document: opening and saving setup files, the current file and whether the
// setup differs from it, the recent list, and the setup without a file kept in the data folder.
// Owned by the main window, whose two pages hold the setup.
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
class QWidget;

namespace qm {

class EditListener;
class SetupState;
class TFormatSaveDialog;
class UnsavedSetup;

class SetupDocument : public QObject {
  Q_OBJECT

 public:
  // The setup is the one `setup` holds; the title, the message boxes and the dialogs belong to
  // window. Fills recentMenu with the kept setup and the recent list read from the settings
  // store.
  SetupDocument(SetupState& setup, QWidget& window, QMenu* recentMenu);

  // Told of each setup the user opens (the undo history); none until the window sets it.
  void setEditListener(EditListener* listener) { edits_ = listener; }

  // File > Open setup, Save setup, Save setup as.
  void OpenSetup1Click();
  void SaveSetup1Click();
  void SaveSetupAs1Click();

  // Opens the file as the open dialog does, after the unsaved-changes question.
  void openFile(const QString& path);

  // Asks the unsaved-changes question when there is one to ask. False when the user keeps the
  // setup as it is: Cancel, or a Save that failed.
  bool mayLeave();

  // After every parameter change the pages make: the title's modified mark follows. The
  // current file stays whatever changes the setup (an undone open too): the mark compares the
  // setup with it. Without a file the setup is kept once the changes pause.
  void noteEdit();

  // As the program ends: a change of the setup without a file that still waits is kept now.
  void leave();

  // The kept setup's entry, in the language now chosen.
  void retranslate();

  // The current document's path; empty when the setup has no file.
  const QString& filePath() const { return path_; }
  bool isModified() const;
  const QStringList& recent() const { return recent_; }

  static constexpr int kRecentMax = 5;

 private:
  void openChecked(const QString& path, bool unsaved = false);
  void openRecent(int index);
  void openUnsaved();
  bool saveAs();
  bool saveTo(const QString& path, SetupFormat format);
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

  // Made on first use: building Qt's file dialog would cost a third of the start-up.
  QFileDialog* SetupOpenDialog = nullptr;
  TFormatSaveDialog* SetupSaveDialog = nullptr;

  SetupState& setup_;
  QWidget& window_;
  EditListener* edits_ = nullptr;
  QMenu* recentMenu_;
  UnsavedSetup* unsaved_ = nullptr;
  QAction* UnsavedSetup1 = nullptr;
  QAction* unsavedSeparator_ = nullptr;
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
