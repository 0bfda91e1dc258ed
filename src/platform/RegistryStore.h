// The settings backend over the Windows registry: one key under HKEY_CURRENT_USER, opened (and
// created when missing) for reading and writing, with the registry type of each value by its
// type in the settings (StoredSettings.h):
//   Binary   REG_BINARY     one-byte values ("05X5", "05X5MAP") and blobs
//   Text     REG_SZ         ("05X5NAME", "Language", the last folder)
//   Number   REG_DWORD      numbers and booleans ("Pacing")
//   TextList REG_MULTI_SZ   lists of texts ("RecentSetups")
// Reading, REG_EXPAND_SZ counts as Text (unexpanded), and every other type (REG_NONE,
// REG_QWORD, a REG_MULTI_SZ too short to be a list, ...) as Other with its data. A key that
// cannot be opened reads as empty and refuses every write. Plain Win32 (the W functions), no
// toolkit.
#pragma once

#include <string>

#include "settings/StoredSettings.h"

struct HKEY__;

namespace qm {

class RegistryStore final : public SettingsBackend {
 public:
  // `subkey` is the key's path under HKEY_CURRENT_USER in UTF-8, "SOFTWARE\\Ostrelle\\Quillmere".
  explicit RegistryStore(const std::string& subkey);
  ~RegistryStore() override;
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  bool isOpen() const { return key_ != nullptr; }

  StoredValue read(const std::string& name, StoredValue::Kind expected) override;
  bool write(const std::string& name, const StoredValue& value) override;
  // Every write goes to the registry at once: there is nothing left to commit.
  bool commit() override { return true; }

 private:
  HKEY__* key_ = nullptr;
};

// UTF-8 and the registry's UTF-16, both ways (invalid sequences become U+FFFD).
std::wstring toWide(const std::string& text);
std::string toUtf8(const std::wstring& text);

}  // namespace qm
