/*
 * Copies a channel message with its channel nibble rewritten, remembering where each Note On went
 * so that the matching Note Off can follow it.
 */
#include "midi/ThruRouter.h"

#include "midi/Inbound.h"

namespace qm {

std::optional<std::vector<std::uint8_t>> ThruRouter::route(Bytes in, std::optional<int> to,
                                                           std::uint64_t session)
{
  if (!isChannelMessage(in)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(in.begin(), in.end());
  const std::uint8_t kind = in[0] & 0xF0;
  auto channel = static_cast<std::uint8_t>(to ? (*to & 0x0F) : (in[0] & 0x0F));
  if (kind == 0x80 || kind == 0x90) {
    // Key 60 received with channel nibble 2 uses slot 2 * 128 + 60 = 316; the masks keep the index
    // below 2048.
    std::optional<Sounding>& note = sounding_[(in[0] & 0x0Fu) * 128u + (in[1] & 0x7Fu)];
    if (isNoteOff(in)) {
      if (note && note->session == session) {
        channel = note->channel;
      }
      note.reset();
    } else {
      note = Sounding{channel, session};
    }
  }
  out[0] = static_cast<std::uint8_t>(kind | channel);
  return out;
}

}  // namespace qm
