/*
 * Picks the settings backend at compile time, the registry on Windows and QSettings elsewhere, and
 * reads or writes the main settings through a freshly opened one.
 */
#include "platform/SettingsStore.h"

#include <QCoreApplication>

#ifdef _WIN32
#include "platform/RegistryStore.h"
#else
#include "platform/QSettingsStore.h"
#endif

namespace qm {

std::unique_ptr<SettingsBackend> SettingsStore::open()
{
#ifdef _WIN32
  // Both names are read at each call, so set them before the first one, or the values land under
  // another key.
  const QString key = "SOFTWARE\\" + QCoreApplication::organizationName() + "\\" +
                      QCoreApplication::applicationName();
  return std::make_unique<RegistryStore>(key.toStdString());
#else
  return std::make_unique<QSettingsStore>();
#endif
}

void SettingsStore::ensureExists()
{
#ifndef _WIN32
  QSettingsStore::ensureExists();
#endif
}

void SettingsStore::InitCfg(int mode, Settings& settings)
{
  const auto store = open();
  if (mode == 0) {
    readSettings(*store, settings);
  } else if (mode == 1) {
    writeSettings(*store, settings);
  }
}

}  // namespace qm
