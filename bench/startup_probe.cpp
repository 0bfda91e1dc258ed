// Starts like the program does (all of start-up) and quits as soon as the main window is shown.
// With --bare it shows an empty QWidget instead: the baseline.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <memory>

#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

int main(int argc, char* argv[])
{
  const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
  QApplication app(argc, argv);
  std::unique_ptr<qm::RtMidiBackend> backend;
  std::unique_ptr<QWidget> window;
  if (bare) {
    window = std::make_unique<QWidget>();
  } else {
    QApplication::setApplicationName("Quillmere");
    QApplication::setOrganizationName("Ostrelle");
    backend = std::make_unique<qm::RtMidiBackend>();
    window = std::make_unique<qm::TForm1>(*backend);
  }
  window->show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return QApplication::exec();
}
