#include "platform/QSettingsStore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace qm {

namespace {

using Kind = StoredValue::Kind;

// Where the native store is a file of its own (the INI file of Unix desktops), the program
// creates it at the first start and checks it after each write. The Windows registry and
// macOS preferences are no files to check.
constexpr bool kStoredInFile =
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    false;
#else
    true;
#endif

QSettings nativeSettings()
{
  return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                   QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

std::vector<std::uint8_t> utf8(const QString& text)
{
  const QByteArray bytes = text.toUtf8();
  return {bytes.begin(), bytes.end()};
}

// The INI file keeps every value but byte arrays and lists as text: a number is its decimal
// text, and a list of one text is written as that text alone.
StoredValue fromText(const QString& text, Kind expected)
{
  if (expected == Kind::Number) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok || text == "true" || text == "false") {
      return StoredValue::ofNumber(ok ? number : static_cast<int>(text == "true"));
    }
  } else if (expected == Kind::TextList) {
    return StoredValue::ofTexts({text.toStdString()});
  }
  return {Kind::Text, utf8(text)};
}

}  // namespace

void QSettingsStore::ensureExists()
{
  if (!kStoredInFile) {
    return;
  }
  const QString path = nativeSettings().fileName();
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

StoredValue QSettingsStore::read(const std::string& name, Kind expected)
{
  const QVariant value = nativeSettings().value(QString::fromStdString(name));
  if (!value.isValid()) {
    return {};
  }
  switch (value.typeId()) {
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return {Kind::Binary, {bytes.begin(), bytes.end()}};
    }
    case QMetaType::QStringList: {
      TextList texts;
      for (const QString& text : value.toStringList()) {
        texts.push_back(text.toStdString());
      }
      return StoredValue::ofTexts(std::move(texts));
    }
    case QMetaType::Int:
      // A number written earlier in this run, as QSettings keeps it in its cache.
      return StoredValue::ofNumber(value.toInt());
    default:
      // Other types read as text, none of them a one-byte value.
      return fromText(value.toString(), expected);
  }
}

bool QSettingsStore::write(const std::string& name, const StoredValue& value)
{
  QVariant stored;
  switch (value.kind) {
    case Kind::Binary:
    case Kind::Other:
      stored = QByteArray(reinterpret_cast<const char*>(value.bytes.data()),
                          static_cast<qsizetype>(value.bytes.size()));
      break;
    case Kind::Text:
      stored = QString::fromUtf8(reinterpret_cast<const char*>(value.bytes.data()),
                                 static_cast<qsizetype>(value.bytes.size()));
      break;
    case Kind::Number:
      stored = value.number;
      break;
    case Kind::TextList: {
      QStringList texts;
      for (const std::string& text : value.texts) {
        texts << QString::fromStdString(text);
      }
      stored = texts;
      break;
    }
    case Kind::Missing:
      return false;
  }
  pending_.emplace_back(QString::fromStdString(name), stored);
  return true;
}

bool QSettingsStore::commit()
{
  QSettings settings = nativeSettings();
  for (const auto& [name, value] : pending_) {
    settings.setValue(name, value);
  }
  pending_.clear();
  settings.sync();
  return settings.status() == QSettings::NoError &&
         (!kStoredInFile || QFileInfo(settings.fileName()).isFile());
}

}  // namespace qm
