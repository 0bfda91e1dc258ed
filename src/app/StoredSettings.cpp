/*
 * Moves the settings between a Settings struct and the backend, one named value at a time and the
 * device index first; failures leave as a SettingsError whose text names a value.
 */
#include "app/StoredSettings.h"

namespace qm {

namespace {

void readByte(SettingsBackend& store, const char* name, std::uint8_t& field)
{
  const StoredValue value = store.read(name);
  switch (value.kind) {
    case StoredValue::Kind::Missing:
      return;
    case StoredValue::Kind::Binary:
      if (value.bytes.size() <= 1) {
        if (!value.bytes.empty()) {
          field = value.bytes.front();
        }
        return;
      }
      break;
    case StoredValue::Kind::Text:
      break;
  }
  throw SettingsError("'" + std::string(name) + "' のデータ型が不正です");
}

}  // namespace

void readSettings(SettingsBackend& store, Settings& settings)
{
  readByte(store, kDeviceValue, settings.OutDevIndex);
  // If this read throws, OutDevIndex already holds its stored value, while MapX5 and deviceName
  // keep what the caller put there.
  readByte(store, kMapValue, settings.MapX5);
  const StoredValue name = store.read(kDeviceNameValue);
  if (name.kind == StoredValue::Kind::Text && !name.bytes.empty()) {
    settings.deviceName = std::string(name.bytes.begin(), name.bytes.end());
  }
}

void writeSettings(SettingsBackend& store, const Settings& settings)
{
  store.writeBinary(kDeviceValue, settings.OutDevIndex);
  store.writeBinary(kMapValue, settings.MapX5);
  // An unset name is written as empty text, which readSettings skips, so it reads back as unset.
  store.writeText(kDeviceNameValue, settings.deviceName.value_or(""));
  if (!store.commit()) {
    throw SettingsError("'" + std::string(kDeviceValue) + "' の設定に失敗しました");
  }
}

}  // namespace qm
