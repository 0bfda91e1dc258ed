// The setup that has no file, kept in the program's data folder while it differs from the
// defaults, so that leaving without a question loses nothing. One is kept at a time, as the
// program's own .syx; the setup document says when the setup has no file and lists the kept one.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

#include "setup/Setup.h"

class QTimer;

namespace qm {

class SetupState;

class UnsavedSetup : public QObject {
  Q_OBJECT

 public:
  // How long the changes pause before the setup is kept: a drag is kept once, after it ends.
  static constexpr int kPauseMs = 2000;

  UnsavedSetup(SetupState& setup, QObject* parent);

  // "unsaved-setup.syx" in the program's data folder.
  static QString filePath();

  // After each change of a setup that has no file: the pause (the timer "UnsavedSetupTimer")
  // starts again.
  void changed();
  // A change that still waits for the pause is kept at once: as the program ends, and before an
  // open replaces the setup.
  void keepWaiting();
  // The kept setup was opened: the window holds what the data folder does, and nothing waits.
  void opened(const Setup& setup);
  // The setup has gone to a file of its own: what this run kept goes, and nothing waits.
  void drop();

  // When the kept setup was written; none while none is kept.
  std::optional<QDateTime> keptAt() const;
  // Its entry in the recent list: "未保存のセットアップ (DATE)", the date in the interface
  // language's short form.
  QString entryText() const;

 signals:
  // A setup was kept, or the kept one went.
  void keptChanged();

 private:
  void keep();
  void remove();
  void sayOnce(const QString& text);

  SetupState& setup_;
  QTimer* pause_;
  // What this run last left in the data folder, the defaults standing for nothing: a change back
  // to it leaves the folder alone, so an earlier run's setup stays until this run keeps its own.
  Setup left_;
  bool said_ = false;
};

}  // namespace qm
