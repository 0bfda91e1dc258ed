// The per-user store of the settings: QSettings ("Ostrelle", "Quillmere"), native format.
// On Linux that is the INI file ~/.config/Ostrelle/Quillmere.conf. Windows would need a
// registry backend of its own: QSettings writes byte arrays there as strings, not as the
// one-byte binary values the settings are.
#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "app/StoredSettings.h"

namespace qm {

class SettingsStore final : public SettingsBackend {
 public:
  // Creates the store (its folder and an empty file) when it does not exist yet; a store that
  // cannot be created reads as empty and fails on the first write.
  static void ensureExists();

  StoredValue read(const std::string& name) override;
  void writeBinary(const std::string& name, std::uint8_t byte) override;
  void writeText(const std::string& name, const std::string& text) override;
  bool commit() override;

  // Mode 0 reads, mode 1 writes; any other mode does neither.
  static void InitCfg(int mode, Settings& settings);

 private:
  // Writes are handed to one QSettings object together in commit(), so that its status after
  // sync() covers all of them.
  std::vector<std::pair<QString, QVariant>> pending_;
};

}  // namespace qm
