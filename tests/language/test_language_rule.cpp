// The start-up language: the stored choice when it names one, else the system's first
// interface language, as Qt spells it.
#include <gtest/gtest.h>

#include "language/LanguageRule.h"

namespace qm {
namespace {

// An absent stored value and an empty one are separate inputs here: nullopt means no choice was
// kept, while "" is a kept text that names no language. Both fall back to the system's language.
struct StartCase {
  const char* what;
  std::optional<std::string> stored;
  const char* system;
  Language expected;
};

TEST(LanguageRule, StartsInTheStoredOrTheSystemsLanguage)
{
  // Without a usable stored code, names for Japanese give Japanese, and so do C, POSIX and an
  // empty name; other languages give English. "ca-ES" shows that C must match as a whole name, not
  // as a first letter. "EN" with system C gives Japanese, so the stored code is compared
  // case-sensitively.
  const StartCase cases[] = {
      {"stored ja wins over English", "ja", "en-US", Language::Japanese},
      {"stored en wins over C", "en", "C", Language::English},
      {"missing, C locale", std::nullopt, "C", Language::Japanese},
      {"missing, POSIX locale", std::nullopt, "POSIX", Language::Japanese},
      {"missing, no system language", std::nullopt, "", Language::Japanese},
      {"missing, Japanese", std::nullopt, "ja-JP", Language::Japanese},
      {"missing, bare ja", std::nullopt, "ja", Language::Japanese},
      {"missing, a locale name", std::nullopt, "ja_JP.UTF-8", Language::Japanese},
      {"missing, English", std::nullopt, "en-US", Language::English},
      {"missing, German", std::nullopt, "de-DE", Language::English},
      {"missing, a C-like name", std::nullopt, "ca-ES", Language::English},
      {"garbage, Japanese system", "fr", "ja-JP", Language::Japanese},
      {"garbage, German system", "xx", "de-DE", Language::English},
      {"capitals are not a code", "EN", "C", Language::Japanese},
      {"empty text", "", "en-GB", Language::English},
  };
  for (const StartCase& c : cases) {
    EXPECT_EQ(startupLanguage(c.stored, c.system), c.expected) << c.what;
  }
}

TEST(LanguageRule, CodesReadBack)
{
  for (const Language language : {Language::Japanese, Language::English}) {
    EXPECT_EQ(languageNamed(languageCode(language)), language);
  }
  // The round trip above would pass with any two distinct codes, so the spelling that gets stored
  // is pinned here.
  EXPECT_EQ(std::string(languageCode(Language::English)), "en");
  EXPECT_EQ(languageNamed("jp"), std::nullopt);
}

}  // namespace
}  // namespace qm
