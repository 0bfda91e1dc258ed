#include <QApplication>

#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillmere");
  QApplication::setApplicationDisplayName("Quillmere");
  QApplication::setOrganizationName("Ostrelle");

  qm::RtMidiBackend backend;
  qm::TForm1 form(backend);
  form.show();
  return QApplication::exec();
}
