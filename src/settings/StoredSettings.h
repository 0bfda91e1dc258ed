// The choices kept between runs, and the rules for reading and writing them.
//
// Every stored value has a name and a type, declared once below as a SettingKey. A value that
// changes on its own is stored and read with one call each, through the program's store
// (platform/SettingsStore.h), which picks the platform's backend:
//
//   SettingsStore::store(kLanguageValue, "en");
//   SettingsStore::store(kRecentSetupsValue, paths);  // std::vector<std::string>
//   const bool pacing = SettingsStore::load(kPacingValue).value_or(false);
//
// store() throws SettingsError ("'NAME' の設定に失敗しました") when the value does not reach the
// store; load() gives std::nullopt for a value that is missing or of another type. Code that
// holds a backend of its own uses storeValue() and readValue() below in the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qm {

using Blob = std::vector<std::uint8_t>;
using TextList = std::vector<std::string>;

// A stored value's name, with the type its content has in the program:
//   std::uint8_t  one byte         REG_BINARY, 1 byte    INI @ByteArray(\x1)
//   Blob          bytes            REG_BINARY            INI @ByteArray(...)
//   std::string   text (UTF-8)     REG_SZ                INI text
//   std::int32_t  number           REG_DWORD             INI decimal
//   bool          boolean          REG_DWORD 0 or 1      INI 0 or 1 (true and false read too)
//   TextList      list of texts    REG_MULTI_SZ          INI list ("a, b")
// An empty list reads back as missing from the INI file (QSettings writes it as @Invalid()):
// read lists with value_or({}).
template <typename T>
struct SettingKey {
  const char* name;
};

// Every value name in the per-user store.
inline constexpr SettingKey<std::uint8_t> kDeviceValue{"05X5"};
inline constexpr SettingKey<std::uint8_t> kMapValue{"05X5MAP"};
inline constexpr SettingKey<std::string> kDeviceNameValue{"05X5NAME"};
inline constexpr SettingKey<TextList> kRecentSetupsValue{"RecentSetups"};
inline constexpr SettingKey<std::string> kSetupFolderValue{"SetupFolder"};
inline constexpr SettingKey<std::string> kLanguageValue{"Language"};
inline constexpr SettingKey<bool> kPacingValue{"Pacing"};
inline constexpr SettingKey<Blob> kMonitorGeometryValue{"MonitorGeometry"};
inline constexpr SettingKey<Blob> kOverviewGeometryValue{"OverviewGeometry"};
inline constexpr SettingKey<Blob> kGuideGeometryValue{"GuideGeometry"};
inline constexpr SettingKey<std::int32_t> kGlobalChannelValue{"GlobalChannel"};
inline constexpr SettingKey<std::string> kMidiInNameValue{"MidiInName"};
inline constexpr SettingKey<bool> kFollowInputValue{"FollowInput"};
inline constexpr SettingKey<bool> kMidiThruValue{"MidiThru"};
inline constexpr SettingKey<bool> kThruToPartValue{"ThruToPart"};
// MIDI Learn: the bindings in their stored form (learn/Bindings.h), and pick-up.
inline constexpr SettingKey<TextList> kControllersValue{"Controllers"};
inline constexpr SettingKey<bool> kLearnPickupValue{"LearnPickup"};

// The global channel as stored: 1..16; anything else reads as missing, the first channel.
int storedGlobalChannel(std::optional<std::int32_t> stored);

// What the store holds under a name, as far as the rules care.
struct StoredValue {
  enum class Kind {
    Missing,
    Binary,    // bytes: the data
    Text,      // bytes: the UTF-8 text
    Number,    // number
    TextList,  // texts
    Other,     // bytes: data of a type the program never writes (REG_NONE, REG_QWORD, ...)
  };
  StoredValue() = default;
  StoredValue(Kind kind, std::vector<std::uint8_t> bytes = {}) : kind(kind), bytes(std::move(bytes))
  {
  }
  static StoredValue ofNumber(std::int32_t number)
  {
    StoredValue value(Kind::Number);
    value.number = number;
    return value;
  }
  static StoredValue ofTexts(std::vector<std::string> texts)
  {
    StoredValue value(Kind::TextList);
    value.texts = std::move(texts);
    return value;
  }

  Kind kind = Kind::Missing;
  std::vector<std::uint8_t> bytes;
  std::int32_t number = 0;
  std::vector<std::string> texts;
};

// The store behind the settings. Reads never fail (an unreadable store reads as empty).
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  // The value under `name`. A store whose format keeps no types (the INI file holds only text)
  // reads a text as the kind `expected` when the text spells one; other stores ignore it.
  virtual StoredValue read(const std::string& name, StoredValue::Kind expected) = 0;
  // Stores a Binary, Text, Number or TextList value; false when the store refused it at once.
  virtual bool write(const std::string& name, const StoredValue& value) = 0;
  // Whether everything written since the last commit reached the store.
  virtual bool commit() = 0;
};

// A read or write that failed; what() is the message for the user in the program's own
// language. The fault and the value's name let the window say it in the chosen one.
class SettingsError : public std::runtime_error {
 public:
  enum class Fault { WrongType, WriteFailed };
  SettingsError(Fault fault, const std::string& name);
  Fault fault() const { return fault_; }
  const std::string& valueName() const { return name_; }

 private:
  Fault fault_;
  std::string name_;
};

// One value. A one-byte value keeps the rule of the first release: missing gives nullopt; a
// Binary or Other value of at most one byte is copied (an empty one gives nullopt); anything else
// throws "'NAME' のデータ型が不正です". Every other type reads as nullopt when the value is missing
// or of another type; a number stands for a boolean when it is 0 (false) or 1 (true).
std::optional<std::uint8_t> readValue(SettingsBackend& store, SettingKey<std::uint8_t> key);
std::optional<Blob> readValue(SettingsBackend& store, SettingKey<Blob> key);
std::optional<std::string> readValue(SettingsBackend& store, SettingKey<std::string> key);
std::optional<std::int32_t> readValue(SettingsBackend& store, SettingKey<std::int32_t> key);
std::optional<bool> readValue(SettingsBackend& store, SettingKey<bool> key);
std::optional<TextList> readValue(SettingsBackend& store, SettingKey<TextList> key);

// Hands one value to the store, to be committed with the values written with it; throws
// "'NAME' の設定に失敗しました" when the store refuses it at once. A list keeps its non-empty
// texts only: the registry's list type cannot hold an empty one.
void writeValue(SettingsBackend& store, SettingKey<std::uint8_t> key, std::uint8_t value);
void writeValue(SettingsBackend& store, SettingKey<Blob> key, const Blob& value);
void writeValue(SettingsBackend& store, SettingKey<std::string> key, const std::string& value);
void writeValue(SettingsBackend& store, SettingKey<std::int32_t> key, std::int32_t value);
void writeValue(SettingsBackend& store, SettingKey<bool> key, bool value);
void writeValue(SettingsBackend& store, SettingKey<TextList> key, const TextList& value);

// Commits what was written since the last commit; a failure throws "'NAME' の設定に失敗しました"
// naming `first`, the first value written.
void commitValues(SettingsBackend& store, const char* first);

// Writes one value and commits it.
template <typename T>
void storeValue(SettingsBackend& store, SettingKey<T> key, const std::type_identity_t<T>& value)
{
  writeValue(store, key, value);
  commitValues(store, key.name);
}

struct Settings {
  std::uint8_t OutDevIndex = 0;
  std::uint8_t MapX5 = 0;
  std::optional<std::string> deviceName;  // name of the chosen device, when known
};

// Reads "05X5" then "05X5MAP" into settings by the one-byte rule above: a missing value leaves
// the field as it is, a value of the wrong type throws and ends the read. The device name is
// read last and is only ever ignored when missing or unusable.
void readSettings(SettingsBackend& store, Settings& settings);

// Writes both values (and the device name), then commits. A value the store refuses throws
// naming it, which ends the write (a store that cannot be opened refuses the first, "05X5"); a
// failed commit throws naming "05X5".
void writeSettings(SettingsBackend& store, const Settings& settings);

}  // namespace qm
