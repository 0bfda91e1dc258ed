// An in-memory settings store for tests of the settings rules: keeps what is written, records
// what is read, and can be told to refuse writes or fail its commit. Toolkit-free.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/StoredSettings.h"

namespace qm::test {

class MemoryStore final : public SettingsBackend {
 public:
  std::map<std::string, StoredValue> values;
  std::vector<std::string> reads;   // every name read, in order
  std::vector<std::string> writes;  // every name written, in order
  std::set<std::string> refused;    // names whose writes the store refuses
  bool failCommit = false;

  StoredValue read(const std::string& name, StoredValue::Kind) override
  {
    reads.push_back(name);
    auto found = values.find(name);
    return found == values.end() ? StoredValue{} : found->second;
  }
  bool write(const std::string& name, const StoredValue& value) override
  {
    writes.push_back(name);
    if (refused.count(name) != 0) {
      return false;
    }
    values[name] = value;
    return true;
  }
  bool commit() override { return !failCommit; }
};

}  // namespace qm::test
