// Built together with the program's own main.cpp: the program as it is, whose window this file
// closes once it has been drawn and QUILLMERE_EXIT_PROBE_WAIT_MS more milliseconds have passed
// (500 unless told), as the user's Ctrl+Q would. Prints, on the monotonic clock in nanoseconds,
// when the close was asked ("close") and when the window had gone ("closed"); the benchmark
// takes the end of the process itself.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

void say(const char* what)
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("%s %lld\n", what, now.tv_sec * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
}

class CloseOnceDrawn : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    auto* window = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint && window != nullptr && window->objectName() == "Form1") {
      qApp->removeEventFilter(this);
      const int wait = qEnvironmentVariableIsSet("QUILLMERE_EXIT_PROBE_WAIT_MS")
                           ? qEnvironmentVariableIntValue("QUILLMERE_EXIT_PROBE_WAIT_MS")
                           : 500;
      QTimer::singleShot(wait, qApp, [form = QPointer<QWidget>(window)] {
        if (form) {
          say("close");
          form->close();
        }
      });
    }
    return false;
  }
};

void installProbe()
{
  qApp->installEventFilter(new CloseOnceDrawn(qApp));
  QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, [] { say("closed"); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
