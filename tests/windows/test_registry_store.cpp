// The registry store under HKEY_CURRENT_USER\SOFTWARE\Ostrelle\Quillmere, with the settings
// rules on top, as the Windows build uses them. Values are planted with the raw registry API
// and checked with it, so the test does not trust the store to read what it wrote. Runs under
// Wine only (its own prefix): on a real Windows machine it would wipe the user's settings.
// A runner of its own (no GoogleTest for MinGW here); it ends with "N passed, N failed".
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SettingsFault.h"
#include "learn/Bindings.h"
#include "platform/RegistryStore.h"
#include "settings/StoredSettings.h"

namespace {

using qm::Blob;
using qm::RegistryStore;
using qm::TextList;
using qm::test::errorOf;

// The narrow path goes to RegistryStore, the wide one to the raw API. Both must name the same key,
// or the planted values and the ones the store sees would lie in different places.
const std::string kKeyPath = "SOFTWARE\\Ostrelle\\Quillmere";
const wchar_t* const kKeyPathW = L"SOFTWARE\\Ostrelle\\Quillmere";

// The failures of the case that runs now.
std::vector<std::string> failures;

// Records a failed condition and returns, so the rest of the case still runs and one run can
// report several failures. main empties the list before each case and prints it after.
void check(bool ok, const std::string& what, int line)
{
  if (!ok) {
    failures.push_back("line " + std::to_string(line) + ": " + what);
  }
}
// The preprocessor splits arguments at commas inside braces, so a brace list such as Raw{REG_SZ,
// ...} must stand in its own parentheses. A failure shows the text of the expressions, not their
// values.
#define CHECK(condition) check((condition), #condition, __LINE__)
#define CHECK_EQ(got, want) check((got) == (want), #got " == " #want, __LINE__)

// Removes the whole tree one level above the tested key. The result is ignored, because a key that
// is already missing is as good a start as a deleted one.
void deleteKey()
{
  RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Ostrelle");
}

// Opens without creating, so asking the question does not bring the key into being.
bool keyExists()
{
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPathW, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// A value as the registry holds it.
struct Raw {
  DWORD type = REG_NONE;
  Blob data;
  // Compares type and bytes exactly. A text that lacks its final NUL, or has the right bytes under
  // another type, counts as different.
  bool operator==(const Raw&) const = default;
};

// Gives the characters' bytes as they lie in memory, two per wchar_t on Windows, and adds no
// terminator. The length comes from size(), so NULs inside the text are kept: "en" and one NUL
// become 65 00 6E 00 00 00.
Blob wide(const std::wstring& chars)
{
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(chars.data());
  return {bytes, bytes + chars.size() * sizeof(wchar_t)};
}

// REG_SZ data: the text and its NUL.
Blob sz(const std::wstring& text)
{
  return wide(text + L'\0');
}

// REG_MULTI_SZ data: each text and its NUL, then the NUL that ends the list.
Blob multiSz(const std::vector<std::wstring>& texts)
{
  // An empty list leaves just the closing NUL, two bytes. {L"ab"} gives a, b, NUL, NUL, eight
  // bytes.
  std::wstring chars;
  for (const std::wstring& text : texts) {
    chars += text + L'\0';
  }
  return wide(chars + L'\0');
}

// Writes type and bytes with no check that they fit together, which lets the cases plant a
// REG_DWORD of one byte or an empty REG_SZ. Creates the key if it is missing and replaces a value
// of the same name.
void plant(const wchar_t* name, const Raw& raw)
{
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kKeyPathW, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  // A value without data goes in as a null pointer with size 0.
  RegSetValueExW(key, name, 0, raw.type, raw.data.empty() ? nullptr : raw.data.data(),
                 static_cast<DWORD>(raw.data.size()));
  RegCloseKey(key);
}

// Gives nullopt when the key or the value is missing or a query fails. A value that exists with no
// data comes back as a Raw with empty data, so the two can be told apart.
std::optional<Raw> rawValue(const wchar_t* name)
{
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPathW, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  Raw raw;
  DWORD size = 0;
  // The first query has no buffer and fetches the size; the second fills a buffer of that size.
  LONG result = RegQueryValueExW(key, name, nullptr, &raw.type, nullptr, &size);
  if (result == ERROR_SUCCESS) {
    raw.data.resize(size);
    result = RegQueryValueExW(key, name, nullptr, &raw.type, raw.data.data(), &size);
  }
  // Closed before the result is looked at, so the failing path releases the key too.
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return raw;
}

void everyValueRoundTripsWithItsRegistryType()
{
  deleteKey();
  // The Japanese name must survive the way to UTF-16 and back, and the comma in the second path
  // would split a list that was stored as joined text.
  const TextList recent{"C:\\Users\\u\\セットアップ.syx", "D:\\a, b.mid"};
  // The zero bytes inside and at the end would be lost if binary data were handled as text.
  const Blob geometry{0x01, 0xD9, 0x00, 0xCB, 0x00, 0x00};
  {
    // The inner block destroys this store before the raw checks. The reads further down go through
    // a second store, so they cannot be answered from anything the first one held.
    RegistryStore store(kKeyPath);
    qm::Settings settings;
    settings.OutDevIndex = 3;
    settings.MapX5 = 1;
    settings.deviceName = "UM-ONE 音源";
    qm::writeSettings(store, settings);
    qm::storeValue(store, qm::kRecentSetupsValue, recent);
    qm::storeValue(store, qm::kSetupFolderValue, "C:\\Users\\u\\音色");
    qm::storeValue(store, qm::kLanguageValue, "en");
    qm::storeValue(store, qm::kPacingValue, true);
    qm::storeValue(store, qm::kMonitorGeometryValue, geometry);
    qm::storeValue(store, qm::kGlobalChannelValue, 5);
    qm::storeValue(store, qm::kMidiInNameValue, "UM-ONE 鍵盤");
    qm::storeValue(store, qm::kFollowInputValue, false);
    qm::storeValue(store, qm::kMidiThruValue, true);
    qm::storeValue(store, qm::kThruToPartValue, true);
  }
  // The device index and the map are stored as a single REG_BINARY byte, while the booleans and
  // the channel below take a four-byte REG_DWORD, low byte first: 5 is 05 00 00 00.
  CHECK_EQ(rawValue(L"05X5"), (Raw{REG_BINARY, {0x03}}));
  CHECK_EQ(rawValue(L"05X5MAP"), (Raw{REG_BINARY, {0x01}}));
  CHECK_EQ(rawValue(L"05X5NAME"), (Raw{REG_SZ, sz(L"UM-ONE 音源")}));
  CHECK_EQ(rawValue(L"Language"), (Raw{REG_SZ, sz(L"en")}));
  CHECK_EQ(rawValue(L"Pacing"), (Raw{REG_DWORD, {0x01, 0x00, 0x00, 0x00}}));
  CHECK_EQ(rawValue(L"RecentSetups"),
           (Raw{REG_MULTI_SZ, multiSz({L"C:\\Users\\u\\セットアップ.syx", L"D:\\a, b.mid"})}));
  CHECK_EQ(rawValue(L"MonitorGeometry"), (Raw{REG_BINARY, geometry}));
  CHECK_EQ(rawValue(L"GlobalChannel"), (Raw{REG_DWORD, {0x05, 0x00, 0x00, 0x00}}));
  CHECK_EQ(rawValue(L"MidiInName"), (Raw{REG_SZ, sz(L"UM-ONE 鍵盤")}));
  CHECK_EQ(rawValue(L"FollowInput"), (Raw{REG_DWORD, {0x00, 0x00, 0x00, 0x00}}));
  CHECK_EQ(rawValue(L"MidiThru"), (Raw{REG_DWORD, {0x01, 0x00, 0x00, 0x00}}));
  CHECK_EQ(rawValue(L"ThruToPart"), (Raw{REG_DWORD, {0x01, 0x00, 0x00, 0x00}}));

  RegistryStore store(kKeyPath);
  qm::Settings read;
  qm::readSettings(store, read);
  CHECK_EQ(read.OutDevIndex, 3);
  CHECK_EQ(read.MapX5, 1);
  CHECK_EQ(read.deviceName, std::optional<std::string>("UM-ONE 音源"));
  CHECK_EQ(qm::readValue(store, qm::kRecentSetupsValue), std::optional<TextList>(recent));
  CHECK_EQ(qm::readValue(store, qm::kSetupFolderValue),
           std::optional<std::string>("C:\\Users\\u\\音色"));
  CHECK_EQ(qm::readValue(store, qm::kLanguageValue), std::optional<std::string>("en"));
  CHECK_EQ(qm::readValue(store, qm::kPacingValue), std::optional<bool>(true));
  CHECK_EQ(qm::readValue(store, qm::kMonitorGeometryValue), std::optional<Blob>(geometry));
  CHECK_EQ(qm::storedGlobalChannel(qm::readValue(store, qm::kGlobalChannelValue)), 5);
  CHECK_EQ(qm::readValue(store, qm::kMidiInNameValue), std::optional<std::string>("UM-ONE 鍵盤"));
  CHECK_EQ(qm::readValue(store, qm::kFollowInputValue), std::optional<bool>(false));
  CHECK_EQ(qm::readValue(store, qm::kMidiThruValue), std::optional<bool>(true));

  // False and the empty list must replace the earlier values and stay present. They read back as a
  // held false and a held empty list, not as nullopt, which would mean a missing value.
  qm::storeValue(store, qm::kPacingValue, false);
  qm::storeValue(store, qm::kRecentSetupsValue, TextList{});
  CHECK_EQ(rawValue(L"Pacing"), (Raw{REG_DWORD, {0x00, 0x00, 0x00, 0x00}}));
  CHECK_EQ(rawValue(L"RecentSetups"), (Raw{REG_MULTI_SZ, multiSz({})}));
  CHECK_EQ(qm::readValue(store, qm::kPacingValue), std::optional<bool>(false));
  CHECK_EQ(qm::readValue(store, qm::kRecentSetupsValue), std::optional<TextList>(TextList{}));
}

// "05X5" and "05X5MAP" by registry type, as the first release reads them.
void oneByteValuesByRegistryType()
{
  struct Row {
    const char* what;
    Raw raw;
    int want;  // the byte read; -1: nothing copied; -2: the data-type error
  };
  // Binary, untyped and multi-string data are judged by length: one byte is read, none is passed
  // over, more is an error. The other types fail at every length shown, even empty or one byte
  // long.
  const Row rows[] = {
      {"REG_BINARY, 1 byte", {REG_BINARY, {0x02}}, 2},
      {"REG_BINARY, empty", {REG_BINARY, {}}, -1},
      {"REG_BINARY, 2 bytes", {REG_BINARY, {0x01, 0x02}}, -2},
      {"REG_NONE, 1 byte", {REG_NONE, {0x05}}, 5},
      {"REG_NONE, empty", {REG_NONE, {}}, -1},
      {"REG_MULTI_SZ, 1 byte", {REG_MULTI_SZ, {0x07}}, 7},
      {"REG_MULTI_SZ, a list", {REG_MULTI_SZ, multiSz({L"1"})}, -2},
      {"REG_QWORD", {REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}}, -2},
      {"REG_DWORD_BIG_ENDIAN", {REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}}, -2},
      {"REG_SZ", {REG_SZ, sz(L"3")}, -2},
      {"REG_SZ, empty", {REG_SZ, {}}, -2},
      {"REG_EXPAND_SZ", {REG_EXPAND_SZ, sz(L"%X%")}, -2},
      {"REG_EXPAND_SZ, empty", {REG_EXPAND_SZ, {}}, -2},
      {"REG_DWORD", {REG_DWORD, {3, 0, 0, 0}}, -2},
      {"REG_DWORD, 1 byte", {REG_DWORD, {3}}, -2},
      {"REG_DWORD, empty", {REG_DWORD, {}}, -2},
  };
  for (const Row& row : rows) {
    for (const wchar_t* name : {L"05X5", L"05X5MAP"}) {
      // A fresh key for each name leaves the other value missing, so an error or a byte read can
      // come from the planted one alone.
      deleteKey();
      plant(name, row.raw);
      RegistryStore store(kKeyPath);
      qm::Settings settings;
      // No row wants 9, so a 9 after the read proves the field was left alone.
      settings.OutDevIndex = 9;
      settings.MapX5 = 9;
      const std::string error = errorOf([&] { qm::readSettings(store, settings); });
      const bool device = std::wstring(name) == L"05X5";
      const std::string wantError =
          row.want == -2
              ? std::string("'") + (device ? "05X5" : "05X5MAP") + "' のデータ型が不正です"
              : "no error";
      // Calls check directly to put the row's description into the message. With CHECK_EQ every
      // row would report the same text.
      check(error == wantError, std::string(row.what) + ": " + error, __LINE__);
      const int got = device ? settings.OutDevIndex : settings.MapX5;
      // Both -1 and -2 expect the 9 set above: after an error, too, the field must be unchanged.
      check(got == (row.want >= 0 ? row.want : 9),
            std::string(row.what) + ": read " + std::to_string(got), __LINE__);
    }
  }
}

// The two later values are valid, so they would be read if the error on the first did not stop
// readSettings.
void aWrongFirstValueEndsTheRead()
{
  deleteKey();
  plant(L"05X5", {REG_DWORD, {1, 0, 0, 0}});
  plant(L"05X5MAP", {REG_BINARY, {0x01}});
  plant(L"05X5NAME", {REG_SZ, sz(L"Port")});
  RegistryStore store(kKeyPath);
  qm::Settings settings;
  CHECK_EQ(errorOf([&] { qm::readSettings(store, settings); }),
           std::string("'05X5' のデータ型が不正です"));
  // Still the default, although a 1 was planted.
  CHECK_EQ(settings.MapX5, 0);
  CHECK(!settings.deviceName);
}

// The values after the first release's: a value of another registry type reads as missing.
void newValuesOfAnotherTypeReadAsMissing()
{
  deleteKey();
  plant(L"Language", {REG_DWORD, {1, 0, 0, 0}});
  // These bytes are valid UTF-16 for "C:", so the type alone is the reason to reject them. The
  // same holds for the "1" planted as text for Pacing.
  plant(L"SetupFolder", {REG_BINARY, {'C', 0, ':', 0}});
  plant(L"Pacing", {REG_SZ, sz(L"1")});
  plant(L"RecentSetups", {REG_SZ, sz(L"C:\\a.syx")});
  plant(L"MonitorGeometry", {REG_MULTI_SZ, multiSz({L"ab"})});
  RegistryStore store(kKeyPath);
  CHECK(!qm::readValue(store, qm::kLanguageValue));
  CHECK(!qm::readValue(store, qm::kSetupFolderValue));
  CHECK(!qm::readValue(store, qm::kPacingValue));
  CHECK(!qm::readValue(store, qm::kRecentSetupsValue));
  CHECK(!qm::readValue(store, qm::kMonitorGeometryValue));

  plant(L"Pacing", {REG_DWORD, {2, 0, 0, 0}});  // a number, but no boolean
  // Expandable text is accepted as text, but its variable is not expanded: %LANG% comes back as
  // written.
  plant(L"Language", {REG_EXPAND_SZ, sz(L"%LANG%")});
  // Written without its final NUL, as some tools do.
  plant(L"RecentSetups", {REG_MULTI_SZ, wide(std::wstring(L"C:\\a.syx\0C:\\b.mid", 17))});
  CHECK(!qm::readValue(store, qm::kPacingValue));
  CHECK_EQ(qm::readValue(store, qm::kLanguageValue), std::optional<std::string>("%LANG%"));
  CHECK_EQ(qm::readValue(store, qm::kRecentSetupsValue),
           std::optional<TextList>(TextList{"C:\\a.syx", "C:\\b.mid"}));
}

void aMissingKeyReadsAsEmptyAndIsCreated()
{
  deleteKey();
  // Constructing the store is enough to create the key; nothing has been written when keyExists
  // asks the registry directly.
  RegistryStore store(kKeyPath);
  CHECK(store.isOpen());
  CHECK(keyExists());
  qm::Settings settings;
  CHECK_EQ(errorOf([&] { qm::readSettings(store, settings); }), std::string("no error"));
  CHECK_EQ(settings.OutDevIndex, 0);
  CHECK_EQ(settings.MapX5, 0);
  CHECK(!settings.deviceName);
  CHECK(!qm::readValue(store, qm::kLanguageValue));
  CHECK(!qm::readValue(store, qm::kRecentSetupsValue));
}

void aKeyThatCannotBeOpenedFailsEveryWrite()
{
  deleteKey();
  // A key name longer than the registry's 255 characters can be neither opened nor created.
  RegistryStore store(kKeyPath + "\\" + std::string(300, 'x'));
  // A failed open does not throw from the constructor; it shows in isOpen() and then in each
  // write.
  CHECK(!store.isOpen());
  qm::Settings settings;
  settings.OutDevIndex = 9;
  // Reading from a store that is not open is silent and keeps the 9, as if the values were
  // missing. Only the writes report the failure.
  CHECK_EQ(errorOf([&] { qm::readSettings(store, settings); }), std::string("no error"));
  CHECK_EQ(settings.OutDevIndex, 9);
  // The message names 05X5, the value at which writeSettings gives up.
  CHECK_EQ(errorOf([&] { qm::writeSettings(store, settings); }),
           std::string("'05X5' の設定に失敗しました"));
  CHECK_EQ(errorOf([&] { qm::storeValue(store, qm::kLanguageValue, "en"); }),
           std::string("'Language' の設定に失敗しました"));
  CHECK_EQ(errorOf([&] { qm::storeValue(store, qm::kRecentSetupsValue, {"C:\\a.syx"}); }),
           std::string("'RecentSetups' の設定に失敗しました"));
}

// Wine's ntdll exports wine_get_version and the one in Windows does not. The module is already
// loaded in every process, so a handle lookup is enough.
bool underWine()
{
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

// MIDI Learn's bindings as REG_MULTI_SZ, read back by the rules that skip a damaged entry.
void controllerAssignmentsComeBackADamagedOneSkipped()
{
  deleteKey();
  RegistryStore store(kKeyPath);
  qm::Bindings bindings;
  // Channels count from 0 here and from 1 in the stored text, after the controller number: {0, 7}
  // becomes "7 1 bar level" and {15, 10} becomes "10 16 part 16 tone".
  bindings.bind({0, 7}, qm::LearnTarget::bar(1));
  bindings.bind({1, 74}, qm::LearnTarget::effect(164));  // FX1 Balance 1
  bindings.bind({15, 10}, qm::LearnTarget::partParam(15, 0));
  qm::storeValue(store, qm::kControllersValue, bindings.stored());
  qm::storeValue(store, qm::kLearnPickupValue, false);
  CHECK_EQ(rawValue(L"Controllers"),
           (Raw{REG_MULTI_SZ,
                multiSz({L"7 1 bar level", L"74 2 fx1 balance1", L"10 16 part 16 tone"})}));
  CHECK_EQ(rawValue(L"LearnPickup"), (Raw{REG_DWORD, {0x00, 0x00, 0x00, 0x00}}));
  // Reads the registry value anew at each call, so it sees what is planted later. A value that is
  // missing or of the wrong type becomes an empty list.
  const auto read = [&] {
    return qm::Bindings::fromStored(
               qm::readValue(store, qm::kControllersValue).value_or(TextList{}))
        .list();
  };
  CHECK(read() == bindings.list());
  CHECK_EQ(qm::readValue(store, qm::kLearnPickupValue), std::optional<bool>(false));

  // The second entry lacks its last word and the third has controller 300, beyond MIDI's 127. Both
  // must be dropped while the good entries around them stay, in their order.
  plant(L"Controllers", {REG_MULTI_SZ, multiSz({L"7 1 bar level", L"7 1 bar", L"300 1 bar tone",
                                                L"10 16 part 16 tone"})});
  CHECK(read() == (std::vector<qm::Binding>{{{0, 7}, qm::LearnTarget::bar(1)},
                                            {{15, 10}, qm::LearnTarget::partParam(15, 0)}}));
  // A valid entry under the wrong type reads as missing, which leaves no bindings at all.
  plant(L"Controllers", {REG_SZ, sz(L"7 1 bar level")});
  CHECK(read().empty());
}

int main()
{
  // Must come before anything that touches the registry, since every case starts by deleting the
  // tree.
  if (!underWine()) {
    std::puts(
        "refusing to run outside Wine: the test deletes HKEY_CURRENT_USER\\SOFTWARE\\Ostrelle");
    return 1;
  }
  // Each case clears the key itself, so none relies on what an earlier one left. A new case runs
  // only if it is listed here.
  const std::pair<const char*, void (*)()> cases[] = {
      {"everyValueRoundTripsWithItsRegistryType", everyValueRoundTripsWithItsRegistryType},
      {"oneByteValuesByRegistryType", oneByteValuesByRegistryType},
      {"aWrongFirstValueEndsTheRead", aWrongFirstValueEndsTheRead},
      {"newValuesOfAnotherTypeReadAsMissing", newValuesOfAnotherTypeReadAsMissing},
      {"aMissingKeyReadsAsEmptyAndIsCreated", aMissingKeyReadsAsEmptyAndIsCreated},
      {"aKeyThatCannotBeOpenedFailsEveryWrite", aKeyThatCannotBeOpenedFailsEveryWrite},
      {"controllerAssignmentsComeBackADamagedOneSkipped",
       controllerAssignmentsComeBackADamagedOneSkipped},
  };
  int passed = 0;
  int failed = 0;
  for (const auto& [name, run] : cases) {
    failures.clear();
    try {
      // An exception ends its own case and counts as a failure; the remaining cases still run.
      run();
    } catch (const std::exception& e) {
      failures.push_back(std::string("exception: ") + e.what());
    }
    std::printf("%s %s\n", failures.empty() ? "PASS" : "FAIL", name);
    for (const std::string& failure : failures) {
      std::printf("  %s\n", failure.c_str());
    }
    // The conditional yields one of the two counters itself, not a copy, so the increment reaches
    // it.
    ++(failures.empty() ? passed : failed);
  }
  deleteKey();
  std::printf("%d passed, %d failed\n", passed, failed);
  // The exit code lets a calling script see a failure without reading the output.
  return failed == 0 ? 0 : 1;
}
