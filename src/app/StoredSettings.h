// The choices kept between runs, and the rules for reading and writing them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qm {

// Value names in the per-user store.
inline constexpr const char* kDeviceValue = "05X5";
inline constexpr const char* kMapValue = "05X5MAP";
inline constexpr const char* kDeviceNameValue = "05X5NAME";

// What the store holds under a name, as far as the rules care.
struct StoredValue {
  enum class Kind { Missing, Binary, Text };
  Kind kind = Kind::Missing;
  std::vector<std::uint8_t> bytes;  // Binary: the value; Text: its UTF-8 text
};

// The store behind the settings. Reads never fail (an unreadable store reads as empty);
// commit() reports whether everything written since the last commit reached the store.
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  virtual StoredValue read(const std::string& name) = 0;
  virtual void writeBinary(const std::string& name, std::uint8_t byte) = 0;
  virtual void writeText(const std::string& name, const std::string& text) = 0;
  virtual bool commit() = 0;
};

// A read or write that failed; what() is the message for the user.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Settings {
  std::uint8_t OutDevIndex = 0;
  std::uint8_t MapX5 = 0;
  std::optional<std::string> deviceName;  // name of the chosen device, when known
};

// Reads "05X5" then "05X5MAP" into settings. A missing value leaves the field as it is; a
// binary value of at most one byte is copied (an empty one copies nothing); anything else
// throws "'NAME' のデータ型が不正です" and ends the read. The device name is read last and is
// only ever ignored when missing or unusable.
void readSettings(SettingsBackend& store, Settings& settings);

// Writes both values (and the device name), then commits; a failed commit throws
// "'05X5' の設定に失敗しました", the first value written.
void writeSettings(SettingsBackend& store, const Settings& settings);

}  // namespace qm
