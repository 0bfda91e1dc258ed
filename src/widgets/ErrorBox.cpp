/*
 * Puts failures into words and shows them in a modal box. A failed write comes back as a reason
 * and is reported here without an exception; for exceptions caught by guarded(), errorText() gives
 * the text.
 */
#include "widgets/ErrorBox.h"

#include <QDir>
#include <QMessageBox>

#include "files/FileWrite.h"
#include "settings/StoredSettings.h"

namespace qm {

void reportError(QWidget* parent, const QString& text)
{
  QMessageBox::critical(parent, QStringLiteral("Quillmere"), text);
}

bool writeFileOrReport(QWidget* parent, const QString& path, std::span<const std::uint8_t> bytes)
{
  const auto reason = writeFileAtomically(path, bytes);
  if (reason) {
    reportError(parent, QCoreApplication::translate("qm::ErrorBox", "'%1' に書き込めません: %2")
                            .arg(QDir::toNativeSeparators(path), *reason));
  }
  return !reason;
}

QString errorText(const std::exception& error)
{
  // Casting the pointer gives null for other exception types, where casting a reference would
  // throw.
  const auto* settings = dynamic_cast<const SettingsError*>(&error);
  if (settings == nullptr) {
    return QString::fromUtf8(error.what());
  }
  const QString name = QString::fromStdString(settings->valueName());
  return settings->fault() == SettingsError::Fault::WrongType
             ? QCoreApplication::translate("qm::SettingsError", "'%1' のデータ型が不正です")
                   .arg(name)
             : QCoreApplication::translate("qm::SettingsError", "'%1' の設定に失敗しました")
                   .arg(name);
}

QWidget* widgetOf(QObject* owner)
{
  // Ends with null when neither owner nor anything above it is a widget; the box then has no
  // parent.
  while (owner != nullptr && !owner->isWidgetType()) {
    owner = owner->parent();
  }
  return static_cast<QWidget*>(owner);
}

}  // namespace qm
