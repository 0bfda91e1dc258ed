/*
 * Checks how two one-byte settings and an optional device name travel between a store and
 * qm::Settings, with MemoryStore as the storage. The tests fill store.values under the raw keys,
 * call readSettings or writeSettings, then look at the Settings object, at the names logged in
 * store.reads and at the text of a thrown SettingsError. 05X5 is read before 05X5MAP, and an
 * unusable value of either ends the read there.
 */
#include <gtest/gtest.h>

#include "MemoryStore.h"
#include "settings/StoredSettings.h"

namespace {

using qm::StoredValue;
using qm::test::MemoryStore;
using Kind = StoredValue::Kind;

StoredValue binary(std::vector<std::uint8_t> bytes)
{
  return {Kind::Binary, std::move(bytes)};
}
StoredValue text(const std::string& t)
{
  return {Kind::Text, {t.begin(), t.end()}};
}

TEST(ReadSettings, CopiesValuesOfAtMostOneByte)
{
  struct Row {
    std::optional<StoredValue> device;
    std::optional<StoredValue> map;
    std::uint8_t wantDevice;
    std::uint8_t wantMap;
  };
  // Missing and empty values both end as 0, so neither counts as an error. The last row shows the
  // byte is taken as unsigned: 0xFF gives 255.
  const Row rows[] = {
      {std::nullopt, std::nullopt, 0, 0},  // first run: defaults
      {binary({0x03}), binary({0x02}), 3, 2},
      {binary({}), binary({}), 0, 0},  // empty values copy nothing
      {binary({0xFF}), std::nullopt, 255, 0},
  };
  for (const Row& row : rows) {
    MemoryStore store;
    if (row.device) {
      store.values["05X5"] = *row.device;
    }
    if (row.map) {
      store.values["05X5MAP"] = *row.map;
    }
    qm::Settings settings;
    qm::readSettings(store, settings);
    EXPECT_EQ(settings.OutDevIndex, row.wantDevice);
    EXPECT_EQ(settings.MapX5, row.wantMap);
  }
}

TEST(ReadSettings, WrongTypeNamesTheValueAndEndsTheRead)
{
  struct Row {
    std::string badName;
    StoredValue bad;
  };
  // text("3") is one byte long, so its length would pass and it is refused for its kind. {0x01,
  // 0x02} has the right kind and is refused for its length.
  const Row rows[] = {
      {"05X5", text("3")},  // a number, as the INI file holds it
      {"05X5", text("hello")}, {"05X5", binary({0x01, 0x02})},
      {"05X5MAP", text("1")},  {"05X5MAP", binary({0, 0, 0, 0})},
  };
  for (const Row& row : rows) {
    MemoryStore store;
    // Both values start out good and one is then overwritten, so an error can come from
    // row.badName alone.
    store.values["05X5"] = binary({0x02});
    store.values["05X5MAP"] = binary({0x01});
    store.values[row.badName] = row.bad;
    qm::Settings settings;
    try {
      qm::readSettings(store, settings);
      ADD_FAILURE() << "no error for " << row.badName;
    } catch (const qm::SettingsError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + row.badName + "' のデータ型が不正です");
    }
    EXPECT_EQ(store.reads.back(), row.badName) << "nothing is read after the bad value";
    if (row.badName == "05X5MAP") {
      EXPECT_EQ(settings.OutDevIndex, 2) << "the value before the bad one stays read";
    }
  }
}

TEST(ReadSettings, DeviceNameIsOptionalAndNeverAnError)
{
  // A name of the wrong kind leaves deviceName unset instead of throwing, unlike the two byte
  // values.
  MemoryStore store;
  store.values["05X5NAME"] = binary({1, 2, 3});
  qm::Settings settings;
  EXPECT_NO_THROW(qm::readSettings(store, settings));
  EXPECT_FALSE(settings.deviceName);

  store.values["05X5NAME"] = text("USB MIDI Interface");
  qm::readSettings(store, settings);
  EXPECT_EQ(settings.deviceName, "USB MIDI Interface");
}

TEST(WriteSettings, WritesBothBytesAndReportsAFailedCommitNaming05X5)
{
  MemoryStore store;
  qm::Settings settings;
  settings.OutDevIndex = 3;
  settings.MapX5 = 1;
  qm::writeSettings(store, settings);
  EXPECT_EQ(store.values["05X5"].bytes, std::vector<std::uint8_t>{3});
  EXPECT_EQ(store.values["05X5"].kind, Kind::Binary);
  EXPECT_EQ(store.values["05X5MAP"].bytes, std::vector<std::uint8_t>{1});

  // Two values are written, but a failed commit is reported once, under the name 05X5.
  store.failCommit = true;
  try {
    qm::writeSettings(store, settings);
    ADD_FAILURE() << "a failed commit must be reported";
  } catch (const qm::SettingsError& e) {
    EXPECT_EQ(std::string(e.what()), "'05X5' の設定に失敗しました");
  }
}

}  // namespace
