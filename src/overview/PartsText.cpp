/*
 * Turns a part's values into a line of text and back, and checks or steps single numbers. Reading
 * splits the text first, then passes each piece through readTypedNumber and inKindRange, and the
 * first failure ends it as a PartTextFault. Limits come from kPartParamKinds, so reading and
 * stepping keep to the same ranges. No state is kept between calls.
 */
#include "overview/PartsText.h"

#include <algorithm>
#include <charconv>

namespace qm {

namespace {

const PartParamKind& kindOf(int kind)
{
  return kPartParamKinds[static_cast<std::size_t>(kind)];
}

// One more than the largest nine-digit number, and still within a 32-bit long.
constexpr long kBeyondEveryRange = 1'000'000'000;

bool isSeparator(char c)
{
  return c == '\t' || c == ' ' || c == ',' || c == '\n' || c == '\r';
}

}  // namespace

std::string partValuesText(const PartValues& values)
{
  std::string text;
  for (std::size_t kind = 0; kind < values.size(); ++kind) {
    if (kind > 0) {
      text += '\t';
    }
    text += std::to_string(values[kind]);
  }
  return text;
}

std::optional<long> readTypedNumber(std::string_view text)
{
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  // A lone "-" leaves no digits and is refused here, as is "+5".
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Every kind's range lies far inside nine digits: a longer number is outside all of them.
  if (digits.size() > 9) {
    return negative ? -kBeyondEveryRange : kBeyondEveryRange;
  }
  long v = 0;
  // The result needs no check: only digits are left, at most nine, which fit even a 32-bit long.
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return negative ? -v : v;
}

bool inKindRange(int kind, long v)
{
  return v >= kindOf(kind).min && v <= kindOf(kind).max;
}

int steppedValue(int kind, int v, int steps)
{
  return std::clamp(v + steps, kindOf(kind).min, kindOf(kind).max);
}

std::variant<PartValues, PartTextFault> readPartValues(std::string_view text)
{
  // The values are counted first, without keeping them: any text, however long, costs its
  // length once.
  std::vector<std::string_view> values;
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (isSeparator(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !isSeparator(text[end])) {
      ++end;
    }
    // Pieces past the eighth are counted but not kept, so ten values are reported as ten.
    if (count < kKinds) {
      values.push_back(text.substr(at, end - at));
    }
    ++count;
    at = end;
  }
  // Past this check values holds exactly kKinds pieces, which the indexing below relies on.
  if (count != kKinds) {
    return PartTextFault{PartTextFault::Kind::Count, count, 0, {}};
  }
  PartValues read{};
  for (int kind = 0; kind < kKinds; ++kind) {
    const std::string_view value = values[static_cast<std::size_t>(kind)];
    // Shown in the message as typed, cut where a pasted value is absurdly long.
    const std::string shown(value.substr(0, 20));
    const std::optional<long> number = readTypedNumber(value);
    if (!number) {
      return PartTextFault{PartTextFault::Kind::NotANumber, kKinds, kind, shown};
    }
    if (!inKindRange(kind, *number)) {
      return PartTextFault{PartTextFault::Kind::OutOfRange, kKinds, kind, shown};
    }
    read[static_cast<std::size_t>(kind)] = static_cast<int>(*number);
  }
  return read;
}

}  // namespace qm
