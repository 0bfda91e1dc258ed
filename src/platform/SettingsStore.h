// The program's per-user store: the registry key HKEY_CURRENT_USER\SOFTWARE\ORG\APP on Windows
// (RegistryStore.h), QSettings in its native format elsewhere (QSettingsStore.h), ORG and APP
// being the application's organisation and name (QCoreApplication, set in main). Each call opens
// the store anew, as the program has always done.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>

#include "settings/StoredSettings.h"

namespace qm {

class SettingsStore {
 public:
  // The platform's backend.
  static std::unique_ptr<SettingsBackend> open();

  // Creates the store when it does not exist yet (the INI file; the registry key is created by
  // every open).
  static void ensureExists();

  // Mode 0 reads, mode 1 writes "05X5", "05X5MAP" and "05X5NAME"; any other mode does neither.
  static void InitCfg(int mode, Settings& settings);

  // One value, read or stored (written and committed) in one call; see StoredSettings.h.
  template <typename T>
  static std::optional<T> load(SettingKey<T> key)
  {
    return readValue(*open(), key);
  }
  template <typename T>
  static void store(SettingKey<T> key, const std::type_identity_t<T>& value)
  {
    storeValue(*open(), key, value);
  }
};

}  // namespace qm
