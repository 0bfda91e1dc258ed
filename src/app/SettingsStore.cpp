#include "app/SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace qm {

namespace {

constexpr const char* kOrganisation = "Ostrelle";
constexpr const char* kApplication = "Quillmere";

// Where the native store is a file of its own (the INI file of Unix desktops), the program
// creates it at the first start and checks it after each write. The Windows registry and
// macOS preferences are no files to check.
constexpr bool kStoredInFile =
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    false;
#else
    true;
#endif

}  // namespace

void SettingsStore::ensureExists()
{
  if (!kStoredInFile) {
    return;
  }
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
  const QString path = settings.fileName();
  const QFileInfo info(path);
  if (info.exists()) {
    return;
  }
  QDir().mkpath(info.absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.close();
  }
}

StoredValue SettingsStore::read(const std::string& name)
{
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                           kApplication);
  const QVariant value = settings.value(QString::fromStdString(name));
  StoredValue stored;
  if (!value.isValid()) {
    return stored;
  }
  if (value.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = value.toByteArray();
    stored.kind = StoredValue::Kind::Binary;
    stored.bytes.assign(bytes.begin(), bytes.end());
  } else {
    // Strings, numbers and lists all count as text: none of them is a one-byte value.
    const QByteArray text = value.toString().toUtf8();
    stored.kind = StoredValue::Kind::Text;
    stored.bytes.assign(text.begin(), text.end());
  }
  return stored;
}

void SettingsStore::writeBinary(const std::string& name, std::uint8_t byte)
{
  pending_.emplace_back(QString::fromStdString(name), QByteArray(1, static_cast<char>(byte)));
}

void SettingsStore::writeText(const std::string& name, const std::string& text)
{
  pending_.emplace_back(QString::fromStdString(name), QString::fromStdString(text));
}

bool SettingsStore::commit()
{
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
  for (const auto& [name, value] : pending_) {
    settings.setValue(name, value);
  }
  pending_.clear();
  settings.sync();
  return settings.status() == QSettings::NoError &&
         (!kStoredInFile || QFileInfo(settings.fileName()).isFile());
}

void SettingsStore::InitCfg(int mode, Settings& settings)
{
  SettingsStore store;
  if (mode == 0) {
    readSettings(store, settings);
  } else if (mode == 1) {
    writeSettings(store, settings);
  }
}

}  // namespace qm
