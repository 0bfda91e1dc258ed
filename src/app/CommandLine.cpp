/*
 * Turns the argument list into a CommandLine record and leaves acting on it to the caller: nothing
 * is printed here and the process is not ended. The parser learns the program's own options, then
 * Qt's, then the one optional file. The usage text is made before parsing because the errors and
 * --help both use it. Errors are looked at first, so --help next to an unknown option still gives
 * exit code 2.
 */
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace qm {

namespace {

// Qt's own options, for QGuiApplication and QApplication to take from argv: those with a
// value, then those without.
const char* const kQtValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "geometry",      "qwindowicon",
    "icon",          "qwindowtitle",
    "title",         "display",
    "session",       "style",
    "stylesheet",
};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString usageName(const QStringList& arguments)
{
  // argv may be empty, so a fixed name stands in. Otherwise the part after the last slash is
  // taken: "/usr/bin/quillmere" gives "quillmere".
  return arguments.isEmpty() ? QStringLiteral("quillmere")
                             : QDir::fromNativeSeparators(arguments.first()).section('/', -1);
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
  QCommandLineParser parser;
  // Qt's options are single-dash words ("-platform offscreen"), not bundled letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      "Real-time editor for the KORG 05R/W and X5/X5DR sound modules.\n"
      "Qt's own options (-platform NAME, -style NAME, -reverse, ...) are accepted too.");
  const QCommandLineOption help({"h", "help"}, "Show this help and exit.");
  const QCommandLineOption version({"v", "version"}, "Show the version and exit.");
  const QCommandLineOption verbose(
      "verbose",
      "Print the MIDI drivers' messages on standard error, also for a missing ALSA sequencer or "
      "JACK server.");
  parser.addOptions({help, version, verbose});
  // Declared so that they parse instead of failing as unknown. The value name makes the parser
  // take the next word too: in "-platform offscreen song", offscreen belongs to the option and
  // song is the one file.
  for (const char* name : kQtValueOptions) {
    QCommandLineOption option(name, QString(), "value");
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlags) {
    QCommandLineOption option(name);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  parser.addPositionalArgument("file", "A setup to open.", "[file]");

  // The program's name as it was called, not the path Qt would take from the application.
  const QString usage = parser.helpText().replace(QRegularExpression("^Usage: [^ ]*"),
                                                  "Usage: " + usageName(arguments));

  CommandLine result;
  // parse() reports failure by its return value; process() would print and end the program itself.
  const bool parsed = parser.parse(arguments);
  if (parsed && parser.positionalArguments().size() > 1) {
    result.exitCode = 2;
    result.err = "Only one file can be opened.\n\n" + usage;
    return result;
  }
  if (!parsed) {
    result.exitCode = 2;
    result.err = parser.errorText() + "\n\n" + usage;
    return result;
  }
  if (parser.isSet(help)) {
    result.exitCode = 0;
    result.out = usage;
    return result;
  }
  if (parser.isSet(version)) {
    result.exitCode = 0;
    result.out =
        QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion() + "\n";
    return result;
  }
  // From here exitCode stays unset, which tells the caller to go on starting.
  result.verbose = parser.isSet(verbose);
  if (!parser.positionalArguments().isEmpty()) {
    result.file = parser.positionalArguments().first();
  }
  return result;
}

}  // namespace qm
