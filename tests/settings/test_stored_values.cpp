// The typed values of the settings: what each type writes, what it accepts back, and how a
// refused write or a failed commit is reported.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "MemoryStore.h"
#include "SettingsFault.h"
#include "settings/StoredSettings.h"

namespace {

using qm::Blob;
using qm::SettingKey;
using qm::StoredValue;
using qm::TextList;
using qm::test::errorOf;
using qm::test::MemoryStore;
using Kind = StoredValue::Kind;

// No value of the program is a plain number yet; the type is there for the next one.
constexpr SettingKey<std::int32_t> kCount{"Count"};

// Builds a stored text from the string's own bytes without a terminator, so "1" becomes the single
// byte 0x31.
StoredValue text(const std::string& t)
{
  return {Kind::Text, {t.begin(), t.end()}};
}

// Writes through the typed keys, looks at the raw kinds in the store, then reads back. The look at
// the kinds is needed because a round trip alone would also pass if writing and reading agreed on
// the wrong kind.
TEST(StoredValues, EachTypeIsWrittenAsItsKindAndReadsBack)
{
  MemoryStore store;
  // The second path holds a comma and a space, so a list joined and split at such a separator
  // would come back with three entries instead of two.
  const TextList recent{"/home/u/セットアップ.syx", "/tmp/a, b.mid"};
  // Zero bytes inside and at the end show that the length is kept and that nothing is cut at the
  // first zero.
  const Blob geometry{0x01, 0xD9, 0x00, 0xCB, 0x00};
  qm::writeValue(store, qm::kRecentSetupsValue, recent);
  qm::writeValue(store, qm::kSetupFolderValue, "/home/u/音色");
  qm::writeValue(store, qm::kLanguageValue, "en");
  qm::writeValue(store, qm::kPacingValue, true);
  qm::writeValue(store, qm::kMonitorGeometryValue, geometry);
  // Negative and wider than 16 bits: cut to 16 bits it would come back as -4464.
  qm::writeValue(store, kCount, -70000);
  qm::writeValue(store, qm::kDeviceValue, std::uint8_t{0xFF});

  const std::pair<const char*, Kind> kinds[] = {
      {"RecentSetups", Kind::TextList},  {"SetupFolder", Kind::Text}, {"Language", Kind::Text},
      {"Pacing", Kind::Number},          {"Count", Kind::Number},     {"05X5", Kind::Binary},
      {"MonitorGeometry", Kind::Binary},
  };
  for (const auto& [name, kind] : kinds) {
    EXPECT_EQ(store.values[name].kind, kind) << name;
  }
  EXPECT_EQ(store.values["Pacing"].number, 1);
  EXPECT_EQ(store.values["05X5"].bytes, Blob{0xFF});

  EXPECT_EQ(qm::readValue(store, qm::kRecentSetupsValue), recent);
  EXPECT_EQ(qm::readValue(store, qm::kSetupFolderValue), "/home/u/音色");
  EXPECT_EQ(qm::readValue(store, qm::kLanguageValue), "en");
  EXPECT_EQ(qm::readValue(store, qm::kPacingValue), true);
  EXPECT_EQ(qm::readValue(store, qm::kMonitorGeometryValue), geometry);
  EXPECT_EQ(qm::readValue(store, kCount), -70000);
  EXPECT_EQ(qm::readValue(store, qm::kDeviceValue), 0xFF);
}

// Puts one value of each listed kind under five names at once. A read gives a value just where the
// kind fits its key; the others must give nullopt without an error.
TEST(StoredValues, AValueOfAnotherKindReadsAsMissing)
{
  // The contents are alike, a 1 in nearly every row, so the kind decides the outcome and not the
  // data. The number 1 is also a valid boolean, which lets Pacing and Count share a row.
  const StoredValue kinds[] = {
      {},
      {Kind::Binary, {0x01}},
      text("1"),
      StoredValue::ofNumber(1),
      StoredValue::ofTexts({"1"}),
      {Kind::Other, {0x01}},
  };
  for (const StoredValue& stored : kinds) {
    MemoryStore store;
    for (const char* name : {"RecentSetups", "Language", "Pacing", "MonitorGeometry", "Count"}) {
      store.values[name] = stored;
    }
    const auto kind = static_cast<int>(stored.kind);
    EXPECT_EQ(qm::readValue(store, qm::kRecentSetupsValue).has_value(),
              stored.kind == Kind::TextList)
        << kind;
    EXPECT_EQ(qm::readValue(store, qm::kLanguageValue).has_value(), stored.kind == Kind::Text)
        << kind;
    EXPECT_EQ(qm::readValue(store, qm::kPacingValue).has_value(), stored.kind == Kind::Number)
        << kind;
    EXPECT_EQ(qm::readValue(store, kCount).has_value(), stored.kind == Kind::Number) << kind;
    EXPECT_EQ(qm::readValue(store, qm::kMonitorGeometryValue).has_value(),
              stored.kind == Kind::Binary)
        << kind;
  }
}

// A number other than 0 and 1 is not taken as true: 2 and -1 read as nullopt, the same answer as
// for a missing value.
TEST(StoredValues, ABooleanIsZeroOrOne)
{
  const std::pair<std::int32_t, std::optional<bool>> rows[] = {
      {0, false}, {1, true}, {2, std::nullopt}, {-1, std::nullopt}};
  for (const auto& [number, want] : rows) {
    MemoryStore store;
    store.values["Pacing"] = StoredValue::ofNumber(number);
    EXPECT_EQ(qm::readValue(store, qm::kPacingValue), want) << number;
  }
}

TEST(StoredValues, AListKeepsOnlyItsNonEmptyTexts)
{
  MemoryStore store;
  qm::writeValue(store, qm::kRecentSetupsValue, TextList{"", "/a.syx", "", "/b.mid", ""});
  // Looks into the store itself, because the empty texts must be gone when written and not just be
  // passed over when read.
  EXPECT_EQ(store.values["RecentSetups"].texts, (TextList{"/a.syx", "/b.mid"}));
  qm::writeValue(store, qm::kRecentSetupsValue, TextList{});
  // An empty list is a value of its own. A missing one would read as nullopt, which is not equal
  // to TextList{}.
  EXPECT_EQ(qm::readValue(store, qm::kRecentSetupsValue), TextList{});
}

// The first release's rule for one-byte values, for the kinds a registry adds to Binary and
// Text: data of any other type is copied when it is at most one byte long.
TEST(StoredValues, OneByteValuesOfOtherTypesFollowTheFirstReleaseRule)
{
  // Three outcomes are possible: a value, a quiet nullopt for empty data, and nullopt with an
  // error for data that is too long or of an unsuitable kind.
  struct Row {
    StoredValue stored;
    std::optional<std::uint8_t> want;  // nullopt with wrongType: the error
    bool wrongType;
  };
  const Row rows[] = {
      {{Kind::Other, {0x07}}, 7, false},
      {{Kind::Other, {}}, std::nullopt, false},
      {{Kind::Other, {0x01, 0x00}}, std::nullopt, true},
      {StoredValue::ofNumber(1), std::nullopt, true},
      {StoredValue::ofTexts({"1"}), std::nullopt, true},
  };
  for (const Row& row : rows) {
    MemoryStore store;
    store.values["05X5MAP"] = row.stored;
    // Declared outside the lambda so that it can be checked after an error, when the assignment
    // has not taken place and it is still nullopt.
    std::optional<std::uint8_t> got;
    const std::string error = errorOf([&] { got = qm::readValue(store, qm::kMapValue); });
    EXPECT_EQ(error, row.wrongType ? "'05X5MAP' のデータ型が不正です" : "no error");
    EXPECT_EQ(got, row.want);
  }
}

// The store's list of writes includes the refused attempt, so its last entry is the value named in
// the error. Names after it must be absent, which shows that writing stopped there.
TEST(StoredValues, ARefusedWriteNamesItsValueAndEndsTheWrite)
{
  struct Row {
    std::set<std::string> refused;
    std::string error;
    std::vector<std::string> written;
  };
  const Row rows[] = {
      // A store that cannot be opened refuses the first value already.
      {{"05X5", "05X5MAP", "05X5NAME"}, "'05X5' の設定に失敗しました", {"05X5"}},
      {{"05X5MAP"}, "'05X5MAP' の設定に失敗しました", {"05X5", "05X5MAP"}},
      {{}, "no error", {"05X5", "05X5MAP", "05X5NAME"}},
  };
  for (const Row& row : rows) {
    MemoryStore store;
    store.refused = row.refused;
    EXPECT_EQ(errorOf([&] { qm::writeSettings(store, qm::Settings{}); }), row.error);
    EXPECT_EQ(store.writes, row.written);
  }
}

TEST(StoredValues, StoringOneValueCommitsItAndNamesItWhenItFails)
{
  MemoryStore store;
  qm::storeValue(store, qm::kLanguageValue, "ja");
  EXPECT_EQ(qm::readValue(store, qm::kLanguageValue), "ja");

  // Here the write itself is accepted and the commit fails. The message is the same as for a
  // refused write, so the caller learns the name in both cases.
  store.failCommit = true;
  EXPECT_EQ(errorOf([&] { qm::storeValue(store, qm::kRecentSetupsValue, {"/a.syx"}); }),
            "'RecentSetups' の設定に失敗しました");
  // Committing has to work again here, or the next error could come from the commit instead of the
  // refusal.
  store.failCommit = false;
  store.refused = {"Pacing"};
  EXPECT_EQ(errorOf([&] { qm::storeValue(store, qm::kPacingValue, true); }),
            "'Pacing' の設定に失敗しました");
}

// A number out of range is not moved to the nearer end: 17 gives 1, not 16. The -99 is just the
// label of the missing row in a failure message and matches none of the stored numbers.
TEST(StoredValues, AGlobalChannelOutsideOneToSixteenReadsAsTheFirst)
{
  const std::pair<std::optional<std::int32_t>, int> rows[] = {
      {std::nullopt, 1}, {1, 1}, {5, 5}, {16, 16}, {0, 1}, {17, 1}, {-3, 1}};
  for (const auto& [stored, channel] : rows) {
    EXPECT_EQ(qm::storedGlobalChannel(stored), channel) << stored.value_or(-99);
  }
}

}  // namespace
