// Starts like the program does (all of start-up) and quits as soon as the main window has been
// drawn once. With --bare it shows an empty QWidget instead, which loads no fonts: a reference
// for what text costs. Prints its peak resident memory (VmHWM, KiB) on the way out.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

namespace {

// Ends the run after the window's first paint, which is the first of the frame: its children
// are drawn in the same pass, before the queued quit.
class FirstFrame : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[])
{
  const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
  // As the program does: the MIDI services connect while Qt starts.
  std::unique_ptr<qm::RtMidiBackend> backend;
  if (!bare) {
    backend = std::make_unique<qm::RtMidiBackend>();
  }
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> window;
  if (bare) {
    window = std::make_unique<QWidget>();
  } else {
    QApplication::setApplicationName("Quillmere");
    QApplication::setOrganizationName("Ostrelle");
    window = std::make_unique<qm::TForm1>(*backend);
  }
  FirstFrame firstFrame;
  window->installEventFilter(&firstFrame);
  window->show();
  const int result = QApplication::exec();
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::strncmp(line, "VmHWM:", 6) == 0) {
        std::fputs(line + 6, stdout);
      }
    }
    std::fclose(status);
  }
  return result;
}
