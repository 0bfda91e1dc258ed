#include <QApplication>
#include <QIcon>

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
  return QApplication::exec();
}
