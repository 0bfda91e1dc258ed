/*
 * Sets the outgoing channel of channel messages and remembers what they started, so that the end
 * reaches the same channel. Two tables hold that state: sounding_, indexed by received channel and
 * key, and away_, indexed by the channel sent to. route() updates them as messages pass; end()
 * consults the same tables and lets through nothing but an end still owed. endControllers() turns
 * what is left in away_ into messages and clears it, and endAll() does so for both tables.
 */
#include "midi/ThruRouter.h"

#include "midi/Inbound.h"

namespace qm {

namespace {

// The controllers that Thru ends, by their bit in ThruRouter::away_, as their messages at rest
// on channel 1.
constexpr std::array<ChannelMsg, 5> kRests{{
    {0xB0, 64, 0},       // sustain
    {0xB0, 66, 0},       // sostenuto
    {0xB0, 67, 0},       // soft
    {0xE0, 0x00, 0x40},  // pitch bend, centred
    {0xB0, 1, 0},        // modulation wheel
}};

// Which of kRests a channel message moves, as its bit, and whether away from rest.
struct Move {
  std::uint8_t bit;
  bool away;
};

std::optional<Move> moveOf(Bytes in)
{
  const std::uint8_t kind = in[0] & 0xF0;
  for (std::size_t i = 0; i < kRests.size(); ++i) {
    const ChannelMsg& rest = kRests[i];
    // A control change must match in its controller number too; for a pitch bend the kind is
    // enough, since in[1] is part of its value.
    if (kind != rest[0] || (kind == 0xB0 && in[1] != rest[1])) {
      continue;
    }
    const auto bit = static_cast<std::uint8_t>(1u << i);
    if (kind == 0xE0) {
      return Move{bit, in[1] != rest[1] || in[2] != rest[2]};
    }
    // A pedal is down from 64 on; the wheel is away from rest above 0.
    return Move{bit, in[1] == 1 ? in[2] > 0 : in[2] >= 64};
  }
  return std::nullopt;
}

std::uint8_t sentChannel(Bytes in, std::optional<int> to)
{
  return static_cast<std::uint8_t>(to ? (*to & 0x0F) : (in[0] & 0x0F));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ThruRouter::route(Bytes in, std::optional<int> to,
                                                           std::uint64_t session)
{
  if (!isChannelMessage(in)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(in.begin(), in.end());
  const std::uint8_t kind = in[0] & 0xF0;
  std::uint8_t channel = sentChannel(in, to);
  if (kind == 0x80 || kind == 0x90) {
    // Channel nibble 2 and key 60 give 2 * 128 + 60 = 316. The received channel serves here
    // because a Note Off arrives on it whatever `to` has become.
    std::optional<Sounding>& note = sounding_[(in[0] & 0x0Fu) * 128u + (in[1] & 0x7Fu)];
    if (isNoteOff(in)) {
      if (note && note->session == session) {
        channel = note->channel;
      }
      // Without a matching entry the Note Off still goes out, on the channel chosen above; the
      // entry is cleared either way.
      note.reset();
    } else {
      note = Sounding{channel, session};
    }
  } else if (const std::optional<Move> move = moveOf(in)) {
    away_[channel] = static_cast<std::uint8_t>(move->away ? away_[channel] | move->bit
                                                          : away_[channel] & ~move->bit);
  }
  out[0] = static_cast<std::uint8_t>(kind | channel);
  return out;
}

std::optional<ChannelMsg> ThruRouter::end(Bytes in, std::optional<int> to, std::uint64_t session)
{
  if (!isChannelMessage(in)) {
    return std::nullopt;
  }
  const std::uint8_t kind = in[0] & 0xF0;
  std::uint8_t channel = sentChannel(in, to);
  if (isNoteOff(in)) {
    std::optional<Sounding>& note = sounding_[(in[0] & 0x0Fu) * 128u + (in[1] & 0x7Fu)];
    const bool sounding = note && note->session == session;
    if (sounding) {
      channel = note->channel;
    }
    note.reset();
    // Unlike in route(), a Note Off with no note of this session behind it is dropped.
    if (!sounding) {
      return std::nullopt;
    }
  } else {
    const std::optional<Move> move = moveOf(in);
    if (!move || move->away || (away_[channel] & move->bit) == 0) {
      return std::nullopt;
    }
    away_[channel] = static_cast<std::uint8_t>(away_[channel] & ~move->bit);
  }
  return ChannelMsg{static_cast<std::uint8_t>(kind | channel), in[1], in[2]};
}

std::vector<ChannelMsg> ThruRouter::endControllers()
{
  std::vector<ChannelMsg> ends;
  for (std::uint8_t channel = 0; channel < away_.size(); ++channel) {
    for (std::size_t i = 0; i < kRests.size(); ++i) {
      // Bits 0 and 3 set for channel nibble 2 yield 0xB2 64 0, then 0xE2 0x00 0x40.
      if ((away_[channel] >> i & 1u) != 0) {
        const ChannelMsg& rest = kRests[i];
        ends.push_back({static_cast<std::uint8_t>(rest[0] | channel), rest[1], rest[2]});
      }
    }
    away_[channel] = 0;
  }
  return ends;
}

std::vector<ChannelMsg> ThruRouter::endAll(std::uint64_t session)
{
  std::vector<ChannelMsg> ends;
  for (std::size_t i = 0; i < sounding_.size(); ++i) {
    std::optional<Sounding>& note = sounding_[i];
    // One of an ended session was silenced by the output's reset.
    if (note && note->session == session) {
      // The index modulo 128 is the key (316 gives 60); the channel comes from the entry, as it
      // may differ from the received one.
      ends.push_back({static_cast<std::uint8_t>(0x80 | note->channel),
                      static_cast<std::uint8_t>(i % 128), 64});
    }
    note.reset();
  }
  for (const ChannelMsg& end : endControllers()) {
    ends.push_back(end);
  }
  return ends;
}

}  // namespace qm
