#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "about/Version.h"
#include "app/CommandLine.h"
#include "app/Mainform.h"
#include "midi/MidiSession.h"
#include "midi/RtMidiBackend.h"

int main(int argc, char* argv[])
{
  // The names the settings store is named from, set once for the whole program.
  QCoreApplication::setOrganizationName("Ostrelle");
  QCoreApplication::setApplicationName("Quillmere");
  QCoreApplication::setApplicationVersion(qm::kVersionNumber);

  // Before anything else is made, so that --help and --version need no display, MIDI or settings.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  const qm::CommandLine options = qm::parseCommandLine(arguments);
  if (options.exitCode) {
    std::fputs(options.out.toLocal8Bit().constData(), stdout);
    std::fputs(options.err.toLocal8Bit().constData(), stderr);
    return *options.exitCode;
  }

  // First, so that the MIDI services connect while Qt starts and builds the window.
  qm::RtMidiBackend backend(options.verbose);
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName("io.github.ostrelle.Quillmere");
  QApplication::setWindowIcon(QIcon(":/icons/io.github.ostrelle.Quillmere.svg"));

  // Outlives the window and everything in it that may still send.
  qm::MidiSession midi(backend);
  qm::TForm1 form(midi);
  form.show();
  if (!options.file.isEmpty()) {
    // Once start-up has completed: after the start-up messages went out.
    QTimer::singleShot(0, &form, [&form, path = options.file] { form.openSetupFile(path); });
  }
  return QApplication::exec();
}
