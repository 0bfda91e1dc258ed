// What a settings rule reports, as the settings tests compare it: the message of the
// SettingsError an action throws, "no error" when it throws none. Toolkit-free, for the Windows
// store's runner too.
#pragma once

#include <functional>
#include <string>

#include "settings/StoredSettings.h"

namespace qm::test {

inline std::string errorOf(const std::function<void()>& action)
{
  try {
    action();
  } catch (const SettingsError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace qm::test
