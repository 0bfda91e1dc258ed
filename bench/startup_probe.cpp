// Starts like the program does (all of start-up) and quits as soon as the main window is shown.
// With --bare it shows an empty QWidget instead: the baseline; with --label a QLabel with one
// Japanese word in the editor's font, which loads the font database as any window with text does.
// Prints its peak resident memory (VmHWM, KiB) on the way out.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "widgets/EditorFont.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

int main(int argc, char* argv[])
{
  const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
  const bool label = argc > 1 && std::strcmp(argv[1], "--label") == 0;
  // As the program does: the MIDI services connect while Qt starts.
  std::unique_ptr<qm::RtMidiBackend> backend;
  if (!bare && !label) {
    backend = std::make_unique<qm::RtMidiBackend>();
  }
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> window;
  if (bare) {
    window = std::make_unique<QWidget>();
  } else if (label) {
    auto text = std::make_unique<QLabel>("ファイル");
    text->setFont(qm::editorFont(17));
    window = std::move(text);
  } else {
    QApplication::setApplicationName("Quillmere");
    QApplication::setOrganizationName("Ostrelle");
    window = std::make_unique<qm::TForm1>(*backend);
  }
  window->show();
  QTimer::singleShot(0, &app, &QApplication::quit);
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
