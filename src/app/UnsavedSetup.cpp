/*
 * Each change restarts a single-shot timer, whose timeout runs keep() to write the setup to one
 * file, or to remove that file once the setup is back at its defaults. The member left_ mirrors
 * what this run put there and moves on only after a write or removal succeeds, so a failed one is
 * tried again by the next keep(). The entry's date comes from the file itself, so a setup kept by
 * an earlier run is listed too.
 */
#include "app/UnsavedSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <utility>

#include "contracts/SetupState.h"
#include "files/FileWrite.h"
#include "setup/SetupWriter.h"
#include "widgets/ErrorBox.h"

namespace qm {

UnsavedSetup::UnsavedSetup(SetupState& setup, QObject* parent)
    : QObject(parent), setup_(setup), pause_(new QTimer(this))
{
  pause_->setObjectName("UnsavedSetupTimer");
  pause_->setSingleShot(true);
  pause_->setInterval(kPauseMs);
  connectGuarded(pause_, &QTimer::timeout, this, &UnsavedSetup::keep);
}

QString UnsavedSetup::filePath()
{
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/unsaved-setup.syx");
}

void UnsavedSetup::changed()
{
  pause_->start();
}

void UnsavedSetup::keepWaiting()
{
  if (pause_->isActive()) {
    pause_->stop();
    keep();
  }
}

void UnsavedSetup::opened(const Setup& setup)
{
  pause_->stop();
  left_ = setup;
}

void UnsavedSetup::drop()
{
  pause_->stop();
  // With left_ at the defaults this run has kept nothing, so a file found there is an earlier
  // run's and stays.
  if (left_ != Setup{}) {
    remove();
  }
}

std::optional<QDateTime> UnsavedSetup::keptAt() const
{
  const QFileInfo file(filePath());
  if (file.filePath().isEmpty() || !file.isFile()) {
    return std::nullopt;
  }
  return file.lastModified();
}

QString UnsavedSetup::entryText() const
{
  const auto at = keptAt();
  return tr("未保存のセットアップ (%1)")
      .arg(at ? QLocale().toString(*at, QLocale::ShortFormat) : QString());
}

void UnsavedSetup::keep()
{
  const Setup current = setup_.setup();
  // Must come before the defaults check: a first edit undone within the pause matches the initial
  // left_ and returns here, where remove() would delete an earlier run's file.
  if (current == left_) {
    return;
  }
  if (current == Setup{}) {
    remove();
    return;
  }
  const QString path = filePath();
  std::optional<QString> failure;
  if (path.isEmpty()) {
    failure = QStringLiteral("the system names no data folder");
  } else {
    // Made on first use; a folder that cannot be made shows in the write's failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    failure = writeFileAtomically(
        path, encodeSetupSyx(current, setup_.shownPart(), setup_.globalChannel()));
  }
  if (failure) {
    sayOnce(QStringLiteral("could not keep the unsaved setup in '%1': %2")
                .arg(QDir::toNativeSeparators(path), *failure));
    return;
  }
  left_ = current;
  emit keptChanged();
}

void UnsavedSetup::remove()
{
  const QString path = filePath();
  QFile file(path);
  // A file already gone counts as removed.
  if (QFileInfo(path).isFile() && !file.remove()) {
    sayOnce(QStringLiteral("could not remove the unsaved setup '%1': %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    return;
  }
  left_ = Setup{};
  emit keptChanged();
}

// On standard error, like the drivers' messages: the keeping is no action of the user's, and a
// box every two seconds would stop the editing it keeps.
void UnsavedSetup::sayOnce(const QString& text)
{
  // One flag serves both failures: after a failed write, a failed removal prints nothing.
  if (!std::exchange(said_, true)) {
    std::fprintf(stderr, "quillmere: %s\n", text.toLocal8Bit().constData());
  }
}

}  // namespace qm
