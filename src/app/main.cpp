#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

int main(int argc, char* argv[])
{
  // First, so that the MIDI services connect while Qt starts and builds the window.
  qm::RtMidiBackend backend;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillmere");
  QApplication::setOrganizationName("Ostrelle");
  QGuiApplication::setDesktopFileName("io.github.ostrelle.Quillmere");
  QApplication::setWindowIcon(QIcon(":/icons/io.github.ostrelle.Quillmere.svg"));

  qm::TForm1 form(backend);
  form.show();
  // A setup named on the command line opens once start-up has completed, after the start-up
  // messages went out.
  if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1) {
    QTimer::singleShot(0, &form, [&form, path = arguments.at(1)] { form.openSetupFile(path); });
  }
  return QApplication::exec();
}
