// Writes Standard MIDI Files of known content into the folder given on the command line, for
// check_smf_mido.py to read back with an independent parser.
#include <cstdint>

#include "ParamChange.h"
#include "SampleFiles.h"
#include "record/RecList.h"
#include "record/SmfWriter.h"

using qm::test::paraMsg;

int main(int argc, char** argv)
{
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

  return qm::test::writeSamples(argc, argv,
                                {{"one.mid", qm::encodeSmf(one)},
                                 {"three.mid", qm::encodeSmf(three)},
                                 {"full.mid", qm::encodeSmf(full)}});
}
