// Writes the extreme sample setup, channel 06 shown, as setup.mid and setup.syx into the folder
// given on the command line, for check_setup_mido.py to read back with an independent parser.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "SetupSamples.h"
#include "setup/SetupWriter.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "cannot write " << path << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "usage: setup_sample FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "cannot create " << folder << ": " << error.message() << '\n';
    return 1;
  }
  const qm::Setup setup = qm::samples::extremeSetup();
  const int curPart = qm::samples::kExtremeCurPart;
  const bool written = writeFile(folder / "setup.mid", qm::encodeSetupSmf(setup, curPart)) &&
                       writeFile(folder / "setup.syx", qm::encodeSetupSyx(setup, curPart));
  return written ? 0 : 1;
}
