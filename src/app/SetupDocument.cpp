#include "app/SetupDocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <optional>
#include <variant>
#include <vector>

#include "app/EditHistory.h"
#include "app/Mainform.h"
#include "app/UnsavedSetup.h"
#include "effect/EffectPage.h"
#include "files/FileRead.h"
#include "multi/MultiPage.h"
#include "platform/SettingsStore.h"
#include "setup/SetupWriter.h"
#include "widgets/DialogCompletion.h"
#include "widgets/ErrorBox.h"
#include "widgets/FileDialogLanguage.h"
#include "widgets/FormatSaveDialog.h"

namespace qm {

namespace {

// Paths are held with '/' and take the platform's separators only when shown or stored.
QString native(const QString& path)
{
  return QDir::toNativeSeparators(path);
}

QString appName()
{
  return QCoreApplication::applicationName();
}

// Looks only at what follows the last dot, in either case: "a.b.SYX" has the suffix "syx".
bool hasSuffix(const QString& path, const char* suffix)
{
  return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

Bytes asBytes(const QByteArray& bytes)
{
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

}  // namespace

SetupDocument::SetupDocument(SetupState& setup, QWidget& window, QMenu* recentMenu)
    : QObject(&window), setup_(setup), window_(window), recentMenu_(recentMenu)
{
  // The kept setup first, apart from the files.
  unsaved_ = new UnsavedSetup(setup, this);
  UnsavedSetup1 = recentMenu_->addAction(QString());
  UnsavedSetup1->setObjectName("UnsavedSetup1");
  connectGuarded(UnsavedSetup1, &QAction::triggered, this, &SetupDocument::openUnsaved);
  unsavedSeparator_ = recentMenu_->addSeparator();
  connect(unsaved_, &UnsavedSetup::keptChanged, this, &SetupDocument::showRecent);
  for (int i = 0; i < kRecentMax; ++i) {
    QAction* action = recentMenu_->addAction(QString());
    action->setObjectName(QStringLiteral("RecentSetup%1").arg(i + 1));
    connectGuarded(action, &QAction::triggered, this, [this, i] { openRecent(i); });
    recentActions_[static_cast<std::size_t>(i)] = action;
  }
  // A missing or unreadable list is an empty one, and an unusable folder none: nothing the user
  // needs to hear about.
  try {
    if (const auto stored = SettingsStore::load(kRecentSetupsValue)) {
      for (const std::string& entry : *stored) {
        const QString path = QDir::fromNativeSeparators(QString::fromStdString(entry));
        if (!path.isEmpty() && !recent_.contains(path) && recent_.size() < kRecentMax) {
          recent_ << path;
        }
      }
    }
    if (const auto folder = SettingsStore::load(kSetupFolderValue)) {
      folder_ = QDir::fromNativeSeparators(QString::fromStdString(*folder));
    }
  } catch (const SettingsError&) {
    recent_.clear();
  }
  showRecent();
}

// Compares whole setups instead of keeping a flag, so an edit that is undone back to the saved
// state counts as no change.
bool SetupDocument::isModified() const
{
  return !path_.isEmpty() && setup_.setup() != saved_;
}

void SetupDocument::noteEdit()
{
  if (path_.isEmpty()) {
    unsaved_->changed();
    return;
  }
  // Only a change of state: Qt retitles the window on every call.
  const bool modified = isModified();
  if (modified != window_.isWindowModified()) {
    window_.setWindowModified(modified);
  }
}

void SetupDocument::leave()
{
  unsaved_->keepWaiting();
}

void SetupDocument::retranslate()
{
  showRecent();
}

// True when the current setup may be replaced or dropped. Cancel gives false, and so does a Save
// that fails, so an unsaved setup is not lost to a write error.
bool SetupDocument::mayLeave()
{
  if (!isModified()) {
    return true;
  }
  const auto answer = QMessageBox::question(
      &window_, appName(), tr("セットアップへの変更を保存しますか?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) {
    return saveTo(path_, format_);
  }
  return answer == QMessageBox::Discard;
}

void SetupDocument::OpenSetup1Click()
{
  if (!mayLeave()) {
    return;
  }
  // The question about unsaved changes has been answered by now, so this goes straight to
  // openChecked; openFile would ask it again.
  const QString path = chooseOpenFile();
  if (!path.isEmpty()) {
    openChecked(path);
  }
}

void SetupDocument::openFile(const QString& path)
{
  if (mayLeave()) {
    openChecked(path);
  }
}

void SetupDocument::openRecent(int index)
{
  if (index >= recent_.size()) {
    return;
  }
  // A copy, since the list can change before the path is used: forget removes the entry, and
  // saving from mayLeave's question reorders the list.
  const QString path = recent_.at(index);
  if (!QFileInfo::exists(path)) {
    reportError(
        &window_,
        tr("'%1' が見つかりません。最近使ったセットアップから削除しました。").arg(native(path)));
    forget(path);
    return;
  }
  openFile(path);
}

// Opened as any file is, but never the setup's file nor a recent one.
void SetupDocument::openUnsaved()
{
  const QString path = UnsavedSetup::filePath();
  if (!unsaved_->keptAt()) {
    reportError(
        &window_,
        tr("'%1' が見つかりません。最近使ったセットアップから削除しました。").arg(native(path)));
    showRecent();
    return;
  }
  if (mayLeave()) {
    openChecked(path, true);
  }
}

// Everything is read and checked before the editor changes at all, and a file with no parameter
// change of this instrument is refused as a damaged one is; then the pages show the setup, and
// it goes out once, so that what the window shows is what was last sent.
void SetupDocument::openChecked(const QString& path, bool unsaved)
{
  const auto refuse = [&](const QString& reason) {
    reportError(&window_, tr("'%1' を開けません: %2").arg(native(path), reason));
  };
  // Refused from its size, before it is read.
  if (!setupFileSizeAllowed(static_cast<std::uintmax_t>(QFileInfo(path).size()))) {
    refuse(readErrorText({SetupReadError::Code::TooLarge}));
    return;
  }
  const auto bytes = readFileAtMost(path, kSetupFileMaxSize);
  if (const auto* failure = std::get_if<QString>(&bytes)) {
    refuse(*failure);
    return;
  }
  const auto result = readSetup(asBytes(std::get<QByteArray>(bytes)));
  if (const auto* error = std::get_if<SetupReadError>(&result)) {
    refuse(readErrorText(*error));
    return;
  }
  const auto& content = std::get<SetupFileContent>(result);
  // Opened, it would only put the defaults in place of the setup.
  if (content.applied == 0) {
    refuse(tr("この音源のパラメータが含まれていません"));
    return;
  }
  const Setup before = setup_.setup();
  // An open asks nothing while the setup has no file: what waits for the pause is kept before
  // the open replaces it. The kept setup opened is what the data folder holds already.
  if (unsaved) {
    unsaved_->opened(content.setup);
  } else {
    unsaved_->keepWaiting();
  }
  setup_.showSetup(content.setup);
  // Only a file that holds the whole setup and nothing else may be saved over: anything else
  // (a recorded list, a PRT file, a file with other messages) leaves the setup without a file.
  if (isWholeSetupFile(content) && !unsaved) {
    setDocument(path, content.format, content.setup);
  } else {
    setDocument({}, SetupFormat::Syx, Setup{});
  }
  setup_.sendSetup();
  if (edits_ != nullptr) {
    edits_->setupOpened(before, content.setup);
  }
  if (!unsaved) {
    remember(path);
  }
  if (content.skipped > 0) {
    QMessageBox::information(&window_, appName(),
                             tr("%n 件のメッセージを読み飛ばしました", nullptr, content.skipped));
  }
}

void SetupDocument::SaveSetup1Click()
{
  if (path_.isEmpty()) {
    saveAs();
  } else {
    saveTo(path_, format_);
  }
}

void SetupDocument::SaveSetupAs1Click()
{
  saveAs();
}

bool SetupDocument::saveAs()
{
  SetupFormat format = SetupFormat::Syx;
  const QString path = chooseSaveFile(format);
  return !path.isEmpty() && saveTo(path, format);
}

bool SetupDocument::saveTo(const QString& path, SetupFormat format)
{
  const Setup current = setup_.setup();
  const int curPart = setup_.shownPart();
  const int channel = setup_.globalChannel();
  const std::vector<std::uint8_t> bytes = format == SetupFormat::Mid
                                              ? encodeSetupSmf(current, curPart, channel)
                                              : encodeSetupSyx(current, curPart, channel);
  if (!writeFileOrReport(&window_, path, bytes)) {
    return false;
  }
  setDocument(path, format, current);
  unsaved_->drop();
  remember(path);
  return true;
}

QString SetupDocument::chooseOpenFile()
{
  if (SetupOpenDialog == nullptr) {
    SetupOpenDialog = new QFileDialog(&window_);
    SetupOpenDialog->setObjectName("SetupOpenDialog");
    SetupOpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    closeCompletionWithDialog(*SetupOpenDialog);
    SetupOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    SetupOpenDialog->setFileMode(QFileDialog::ExistingFile);
    followLanguage(*SetupOpenDialog, [dialog = SetupOpenDialog] {
      dialog->setWindowTitle(tr("セットアップを開く"));
      dialog->setNameFilters({tr("セットアップ (*.syx *.mid *.prt)"), tr("すべてのファイル (*)")});
    });
  }
  startDialogIn(SetupOpenDialog);
  if (SetupOpenDialog->exec() != QDialog::Accepted || SetupOpenDialog->selectedFiles().isEmpty()) {
    return {};
  }
  return SetupOpenDialog->selectedFiles().constFirst();
}

// The format comes from the extension typed, else from the chosen filter.
QString SetupDocument::chooseSaveFile(SetupFormat& format)
{
  if (SetupSaveDialog == nullptr) {
    SetupSaveDialog = new TFormatSaveDialog("SetupSaveDialog", &window_);
    followLanguage(*SetupSaveDialog, [dialog = SetupSaveDialog] {
      dialog->setWindowTitle(tr("セットアップを保存"));
      dialog->setFormats(
          {{tr("セットアップ (SysEx) (*.syx)"), "syx"}, {tr("Standard MIDI File (*.mid)"), "mid"}});
    });
  }
  startDialogIn(SetupSaveDialog);
  if (hasSuffix(lastPath_, "mid") || hasSuffix(lastPath_, "syx")) {
    SetupSaveDialog->chooseFormat(hasSuffix(lastPath_, "mid") ? 1 : 0);
  }
  const auto chosen = SetupSaveDialog->choose();
  if (!chosen) {
    return {};
  }
  format = chosen->format == 1 ? SetupFormat::Mid : SetupFormat::Syx;
  return chosen->path;
}

// In the folder of the file opened or saved last, with its name; the save dialog offers a
// name that is no setup file's (a PRT file's) without its extension, so that the filter's
// extension is added to it.
void SetupDocument::startDialogIn(QFileDialog* dialog) const
{
  // Nothing has been opened or saved in this run yet, so the folder stored by an earlier one
  // serves, if there is one.
  if (lastPath_.isEmpty()) {
    if (!folder_.isEmpty()) {
      dialog->setDirectory(folder_);
    }
    return;
  }
  const QFileInfo last(lastPath_);
  dialog->setDirectory(last.absolutePath());
  const bool keepExtension = dialog->acceptMode() == QFileDialog::AcceptOpen ||
                             hasSuffix(lastPath_, "syx") || hasSuffix(lastPath_, "mid");
  // With "live.prt" last, the open dialog offers "live.prt" and the save dialog "live"; with
  // "live.mid" both keep the full name.
  dialog->selectFile(keepExtension ? last.fileName() : last.completeBaseName());
}

void SetupDocument::setDocument(const QString& path, SetupFormat format, const Setup& saved)
{
  // Made absolute so that a later Save does not depend on the working directory.
  path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  format_ = format;
  saved_ = saved;
  showTitle();
}

void SetupDocument::showTitle()
{
  if (path_.isEmpty()) {
    window_.setWindowFilePath({});
    window_.setWindowTitle(appName());
    window_.setWindowModified(false);
    return;
  }
  window_.setWindowFilePath(path_);
  // Spelled out rather than left to the platform, which joins the two with a dash of its own.
  window_.setWindowTitle(QStringLiteral("%1[*] - %2").arg(QFileInfo(path_).fileName(), appName()));
  // Comes after the title, whose "[*]" is the place where Qt shows the change mark.
  window_.setWindowModified(isModified());
}

// Moves the file to the front without doubling it: with A, B, C in the list, opening C gives C, A,
// B. The menu is updated before the store is written, so it is right for this run even when
// storing fails.
void SetupDocument::remember(const QString& path)
{
  const QFileInfo file(path);
  lastPath_ = file.absoluteFilePath();
  folder_ = file.absolutePath();
  recent_.removeAll(lastPath_);
  recent_.prepend(lastPath_);
  while (recent_.size() > kRecentMax) {
    recent_.removeLast();
  }
  showRecent();
  try {
    storeRecent();
    SettingsStore::store(kSetupFolderValue, native(folder_).toStdString());
  } catch (const SettingsError& e) {
    reportError(&window_, errorText(e));
  }
}

// The path must be spelled as in recent_, since the comparison is by text; openRecent passes the
// entry itself.
void SetupDocument::forget(const QString& path)
{
  recent_.removeAll(path);
  showRecent();
  try {
    storeRecent();
  } catch (const SettingsError& e) {
    reportError(&window_, errorText(e));
  }
}

// Lets SettingsError through; remember and forget catch it and report it.
void SetupDocument::storeRecent()
{
  TextList paths;
  for (const QString& path : recent_) {
    paths.push_back(native(path).toStdString());
  }
  SettingsStore::store(kRecentSetupsValue, paths);
}

void SetupDocument::showRecent()
{
  const bool kept = unsaved_->keptAt().has_value();
  UnsavedSetup1->setVisible(kept);
  UnsavedSetup1->setText(kept ? unsaved_->entryText() : QString());
  unsavedSeparator_->setVisible(kept && !recent_.isEmpty());
  for (int i = 0; i < kRecentMax; ++i) {
    QAction* action = recentActions_[static_cast<std::size_t>(i)];
    const bool used = i < recent_.size();
    action->setVisible(used);
    if (used) {
      QString shown = native(recent_.at(i));
      action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown.replace('&', "&&")));
    }
  }
  recentMenu_->menuAction()->setEnabled(kept || !recent_.isEmpty());
}

// Byte positions count from 1, as "バイト目" reads.
QString SetupDocument::readErrorText(const SetupReadError& error) const
{
  using Code = SetupReadError::Code;
  // An offset of 0 is shown as byte 1.
  const auto byte = static_cast<qulonglong>(error.offset) + 1;
  switch (error.code) {
    case Code::TooLarge:
      // The limit is written out in the text, so a change to kSetupFileMaxSize needs a change here
      // and in the translations.
      return tr("ファイルが大きすぎます (1 MiB まで)");
    case Code::Empty:
      return tr("ファイルが空です");
    case Code::UnknownFormat:
      break;
    case Code::SysExWithoutEnd:
      return tr("%1 番目の SysEx メッセージに終わりのバイト (F7) がありません").arg(error.message);
    case Code::SysExStrayData:
      return tr("SysEx メッセージの外にデータがあります (%1 バイト目)").arg(byte);
    case Code::SmfChunkPastEnd:
      return tr("MIDI ファイルのチャンクがファイルの終わりを越えています");
    case Code::SmfVarLenTooLong:
      return tr("MIDI ファイルに 4 バイトを超える可変長数値があります (%1 バイト目)").arg(byte);
    case Code::SmfFormatUnsupported:
      return tr("フォーマット %1 の MIDI ファイルは開けません").arg(error.value);
    case Code::SmfDamaged:
      return tr("MIDI ファイルが壊れています (%1 バイト目)").arg(byte);
    case Code::PrtDamaged:
      return tr("PRT ファイルが壊れています (%1 バイト目)").arg(byte);
    case Code::ValueOutOfRange:
      return tr("%1 番目のメッセージ: %2 の値 %3 が範囲 %4～%5 の外です")
          .arg(QString::number(error.message), QString::fromStdString(setupParamName(error.param)),
               QString::number(error.value), QString::number(error.range.min),
               QString::number(error.range.max));
    case Code::OutOfMemory:
      return tr("メモリが足りません");
  }
  // An unknown format, and any other code.
  return tr("SysEx ファイルでも MIDI ファイルでもありません");
}

}  // namespace qm
