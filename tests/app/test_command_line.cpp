// The command line: what it answers by itself, what it hands on, and that --help and
// --version need no display, MIDI or settings.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/CommandLine.h"
#include "app/Mainform.h"

using namespace qm;
using namespace qm::test;

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before all rows. The name and version set here are the ones the expected version
  // line is made of, as this process is the test and not the program itself.
  void initTestCase()
  {
    QCoreApplication::setApplicationName("Quillmere");
    QCoreApplication::setApplicationVersion(QUILL_VERSION);
  }

  void parsing_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");  // -1: the program starts
    QTest::addColumn<QString>("out");   // the start of what goes to standard output
    QTest::addColumn<QString>("err");   // the start of what goes to standard error
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QString>("file");
    // Only the start of the usage text is compared, so options can be added to the help without
    // changing these rows.
    const QString usage = "Usage: quillmere [options] [file]\n";
    const QString version = QString("Quillmere ") + QUILL_VERSION + "\n";
    QTest::newRow("nothing") << QStringList{} << -1 << QString() << QString() << false << QString();
    QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString() << false
                            << QString();
    QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString() << false << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString() << false
                               << QString();
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString() << false << QString();
    QTest::newRow("a file") << QStringList{"/tmp/a setup.syx"} << -1 << QString() << QString()
                            << false << QString("/tmp/a setup.syx");
    QTest::newRow("--verbose") << QStringList{"--verbose", "b.mid"} << -1 << QString() << QString()
                               << true << QString("b.mid");
    // The values after -platform and -qwindowtitle belong to those options, -style=fusion carries
    // its own and --reverse takes none. That leaves c.syx as the one file; counting "offscreen" or
    // "T" as files would end in the error for two files.
    QTest::newRow("Qt's options") << QStringList{"-platform", "offscreen",     "-style=fusion",
                                                 "--reverse", "-qwindowtitle", "T",
                                                 "c.syx"}
                                  << -1 << QString() << QString() << false << QString("c.syx");
    QTest::newRow("Qt's options and --version")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << QString() << false
        << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QString()
                                    << "Unknown option 'bogus'.\n\n" + usage << false << QString();
    // An unknown option wins over --help, even when it comes second: the exit code is 2 and the
    // usage goes to standard error.
    QTest::newRow("unknown with --help") << QStringList{"--help", "-x"} << 2 << QString()
                                         << "Unknown option 'x'.\n\n" + usage << false << QString();
    QTest::newRow("value missing")
        << QStringList{"-platform"} << 2 << QString()
        << "Missing value after '-platform'.\n\n" + usage << false << QString();
    QTest::newRow("two files") << QStringList{"a.syx", "b.syx"} << 2 << QString()
                               << "Only one file can be opened.\n\n" + usage << false << QString();
  }

  void parsing()
  {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, verbose);
    QFETCH(QString, file);
    // The first entry is the program's own path, as in argv, and must not be taken for the file.
    const CommandLine parsed = parseCommandLine(QStringList{"/usr/bin/quillmere"} + arguments);
    // An empty exit code means that the program goes on to start; it becomes -1 here to match the
    // column.
    QCOMPARE(parsed.exitCode.value_or(-1), exitCode);
    // Every text starts with an empty string, so startsWith() alone would accept unexpected output
    // in a row that wants none. Comparing isEmpty() as well catches it: for an expected "" and an
    // actual "x" the first test is true, but the second compares false with true and fails.
    QVERIFY2(parsed.out.startsWith(out) && parsed.out.isEmpty() == out.isEmpty(),
             qPrintable(parsed.out));
    QVERIFY2(parsed.err.startsWith(err) && parsed.err.isEmpty() == err.isEmpty(),
             qPrintable(parsed.err));
    QCOMPARE(parsed.verbose, verbose);
    QCOMPARE(parsed.file, file);
  }

  void theHelpListsWhatTheProgramTakes()
  {
    const QString help = parseCommandLine({"quillmere", "--help"}).out;
    for (const char* option : {"-h, --help", "-v, --version", "--verbose", "file"}) {
      QVERIFY2(help.contains(option), option);
    }
    // Qt's options are taken, not listed one by one.
    QVERIFY(!help.contains("--platform"));
  }

  // The real program, where no display can be reached (and xcb asked for, so that making the
  // application object would abort it), with a settings folder of its own. Standard error stays
  // empty: on a machine without an ALSA sequencer, making the MIDI backend prints ALSA's
  // complaint there.
  void theProgramAnswersWithoutADisplay_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << QString("Usage: quillmere [options] [file]") << QString();
    QTest::newRow("--version") << QStringList{"--version"} << 0
                               << QString("Quillmere ") + QUILL_VERSION << QString();
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << QString() << QString("Unknown option 'bogus'.");
  }

  void theProgramAnswersWithoutADisplay()
  {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A new, empty folder for each row, removed when the test function ends, so the check at the
    // end sees only what this run made.
    QTemporaryDir config;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With neither variable set there is no display to connect to, even when the tests run on a
    // desktop.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // Both variables are needed: settings paths follow XDG_CONFIG_HOME, and HOME is the fallback
    // and the place for anything written elsewhere in the home folder.
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("HOME", config.path());
    program.setProcessEnvironment(env);
    program.start(QUILLMERE_BINARY, arguments);
    // False when the program could not be started or still runs after 10 seconds, as it would if
    // it went on to its window. So the rows here are only ones that end by themselves.
    QVERIFY(program.waitForFinished(10000));
    // Checked before the exit code, which means nothing after a crash; an abort for want of a
    // display would show here as CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    // The same pair of checks as in parsing(): the expected start, and nothing at all where
    // nothing is expected.
    QVERIFY2(stdOut.startsWith(out) && stdOut.isEmpty() == out.isEmpty(), qPrintable(stdOut));
    QVERIFY2(stdErr.startsWith(err) && stdErr.isEmpty() == err.isEmpty(), qPrintable(stdErr));
    // Nothing was stored: not even the settings folder was made.
    QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
  }
};

QTEST_MAIN(CommandLineTest)
#include "test_command_line.moc"
