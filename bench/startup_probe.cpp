// Starts like the program does (all of start-up) and quits as soon as the main window has been
// drawn once. With --bare it shows an empty QWidget instead, which loads no fonts: a reference
// for what text costs. Prints when the window had been drawn ("drawn", the monotonic clock in
// nanoseconds) and, on the way out, its peak resident memory ("peak", VmHWM in KiB).
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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
      QTimer::singleShot(0, qApp, [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("drawn %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
        QCoreApplication::quit();
      });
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
  std::unique_ptr<qm::MidiSession> port;
  if (!bare) {
    backend = std::make_unique<qm::RtMidiBackend>();
    port = std::make_unique<qm::MidiSession>(*backend);
  }
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> window;
  if (bare) {
    window = std::make_unique<QWidget>();
  } else {
    QApplication::setApplicationName("Quillmere");
    QApplication::setOrganizationName("Ostrelle");
    window = std::make_unique<qm::TForm1>(*port);
  }
  FirstFrame firstFrame;
  window->installEventFilter(&firstFrame);
  window->show();
  const int result = QApplication::exec();
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::strncmp(line, "VmHWM:", 6) == 0) {
        std::printf("peak %ld\n", std::atol(line + 6));
      }
    }
    std::fclose(status);
  }
  return result;
}
