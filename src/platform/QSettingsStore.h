// The settings backend over QSettings in its native format, named by the application's
// organisation and name (QCoreApplication, set in main). On Linux that is the INI file
// ~/.config/Ostrelle/Quillmere.conf, where a one-byte value reads "05X5=@ByteArray(\x1)".
// Not the Windows store: QSettings writes byte arrays there as strings (RegistryStore.h).
#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "settings/StoredSettings.h"

namespace qm {

class QSettingsStore final : public SettingsBackend {
 public:
  // Creates the store (its folder and an empty file) when it does not exist yet; a store that
  // cannot be created reads as empty and fails on the first commit.
  static void ensureExists();

  StoredValue read(const std::string& name, StoredValue::Kind expected) override;
  bool write(const std::string& name, const StoredValue& value) override;
  bool commit() override;

 private:
  // Writes are handed to one QSettings object together in commit(), so that its status after
  // sync() covers all of them.
  std::vector<std::pair<QString, QVariant>> pending_;
};

}  // namespace qm
