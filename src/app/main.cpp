#include <QApplication>
#include <QIcon>

#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillmere");
  QApplication::setApplicationDisplayName("Quillmere");
  QApplication::setOrganizationName("Ostrelle");
  QGuiApplication::setDesktopFileName("io.github.ostrelle.Quillmere");
  QApplication::setWindowIcon(QIcon(":/icons/io.github.ostrelle.Quillmere.svg"));

  qm::RtMidiBackend backend;
  qm::TForm1 form(backend);
  form.show();
  return QApplication::exec();
}
