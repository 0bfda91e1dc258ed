// The two interface languages and the rule that picks one at start-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Japanese is the program's own language: its texts are the source texts. English is the one
// translation.
enum class Language { Japanese, English };

// The stored value's text: "ja" or "en".
const char* languageCode(Language language);

// The language a stored text names; nullopt for any other text.
std::optional<Language> languageNamed(std::string_view code);

// The stored choice when it names a language. Otherwise the system's first interface language
// decides (a BCP 47 name such as "ja-JP", "en-US" or "C", as Qt reports it): Japanese for
// Japanese and for the C/POSIX locale (or no name at all), which says nothing about the user;
// English for any other.
Language startupLanguage(const std::optional<std::string>& stored,
                         std::string_view firstSystemLanguage);

}  // namespace qm
