// Reading a setup from a file's bytes. Recognised by content, not by name: a .syx file (any
// sequence of System Exclusive messages), a Standard MIDI File of format 0 or 1 (the SysEx
// events of every track, in time order) and a PRT file as the record export writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "midi/Messages.h"
#include "setup/Setup.h"

namespace qm {

// Larger files are refused before they are read whole.
inline constexpr std::uintmax_t kSetupFileMaxSize = 1024 * 1024;

constexpr bool setupFileSizeAllowed(std::uintmax_t size)
{
  return size <= kSetupFileMaxSize;
}

enum class SetupFormat { Syx, Mid, Prt };

// Why a file was refused, and where. The caller builds the text shown from these fields; which
// of them are set depends on code, as listed there. offset is always set.
struct SetupReadError {
  enum class Code {
    TooLarge,       // more than kSetupFileMaxSize bytes
    Empty,          // no bytes at all
    UnknownFormat,  // neither a SysEx, a MIDI nor a PRT file
    // .syx
    SysExWithoutEnd,  // message (1-based) has no F7 before the next status byte or the end
    SysExStrayData,   // a byte outside every message
    // Standard MIDI File
    SmfChunkPastEnd,       // a chunk, its name or its length reaches past the end of the file
    SmfVarLenTooLong,      // a variable-length number of more than four bytes
    SmfFormatUnsupported,  // value is the header's format (2 and up)
    SmfDamaged,  // a malformed header, an event crossing the end of its track, running status
                 // with no status before it, an undefined status byte, a data byte with bit 7
                 // set, a track without End of Track, fewer tracks than the header announces
    // PRT
    PrtDamaged,  // a header, length field or record unlike those the record export writes
    // A parameter change of an edited parameter with a value its control cannot take: message
    // (1-based, counting every SysEx message of the file in the order they are read), param,
    // value and range are set; setupParamName(param) names it.
    ValueOutOfRange,
    OutOfMemory,  // no memory to put a MIDI file's tracks in time order
  };

  Code code;
  std::size_t offset = 0;  // where in the file the fault was found
  int message = 0;
  int param = 0;
  int value = 0;
  ParamRange range{0, 0};
};

// What a file that was read holds.
struct SetupFileContent {
  // The base given to readSetup with the file's parameter changes applied in file order.
  Setup setup;
  SetupFormat format = SetupFormat::Syx;
  // Every SysEx message read (a SysEx divided into packets counts once).
  int messages = 0;
  // Parameter changes applied.
  int applied = 0;
  // Different parameters among them.
  int distinctParams = 0;
  // Messages passed over: other makers' and models' SysEx, parameter numbers the editor does not
  // edit, F7 escape events and SysEx divided into packets. GmOnMsg and ModeChangeMsg are passed
  // over without being counted.
  int skipped = 0;
};

// True when the file is a .syx or .mid file that sets every parameter of the setup and holds
// nothing that was skipped: saving the setup over it loses nothing the file held. Anything else
// (a PRT file, a recorded list, a file with other messages) is better not overwritten.
bool isWholeSetupFile(const SetupFileContent& content);

// Reads and checks the whole file before it gives anything back: the content, or why it was
// refused. A fault in the file's structure anywhere comes before a value out of range; of
// several values out of range, the first in file order is named. Throws nothing.
std::variant<SetupFileContent, SetupReadError> readSetup(Bytes file,
                                                         const Setup& base = Setup{}) noexcept;

}  // namespace qm
