// MIDI Thru's rules: which received messages go on to the output, on which channel, where a
// note's end goes, and what Thru has left away from rest on the instrument, so that it can be
// ended.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "midi/Messages.h"

namespace qm {

// One thread at a time (its owner's lock). What it keeps is fixed in size: the driver's thread
// never allocates for it. endControllers() and endAll() are the window's thread's.
class ThruRouter {
 public:
  // What to send for the received message `in` (already checked whole) while Thru passes it:
  // channel messages pass, on channel `to` (0-15) when given, else on their own; system messages
  // never do, so that no loop forms through the instrument. A Note Off (or Note On of velocity 0)
  // goes where its Note On went, even when `to` changed meanwhile, unless the output's session
  // (MidiOutPort::session) has ended since: its reset silenced the note.
  std::optional<std::vector<std::uint8_t>> route(Bytes in, std::optional<int> to,
                                                 std::uint64_t session);

  // What to send for `in` while Thru does not pass it (turned off, or MIDI Learn holds it back):
  // only the end of what Thru left away from rest, where route() would send it: the Note Off of
  // a note sounding, a pedal released, the bend centred, the modulation wheel at 0.
  std::optional<ChannelMsg> end(Bytes in, std::optional<int> to, std::uint64_t session);

  // The rest values of the pedals (sustain, sostenuto, soft: CC 64, 66, 67 at 0), the bend
  // (centred) and the modulation wheel (0) that Thru left away from rest, each on the channel it
  // went to, and forgotten; for a change of the channel Thru sends to. Notes sounding go on: each
  // ends on its own channel when its key comes up.
  std::vector<ChannelMsg> endControllers();

  // The Note Offs of the notes still sounding in `session`, then endControllers(): everything
  // forgotten. For Thru turned off and the input closed, whose ends will not come.
  std::vector<ChannelMsg> endAll(std::uint64_t session);

 private:
  struct Sounding {
    std::uint8_t channel;
    std::uint64_t session;
  };
  // By the received channel and key.
  std::array<std::optional<Sounding>, 16 * 128> sounding_{};
  // By the channel sent to: one bit for each of those controllers away from rest.
  std::array<std::uint8_t, 16> away_{};
};

}  // namespace qm
