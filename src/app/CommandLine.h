// The program's command line: quillmere [options] [file]. Parsed before anything else is made
// (no application object, no window, no MIDI, no settings), so that --help and --version
// answer on any machine, a display or not. Qt's own options (-platform NAME, -style NAME, ...)
// are accepted here and left in argv for the application object.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace qm {

struct CommandLine {
  // Set when the program ends at once: 0 after --help or --version, 2 after a bad option.
  std::optional<int> exitCode;
  QString out;           // for standard output
  QString err;           // for standard error
  bool verbose = false;  // --verbose: the MIDI drivers' messages on standard error
  QString file;          // the setup named, or empty
};

// `arguments` as argv holds them, the program's name first. The version is the application's.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace qm
