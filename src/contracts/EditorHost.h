// What the pages and panels need from the main window: the parameter changes they send through
// its one message buffer, the bottom panel's name of the selected item, the stored settings, and
// what the effect page shows.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "midi/Messages.h"

namespace qm {

// Named only: the contracts stand below the folders whose core units define them.
struct FxPara;

class EditorHost {
 public:
  virtual ~EditorHost() = default;

  // Builds the parameter change in the shared message buffer and sends it.
  virtual void ParaOut(int param, int value) = 0;

  // The last parameter change built, sent or not.
  virtual const ParaMsgBytes& ParaMsg() const = 0;

  // How many parameter changes have been built since start: tells whether ParaMsg still holds
  // the one a page built last.
  virtual std::uint64_t paraCount() const = 0;

  // The bottom panel's name of the selected item.
  virtual void setSelect(const QString& text) = 0;

  // Writes the stored settings (after the program-name map changed).
  virtual void saveSettings() = 0;

  // The effect page's settings and its selected effect (0 for FX1, 1 for FX2) while that page
  // is shown; nothing while the multi page is.
  struct ShownEffect {
    const FxPara& fx;
    int effect;
  };
  virtual std::optional<ShownEffect> shownEffect() const = 0;

  // The module's global channel (1-16), which its own messages carry: the exports write it.
  virtual int globalChannel() const = 0;
};

}  // namespace qm
