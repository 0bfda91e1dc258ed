// A part's values as the overview copies and pastes them, and the numbers typed into a cell.
#include <gtest/gtest.h>

#include "overview/PartsText.h"

using namespace qm;

namespace {

using Fault = PartTextFault;
using Kind = PartTextFault::Kind;

// The tests write plain ints in kind order, and std::copy converts each to whatever element
// PartValues holds. A braced list shorter than kKinds would leave the rest at 0 without an error,
// so the rows spell out all eight.
PartValues values(std::array<int, kKinds> v)
{
  PartValues out{};
  std::copy(v.begin(), v.end(), out.begin());
  return out;
}

}  // namespace

TEST(PartsText, CopiesTheNumbersTheBarsHoldTabSeparated)
{
  EXPECT_EQ(partValuesText(values({101, 127, 15, 2, 2, 0, 0, 2})), "101\t127\t15\t2\t2\t0\t0\t2");
  EXPECT_EQ(partValuesText(values({236, 0, -1, 10, 0, -24, -50, -12})),
            "236\t0\t-1\t10\t0\t-24\t-50\t-12");
}

TEST(PartsText, ReadsBackWhatItWroteAndWhatASpreadsheetGives)
{
  // Several values sit on the edge of their range, so a bound that is off by one would show. 236
  // and 10 are the highest their columns take, since 237 and 11 are refused in the next test; -1
  // in the third column, 0 in the fifth and -50 are the lowest.
  const PartValues ends = values({236, 0, -1, 10, 0, -24, -50, -12});
  // Tabs, spaces and commas all separate values, and a comma followed by a space counts once.
  // Blanks at either end and a line break after the last value add nothing, so each text still
  // holds eight.
  const std::vector<std::string> texts{
      partValuesText(ends),
      partValuesText(ends) + "\n",           // a spreadsheet's row ends in a line break
      partValuesText(ends) + "\r\n",         // on Windows too
      "236 0 -1 10 0 -24 -50 -12",           // typed by hand
      " 236, 0, -1, 10, 0, -24, -50, -12 ",  // or with commas
  };
  for (const std::string& text : texts) {
    const auto read = readPartValues(text);
    // std::get throws when the variant holds the other alternative, so the test has to stop here
    // first.
    ASSERT_TRUE(std::holds_alternative<PartValues>(read)) << text;
    EXPECT_EQ(std::get<PartValues>(read), ends) << text;
  }
}

TEST(PartsText, RefusesTextThatIsNotEightNumbersInTheirRanges)
{
  struct Case {
    std::string text;
    Fault fault;
  };
  // A fault holds its kind, the number of values found, the zero-based column and the refused
  // text; a wrong count leaves column 0 and no text. The row with both 128 and -2 reports only
  // column 1, and the next row, with 127 there instead, reports column 2.
  const std::vector<Case> cases{
      {"", {Kind::Count, 0, 0, ""}},
      {"101\t127\t15\t2\t2\t0\t0", {Kind::Count, 7, 0, ""}},
      {"101\t127\t15\t2\t2\t0\t0\t2\t9", {Kind::Count, 9, 0, ""}},
      // Two rows of a spreadsheet are sixteen values.
      {"1\t2\t3\t4\t5\t6\t7\t8\n1\t2\t3\t4\t5\t6\t7\t8\n", {Kind::Count, 16, 0, ""}},
      // The count comes first, then the first wrong value in column order.
      {"Piano\t127\t15\t2\t2\t0\t0\t2", {Kind::NotANumber, 8, 0, "Piano"}},
      {"101\t127\t15\t2\t2\t0\t0\t2.5", {Kind::NotANumber, 8, 7, "2.5"}},
      {"101\t+5\t15\t2\t2\t0\t0\t2", {Kind::NotANumber, 8, 1, "+5"}},
      {"101\t127\t-\t2\t2\t0\t0\t2", {Kind::NotANumber, 8, 2, "-"}},
      {"237\t127\t15\t2\t2\t0\t0\t2", {Kind::OutOfRange, 8, 0, "237"}},
      {"101\t128\t-2\t2\t2\t0\t0\t2", {Kind::OutOfRange, 8, 1, "128"}},
      {"101\t127\t-2\t2\t2\t0\t0\t2", {Kind::OutOfRange, 8, 2, "-2"}},
      {"101\t127\t15\t11\t2\t0\t0\t2", {Kind::OutOfRange, 8, 3, "11"}},
      {"101\t127\t15\t2\t-1\t0\t0\t2", {Kind::OutOfRange, 8, 4, "-1"}},
      {"101\t127\t15\t2\t2\t25\t0\t2", {Kind::OutOfRange, 8, 5, "25"}},
      {"101\t127\t15\t2\t2\t0\t-51\t2", {Kind::OutOfRange, 8, 6, "-51"}},
      {"101\t127\t15\t2\t2\t0\t0\t13", {Kind::OutOfRange, 8, 7, "13"}},
      // A number no int holds is out of range, shown cut at 20 digits.
      {"101\t127\t15\t2\t2\t0\t0\t123456789012345678901234",
       {Kind::OutOfRange, 8, 7, "12345678901234567890"}},
  };
  for (const Case& c : cases) {
    const auto read = readPartValues(c.text);
    ASSERT_TRUE(std::holds_alternative<Fault>(read)) << c.text;
    EXPECT_EQ(std::get<Fault>(read), c.fault) << c.text;
  }
}

TEST(PartsText, AHugeClipboardIsCountedNotKept)
{
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    // The tab after the last 1 starts no further value, so the count is 200000 and not 200001.
    text += "1\t";
  }
  const auto read = readPartValues(text);
  ASSERT_TRUE(std::holds_alternative<Fault>(read));
  EXPECT_EQ(std::get<Fault>(read).count, 200000u);
}

TEST(PartsText, TypedNumbers)
{
  EXPECT_EQ(readTypedNumber("0"), 0);
  EXPECT_EQ(readTypedNumber("236"), 236);
  EXPECT_EQ(readTypedNumber("-1"), -1);
  EXPECT_EQ(readTypedNumber("007"), 7);
  // A minus counts only once, in front and with a digit after it. A plus sign and a decimal point
  // are refused, as they are in pasted text.
  for (const char* text : {"", "-", "1-", "--1", "+1", "1.5", "x"}) {
    EXPECT_EQ(readTypedNumber(text), std::nullopt) << text;
  }
  // More digits than an int can hold still give a number, not nullopt, and the dereference relies
  // on that. The range check is what turns such a number down.
  EXPECT_FALSE(inKindRange(0, *readTypedNumber("99999999999999")));
  EXPECT_FALSE(inKindRange(6, *readTypedNumber("-99999999999999")));
}

TEST(PartsText, StepsStayInsideTheRange)
{
  EXPECT_EQ(steppedValue(0, 236, 1), 236);
  EXPECT_EQ(steppedValue(0, 0, -1), 0);
  EXPECT_EQ(steppedValue(2, 0, -1), -1);
  EXPECT_EQ(steppedValue(2, -1, -1), -1);
  EXPECT_EQ(steppedValue(6, 48, 5), 50);
  EXPECT_EQ(steppedValue(7, 2, -3), -1);
}

TEST(PartChanges, DifferingValuesPartAfterPartEachInKindOrder)
{
  PartPara now;
  PartPara values = now;
  // Part 3 is set before part 1 and kind 6 before kind 0, so the expected order cannot come from
  // the order of these calls.
  values.set(3, 6, -7);
  values.set(3, 0, 1);
  values.set(1, 1, 100);
  values.set(9, 2, -1);  // not among the parts
  now.set(5, 3, 9);
  values.set(5, 3, 9);  // the same in both
  const std::vector<PartChange> changes = partChanges(now, {1, 3, 5}, values);
  // The lambda below indexes without a check, so a wrong size must end the test here.
  ASSERT_EQ(changes.size(), 3u);
  const auto at = [&](std::size_t i) {
    return std::array<int, 4>{changes[i].part, changes[i].kind, changes[i].before,
                              changes[i].after};
  };
  // The values before the change, 127, 101 and 0, are those a fresh PartPara holds.
  EXPECT_EQ(at(0), (std::array<int, 4>{1, 1, 127, 100}));
  EXPECT_EQ(at(1), (std::array<int, 4>{3, 0, 101, 1}));
  EXPECT_EQ(at(2), (std::array<int, 4>{3, 6, 0, -7}));
}
