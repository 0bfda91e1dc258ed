#include "record/SmfWriter.h"

#include "record/SmfChunks.h"

namespace qm {

std::vector<std::uint8_t> encodeSmf(const RecList& list, int channel)
{
  std::vector<std::uint8_t> events;
  for (const RecEntry& e : list.entries()) {
    if (e.kind != kRecKindParaChange) {
      continue;
    }
    // The parameter-change message as it was sent; a tick of 1..127 is a one-byte delta time.
    appendSmfSysEx(events, e.tick, paraMsgOf(e, channel));
  }
  return smfFormat0File(events);
}

}  // namespace qm
