// The list of ports one direction offers, as the window shows it: "(None)", the devices of every
// API that works now, the chosen device when it has gone, then one virtual port per API.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qm {

// The name of the virtual port entries, before translation and the API's mark.
inline constexpr const char* kVirtualPortEntry = "Quillmere (仮想ポート)";

// One entry of a device list.
struct PortEntry {
  enum class Kind { None, Device, Gone, Virtual };
  Kind kind = Kind::None;
  // As the settings keep it: the port's name without marks; for a virtual port the untranslated
  // kVirtualPortEntry and its API's mark.
  std::string name;
  // Device: the position in the backend's list; Virtual: in its virtual APIs.
  std::size_t position = 0;
};

// The list of the backend's devices and virtual APIs (by their marks, "" or " (JACK)").
std::vector<PortEntry> portEntries(std::vector<std::string> devices,
                                   const std::vector<std::string>& virtualMarks);

// The position of the entry of that name, not "(None)"; -1 when there is none.
int findPortEntry(const std::vector<PortEntry>& entries, const std::string& name);

// Keeps the entry that was chosen in a list made again: where it moved, or, when its device has
// gone, as Gone after the devices. Returns its position.
int keepChosenEntry(std::vector<PortEntry>& entries, const PortEntry& was);

}  // namespace qm
