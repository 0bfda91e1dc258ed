// MIDI Thru's rules: which received messages go on to the output, on which channel, and where a
// note's end goes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "midi/Messages.h"

namespace qm {

// Used on the MIDI input's thread only.
class ThruRouter {
 public:
  // What to send for the received message `in` (already checked whole): channel messages pass,
  // on channel `to` (0-15) when given, else on their own; system messages never do, so that no
  // loop forms through the instrument. A Note Off (or Note On of velocity 0) goes where its Note
  // On went, even when `to` changed meanwhile, unless the output's session (MidiOutPort::session)
  // has ended since: its reset silenced the note.
  std::optional<std::vector<std::uint8_t>> route(Bytes in, std::optional<int> to,
                                                 std::uint64_t session);

 private:
  struct Sounding {
    std::uint8_t channel;
    std::uint64_t session;
  };
  // By the received channel and key.
  std::array<std::optional<Sounding>, 16 * 128> sounding_{};
};

}  // namespace qm
