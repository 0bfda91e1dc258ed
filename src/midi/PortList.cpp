/*
 * Builds the port list and finds a chosen port again by name once the list is rebuilt. "(None)" is
 * at position 0, which the search skips, and virtual entries come last, which keepChosenEntry
 * relies on to place a gone device.
 */
#include "midi/PortList.h"

#include <algorithm>

namespace qm {

std::vector<PortEntry> portEntries(std::vector<std::string> devices,
                                   const std::vector<std::string>& virtualMarks)
{
  std::vector<PortEntry> listed{{PortEntry::Kind::None, "(None)", 0}};
  for (std::size_t i = 0; i < devices.size(); ++i) {
    listed.push_back({PortEntry::Kind::Device, std::move(devices[i]), i});
  }
  for (std::size_t i = 0; i < virtualMarks.size(); ++i) {
    listed.push_back({PortEntry::Kind::Virtual, kVirtualPortEntry + virtualMarks[i], i});
  }
  return listed;
}

int findPortEntry(const std::vector<PortEntry>& entries, const std::string& name)
{
  // Of entries with equal names the first wins.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int keepChosenEntry(std::vector<PortEntry>& entries, const PortEntry& was)
{
  const int now = findPortEntry(entries, was.name);
  if (now >= 0) {
    return now;
  }
  // Gone: it stays, after the devices, until the user picks an entry.
  const auto virtuals = std::find_if(entries.begin(), entries.end(), [](const PortEntry& e) {
    return e.kind == PortEntry::Kind::Virtual;
  });
  // Without virtual entries this appends. With two devices and one virtual port the gone entry
  // lands at 3, and the virtual port moves to 4.
  const auto at = entries.insert(virtuals, {PortEntry::Kind::Gone, was.name, 0});
  return static_cast<int>(at - entries.begin());
}

}  // namespace qm
