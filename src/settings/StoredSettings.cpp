/*
 * Translates between typed settings and the kinded values a backend stores. Each readValue
 * overload asks the backend for the kind it expects and checks what comes back; an empty optional
 * means there is no usable value, and the caller keeps its default. Writes go through one helper
 * that turns a backend's refusal into a SettingsError. readSettings and writeSettings apply these
 * to the device, map and device name, and a write ends with a commit.
 */
#include "settings/StoredSettings.h"

#include <algorithm>

namespace qm {

namespace {

using Kind = StoredValue::Kind;

std::string message(SettingsError::Fault fault, const std::string& name)
{
  return "'" + name +
         (fault == SettingsError::Fault::WrongType ? "' のデータ型が不正です"
                                                   : "' の設定に失敗しました");
}

[[noreturn]] void throwWrongType(const char* name)
{
  throw SettingsError(SettingsError::Fault::WrongType, name);
}

[[noreturn]] void throwWriteFailed(const char* name)
{
  throw SettingsError(SettingsError::Fault::WriteFailed, name);
}

// Throwing here ends a series of writes at the first refusal, so later values are not attempted.
void write(SettingsBackend& store, const char* name, const StoredValue& value)
{
  if (!store.write(name, value)) {
    throwWriteFailed(name);
  }
}

}  // namespace

SettingsError::SettingsError(Fault fault, const std::string& name)
    : std::runtime_error(message(fault, name)), fault_(fault), name_(name)
{
}

std::optional<std::uint8_t> readValue(SettingsBackend& store, SettingKey<std::uint8_t> key)
{
  const StoredValue value = store.read(key.name, Kind::Binary);
  switch (value.kind) {
    case Kind::Missing:
      return std::nullopt;
    case Kind::Binary:
    case Kind::Other:
      // Data of an unlisted type is accepted by its size alone: one byte is the value, none counts
      // as missing, and two or more throw.
      if (value.bytes.size() > 1) {
        throwWrongType(key.name);
      }
      if (value.bytes.empty()) {
        return std::nullopt;
      }
      return value.bytes.front();
    case Kind::Text:
    case Kind::Number:
    case Kind::TextList:
      break;
  }
  // A text, number or list under a one-byte name is an error, while the other overloads treat a
  // wrong kind as missing.
  throwWrongType(key.name);
}

std::optional<Blob> readValue(SettingsBackend& store, SettingKey<Blob> key)
{
  StoredValue value = store.read(key.name, Kind::Binary);
  // A stored blob of zero bytes still comes back as an empty Blob, distinct from the missing case.
  if (value.kind != Kind::Binary) {
    return std::nullopt;
  }
  return std::move(value.bytes);
}

std::optional<std::string> readValue(SettingsBackend& store, SettingKey<std::string> key)
{
  const StoredValue value = store.read(key.name, Kind::Text);
  if (value.kind != Kind::Text) {
    return std::nullopt;
  }
  return std::string(value.bytes.begin(), value.bytes.end());
}

std::optional<std::int32_t> readValue(SettingsBackend& store, SettingKey<std::int32_t> key)
{
  const StoredValue value = store.read(key.name, Kind::Number);
  if (value.kind != Kind::Number) {
    return std::nullopt;
  }
  return value.number;
}

std::optional<bool> readValue(SettingsBackend& store, SettingKey<bool> key)
{
  const StoredValue value = store.read(key.name, Kind::Number);
  // Only 0 and 1 are booleans; a stored 2 reads as missing rather than as true.
  if (value.kind != Kind::Number || (value.number != 0 && value.number != 1)) {
    return std::nullopt;
  }
  return value.number == 1;
}

std::optional<TextList> readValue(SettingsBackend& store, SettingKey<TextList> key)
{
  StoredValue value = store.read(key.name, Kind::TextList);
  if (value.kind != Kind::TextList) {
    return std::nullopt;
  }
  return std::move(value.texts);
}

void writeValue(SettingsBackend& store, SettingKey<std::uint8_t> key, std::uint8_t value)
{
  write(store, key.name, {Kind::Binary, {value}});
}

void writeValue(SettingsBackend& store, SettingKey<Blob> key, const Blob& value)
{
  write(store, key.name, {Kind::Binary, value});
}

void writeValue(SettingsBackend& store, SettingKey<std::string> key, const std::string& value)
{
  write(store, key.name, {Kind::Text, {value.begin(), value.end()}});
}

void writeValue(SettingsBackend& store, SettingKey<std::int32_t> key, std::int32_t value)
{
  write(store, key.name, StoredValue::ofNumber(value));
}

void writeValue(SettingsBackend& store, SettingKey<bool> key, bool value)
{
  write(store, key.name, StoredValue::ofNumber(value ? 1 : 0));
}

void writeValue(SettingsBackend& store, SettingKey<TextList> key, const TextList& value)
{
  TextList texts;
  // An empty text would end a REG_MULTI_SZ list early, so {"a", "", "b"} is stored as {"a", "b"}.
  std::copy_if(value.begin(), value.end(), std::back_inserter(texts),
               [](const std::string& text) { return !text.empty(); });
  write(store, key.name, StoredValue::ofTexts(std::move(texts)));
}

void commitValues(SettingsBackend& store, const char* first)
{
  // A commit covers several values, so the error can only name the one the caller passes as first.
  if (!store.commit()) {
    throwWriteFailed(first);
  }
}

void readSettings(SettingsBackend& store, Settings& settings)
{
  // Fields without a stored value keep what they held. A wrong type in either one-byte value
  // throws, leaving the fields after it unread.
  if (const auto device = readValue(store, kDeviceValue)) {
    settings.OutDevIndex = *device;
  }
  if (const auto map = readValue(store, kMapValue)) {
    settings.MapX5 = *map;
  }
  // An empty name counts as none, matching writeSettings, which stores "" when there is no device
  // name.
  if (auto name = readValue(store, kDeviceNameValue); name && !name->empty()) {
    settings.deviceName = std::move(*name);
  }
}

void writeSettings(SettingsBackend& store, const Settings& settings)
{
  // There is no rollback: if a later write throws, a backend that stores at once keeps the earlier
  // values.
  writeValue(store, kDeviceValue, settings.OutDevIndex);
  writeValue(store, kMapValue, settings.MapX5);
  writeValue(store, kDeviceNameValue, settings.deviceName.value_or(""));
  commitValues(store, kDeviceValue.name);
}

int storedGlobalChannel(std::optional<std::int32_t> stored)
{
  // Channels run from 1 to 16: a stored 16 is kept, while 0, 17 or a missing value gives 1.
  return stored && *stored >= 1 && *stored <= 16 ? *stored : 1;
}

}  // namespace qm
