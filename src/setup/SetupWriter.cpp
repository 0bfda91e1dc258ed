/*
 * Both encoders walk the same setupMessages() list, so the two files hold the same messages in the
 * same order and differ only in their wrapping.
 */
#include "setup/SetupWriter.h"

#include "record/SmfChunks.h"

namespace qm {

std::vector<std::uint8_t> encodeSetupSyx(const Setup& setup, int curPart, int channel)
{
  std::vector<std::uint8_t> file;
  for (const std::vector<std::uint8_t>& message : setupMessages(setup, curPart, channel)) {
    file.insert(file.end(), message.begin(), message.end());
  }
  return file;
}

std::vector<std::uint8_t> encodeSetupSmf(const Setup& setup, int curPart, int channel)
{
  std::vector<std::uint8_t> events;
  std::uint32_t delta = 0;
  for (const std::vector<std::uint8_t>& message : setupMessages(setup, curPart, channel)) {
    appendSmfSysEx(events, delta, message);
    // Zero for the first message only, so message n lands on tick n - 1.
    delta = 1;
  }
  return smfFormat0File(events);
}

}  // namespace qm
