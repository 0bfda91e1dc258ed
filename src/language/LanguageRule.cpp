/*
 * Turns a language into its stored text and back, and picks the start-up language: a stored text
 * that names one wins, and a missing or unknown text falls through to the system's locale name.
 */
#include "language/LanguageRule.h"

namespace qm {

namespace {

// The language part of a locale name: "ja" of "ja-JP" or "ja_JP.UTF-8".
std::string_view primaryPart(std::string_view name)
{
  // Without a separator find_first_of() gives npos and substr() keeps the whole name, so "C" stays
  // "C".
  return name.substr(0, name.find_first_of("-_.@"));
}

}  // namespace

const char* languageCode(Language language)
{
  return language == Language::English ? "en" : "ja";
}

std::optional<Language> languageNamed(std::string_view code)
{
  if (code == "ja") {
    return Language::Japanese;
  }
  if (code == "en") {
    return Language::English;
  }
  return std::nullopt;
}

Language startupLanguage(const std::optional<std::string>& stored,
                         std::string_view firstSystemLanguage)
{
  if (stored) {
    if (const auto chosen = languageNamed(*stored)) {
      return *chosen;
    }
  }
  const std::string_view primary = primaryPart(firstSystemLanguage);
  if (primary == "ja" || primary == "C" || primary == "POSIX" || primary.empty()) {
    return Language::Japanese;
  }
  return Language::English;
}

}  // namespace qm
