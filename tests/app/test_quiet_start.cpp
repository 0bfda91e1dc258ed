// The real program on a real X display (Xvfb), with its real MIDI backend, where no JACK server
// runs (a server name of its own) and, on this kind of machine, no ALSA sequencer either: a start
// prints nothing on the terminal; with --verbose one line for each API that is not there.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include <unistd.h>

namespace {

constexpr int kWait = 20000;

// A private X server; the display it took, or empty.
class Display {
 public:
  Display()
  {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) {
      return;
    }
    // -displayfd: the server picks a free display and writes its number once it takes clients.
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    if (server_.waitForStarted(kWait) && server_.waitForReadyRead(kWait)) {
      name_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    }
  }
  ~Display()
  {
    server_.terminate();
    server_.waitForFinished(kWait);
  }

  QString name() const { return name_; }

 private:
  QProcess server_;
  QString name_;
};

}  // namespace

class QuietStartTest : public QObject {
  Q_OBJECT

  std::unique_ptr<Display> display;

 private slots:
  void initTestCase()
  {
    display = std::make_unique<Display>();
    QVERIFY2(!display->name().isEmpty(), "Xvfb (Debian: xvfb) did not start");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is missing");
  }

  void cleanupTestCase() { display.reset(); }

  void start_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("heads");  // how each line of standard error starts
    QTest::newRow("plain") << QStringList{} << QStringList{};
    QStringList verbose;
    // Where the sequencer device is there, ALSA works and has nothing to say.
    const bool noAlsa = !QFile::exists("/dev/snd/seq");
    if (noAlsa) {
      verbose << "quillmere: ALSA: MidiOutAlsa::initialize: error creating ALSA sequencer client "
                 "object. (snd_seq_hw_open: open /dev/snd/seq failed: No such file or directory";
    }
    // A build without JACK support does not look for a server.
    if (QUILLMERE_WITH_JACK) {
      verbose << "quillmere: JACK: no server running (";
    }
    // The input's, once, at the first list of the inputs after the start-up message.
    if (noAlsa) {
      verbose << "quillmere: ALSA: MidiInAlsa::initialize: error creating ALSA sequencer client "
                 "object. (snd_seq_hw_open: open /dev/snd/seq failed: No such file or directory";
    }
    QTest::newRow("--verbose") << QStringList{"--verbose"} << verbose;
  }

  void start()
  {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, heads);
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkdir("runtime"));
    QVERIFY(QFile::setPermissions(home.filePath("runtime"), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display->name());
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    env.insert("JACK_DEFAULT_SERVER", "quillmere-quiet-start-" + QString::number(getpid()));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QUILLMERE_BINARY, arguments);
    QVERIFY(program.waitForStarted(kWait));

    // The window shows once the start-up is done, the MIDI probe and the first list included.
    QProcess search;
    search.setProcessEnvironment(env);
    search.start("xdotool", {"search", "--sync", "--onlyvisible", "--pid",
                             QString::number(program.processId())});
    QVERIFY(search.waitForFinished(kWait));
    QCOMPARE(search.exitCode(), 0);

    program.terminate();
    QVERIFY(program.waitForFinished(kWait));
    const QStringList lines =
        QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == heads.size(), qPrintable(lines.join('\n')));
    for (int i = 0; i < heads.size(); ++i) {
      QVERIFY2(lines[i].startsWith(heads[i]), qPrintable(lines[i]));
    }
  }
};

QTEST_GUILESS_MAIN(QuietStartTest)
#include "test_quiet_start.moc"
