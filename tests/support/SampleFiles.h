// What the sample writers share: each writes files of known content into the folder named on
// its command line, for a script to read back with an independent parser.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

using SampleFile = std::pair<std::string, std::vector<std::uint8_t>>;

// The program's main(): writes `files` into the folder argv[1]; 0 when all were written.
inline int writeSamples(int argc, char** argv, const std::vector<SampleFile>& files)
{
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "cannot create " << folder << ": " << error.message() << '\n';
    return 1;
  }
  for (const auto& [name, bytes] : files) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::cerr << "cannot write " << folder / name << '\n';
      return 1;
    }
  }
  return 0;
}

}  // namespace qm::test
