// Writes Standard MIDI Files of known content into the folder given on the command line, for
// check_smf_mido.py to read back with an independent parser.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "midi/Messages.h"
#include "record/RecList.h"
#include "record/SmfWriter.h"

namespace {

qm::ParaMsgBytes paraMsg(int param, int value)
{
  qm::ParaMsgBytes msg = qm::kParaMsgStart;
  qm::fillParaMsg(msg, param, value);
  return msg;
}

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
    std::cerr << "usage: smf_sample FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::cerr << "cannot create " << folder << ": " << error.message() << '\n';
    return 1;
  }

  // Effect placement 3 at tick 16.
  qm::RecList one;
  one.record(16, paraMsg(154, 3));

  // Level 100 at tick 1, FX1 modulation amount -12 at tick 127, placement 3 at tick 24.
  qm::RecList three;
  three.record(1, paraMsg(18, 100));
  three.record(127, paraMsg(156, -12));
  three.record(24, paraMsg(154, 3));

  // Entry i: tick (37 i mod 127) + 1, parameter 100 + i, value i - 49.
  qm::RecList full;
  for (int i = 0; i < qm::RecList::kCapacity; ++i) {
    full.record(static_cast<std::uint8_t>(i * 37 % 127 + 1), paraMsg(100 + i, i - 49));
  }

  const bool written = writeFile(folder / "one.mid", qm::encodeSmf(one)) &&
                       writeFile(folder / "three.mid", qm::encodeSmf(three)) &&
                       writeFile(folder / "full.mid", qm::encodeSmf(full));
  return written ? 0 : 1;
}
