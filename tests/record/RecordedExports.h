// The exports of the record list the record tests make: one press of "Rec" on the multi page at
// tick 16, then one on the effect page at tick 24, seven entries in all (CH01's Tone, then FX1's
// placement, balances, source, amount and type), or the first of them.
#pragma once

#include <QByteArray>

namespace qm::test {

// The Standard MIDI File of the first `entries`, with the track's length as its header writes
// it ("00 00 00 58").
inline QByteArray recordedSmf(int entries, const char* length)
{
  static const char* const kEvents[] = {
      "10 F0 09 42 30 36 41 00 00 65 00 F7", "18 F0 09 42 30 36 41 1A 01 03 00 F7",
      "18 F0 09 42 30 36 41 24 01 32 00 F7", "18 F0 09 42 30 36 41 25 01 32 00 F7",
      "18 F0 09 42 30 36 41 1B 01 00 00 F7", "18 F0 09 42 30 36 41 1C 01 00 00 F7",
      "18 F0 09 42 30 36 41 10 01 01 00 F7"};
  QByteArray hex = QByteArray("4D 54 68 64 00 00 00 06 00 00 00 01 00 30 4D 54 72 6B ") + length;
  for (int i = 0; i < entries; ++i) {
    hex += QByteArray(" ") + kEvents[i];
  }
  return QByteArray::fromHex(hex + " 30 FF 2F 00");
}

// The PRT file of the first `entries`, with the size its header writes ("A9 00").
inline QByteArray recordedPrt(int entries, const char* size)
{
  static const char* const kRecords[] = {
      "98 00 60 00 F7 00 42 30 F7 00 36 41 F7 00 00 00 F7 00 65 00 F7 00 F7 F7",
      "98 00 60 00 F7 00 42 30 F7 00 36 41 F7 00 1A 01 F7 00 03 00 F7 00 F7 F7",
      "98 00 60 00 F7 00 42 30 F7 00 36 41 F7 00 24 01 F7 00 32 00 F7 00 F7 F7",
      "98 00 60 00 F7 00 42 30 F7 00 36 41 F7 00 25 01 F7 00 32 00 F7 00 F7 F7",
      "98 00 60 00 F7 00 42 30 F7 00 36 41 F7 00 1B 01 F7 00 00 00 F7 00 F7 F7",
      "98 00 60 00 F7 00 42 30 F7 00 36 41 F7 00 1C 01 F7 00 00 00 F7 00 F7 F7",
      "98 00 60 00 F7 00 42 30 F7 00 36 41 F7 00 10 01 F7 00 01 00 F7 00 F7 F7"};
  QByteArray hex = QByteArray("52 43 50 50 52 01 ") + size;
  for (int i = 0; i < entries; ++i) {
    hex += QByteArray(" ") + kRecords[i];
  }
  return QByteArray::fromHex(hex);
}

}  // namespace qm::test
