// A part's eight values as text, the way the parts overview copies and pastes them: the numbers
// the bars hold, in the order of the rows, tab-separated on one line, which a spreadsheet takes
// as one row of cells and gives back the same way. Also the numbers typed into one cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "multi/PartParams.h"

namespace qm {

// "101\t127\t15\t2\t2\t0\t0\t2": no line break after it.
std::string partValuesText(const PartValues& values);

// Why a text is no part's values, with what the user needs to mend it.
struct PartTextFault {
  enum class Kind {
    Count,       // count: how many values the text holds
    NotANumber,  // column, text: the value that is not a whole number
    OutOfRange,  // column, text: the number outside its kind's range
  };
  Kind kind;
  std::size_t count = 0;
  int column = 0;
  std::string text;
  bool operator==(const PartTextFault&) const = default;
};

// Eight whole numbers in the kinds' ranges, separated by tabs, spaces, commas or line breaks
// (any run of them, at either end too). The first fault found, in column order, when it is not:
// a wrong count is found before any value is looked at.
std::variant<PartValues, PartTextFault> readPartValues(std::string_view text);

// One number typed into a cell: "-1", "236". Nothing when the text is no whole number (an
// optional minus and digits only); a number outside a kind's range is given as it is (one too
// long to hold as one outside every range), for the caller to refuse by name.
std::optional<long> readTypedNumber(std::string_view text);

// Whether v lies in kind's range.
bool inKindRange(int kind, long v);

// v moved by steps (up when positive) and held inside kind's range.
int steppedValue(int kind, int v, int steps);

}  // namespace qm
