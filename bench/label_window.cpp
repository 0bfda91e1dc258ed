// Floor for start-up and peak memory of any window with Japanese text: one label in the
// editor's font, drawn once, then quit. Prints when it had been drawn ("drawn", the monotonic
// clock in nanoseconds) and its peak resident memory on exit ("peak", VmHWM in KiB).
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  QLabel w(QString::fromUtf8("ファイル(&F) ヘルプ(&H) Tr.Multi"));
  QFont f;
  f.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic"});
  f.setPixelSize(17);
  w.setFont(f);
  w.resize(369, 258);
  w.show();
  (void)w.grab();  // draw one frame: fonts and glyphs loaded as in a real first frame
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("drawn %lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
  QTimer::singleShot(0, &app, &QApplication::quit);
  const int result = QApplication::exec();
  // Read by the benchmark as the start-up probe's own figure is: the rusage of a spawned child
  // would count the benchmark's memory too.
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
