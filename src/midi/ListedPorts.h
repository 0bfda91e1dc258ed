// The ports of several APIs in one list, as the backend's outputs and inputs list them and open
// them again by name.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace qm {

template <typename Api>
struct ListedPort {
  Api* api;
  std::string name;  // without ALSA's numbers
  int occurrence;    // how many listed ports of this API carry the same name before it
};

// Adds the port `name` of `api` and returns the name the list shows: two interfaces of one make
// have one name, the second is told apart by its number; JACK's ports carry the API's mark.
template <typename Api>
std::string listPort(std::vector<ListedPort<Api>>& listed, Api* api, const std::string& name,
                     bool jack)
{
  const auto occurrence = static_cast<int>(std::count_if(
      listed.begin(), listed.end(),
      [&](const ListedPort<Api>& port) { return port.api == api && port.name == name; }));
  listed.push_back({api, name, occurrence});
  const std::string shown =
      occurrence == 0 ? name : name + " [" + std::to_string(occurrence + 1) + "]";
  return jack ? shown + " (JACK)" : shown;
}

}  // namespace qm
