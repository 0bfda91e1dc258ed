// Setups against a real JACK server: a setup made by hand, saved as .syx and .mid and opened in
// a fresh window, and Send all: what a receiving instrument gets, byte for byte.
#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "JackSession.h"
#include "ModalAnswers.h"
#include "RecordingBackend.h"
#include "SetupGestures.h"
#include "SetupSamples.h"
#include "WidgetTestKit.h"
#include "app/SetupDocument.h"
#include "multi/MultiPage.h"
#include "setup/SetupWriter.h"

using namespace qm;
using namespace qm::test;

namespace {

// A shortcut of the window, once it has the focus back from a closed dialog.
void key(TForm1& form, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
  if (bringToFront(form)) {
    QTest::keyClick(&form, Qt::Key(key), modifiers);
  }
}

// The parts the extreme setup changes: channels 01, 06 and 16.
const std::vector<int> kExtremeParts{0, samples::kExtremeCurPart, 15};

}  // namespace

class JackSetupsTest : public QObject, private JackSession {
  Q_OBJECT

  QTemporaryDir files;

 private slots:
  void initTestCase() { QVERIFY2(startServer(), "the private JACK server did not start"); }

  void cleanupTestCase() { stopServer(); }

  void init() { jack->clearCapture(); }

  void cleanup() { stopEditor(); }

  void aSetupMadeByHandComesBackInAFreshWindow_data()
  {
    QTest::addColumn<QString>("name");
    QTest::newRow(".syx") << "by-hand.syx";
    QTest::newRow(".mid") << "by-hand.mid";
  }

  void aSetupMadeByHandComesBackInAFreshWindow()
  {
    QFETCH(QString, name);
    const Setup extreme = samples::extremeSetup();
    const QString path = files.filePath(name);
    {
      // Made and saved in a window of its own, away from the capture port.
      ScratchSettings settings;
      RecordingBackend midi({"Port A"});
      MidiOutPort makerPort(midi);
      TForm1 maker(makerPort);
      maker.show();
      QVERIFY(QTest::qWaitForWindowActive(&maker));
      QVERIFY(enterSetup(maker, extreme, kExtremeParts));
      QCOMPARE(setupOf(maker).setup(), extreme);
      ModalAnswers answers({chooseFile(path)});
      key(maker, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(answers.boxes, QStringList{});
      QCOMPARE(child<SetupDocument>(maker)->filePath(), path);
    }

    // A fresh program's window with the capture port stored as its device.
    QVERIFY(startOnCapture());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    ModalAnswers answers({chooseFile(path)});
    key(*form, Qt::Key_O);
    QCOMPARE(answers.boxes, QStringList{});

    const QStringList order = setupOrder(extreme, 0);
    QCOMPARE(jack->waitForSysEx(int(order.size())), order);
    QCOMPARE(jack->captured(), order);
    QCOMPARE(child<SetupDocument>(*form)->filePath(), path);
    jack->clearCapture();
    QCOMPARE(setupOnThePages(*form), extreme);
  }

  void sendAllGoesOutInSetupOrderAndNothingElse()
  {
    QVERIFY(startOnCapture());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(enterSetup(*form, samples::extremeSetup(), kExtremeParts));
    const Setup shown = setupOf(*form).setup();
    const int curPart = child<TMultiPage>(*form, "Part")->curPart();
    QCOMPARE(curPart, 15);
    QTest::qWait(200);
    jack->clearCapture();

    key(*form, Qt::Key_T);

    const QStringList order = setupOrder(shown, curPart);
    QCOMPARE(order.size(), 140);
    QCOMPARE(jack->waitForSysEx(140), order);
    QCOMPARE(jack->captured(), order);
    QCOMPARE(setupOf(*form).setup(), shown);
  }

  // Opened once the start-up has completed: the start-up message first, then the setup.
  void theProgramOpensASetupNamedOnItsCommandLine()
  {
    const Setup extreme = samples::extremeSetup();
    const QString path = files.filePath("command-line.syx");
    const auto bytes = encodeSetupSyx(extreme, samples::kExtremeCurPart);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())),
             qint64(bytes.size()));
    file.close();

    ScratchSettings stored;
    stored.writeFile(storedCapture());
    QProcess program;
    startProgram(program, stored, {path});
    QVERIFY(program.waitForStarted(5000));
    const QStringList expected = QStringList{kModeChangeText} + setupOrder(extreme, 0);
    QCOMPARE(jack->waitForSysEx(int(expected.size())), expected);
    program.terminate();
    QVERIFY(program.waitForFinished(5000));
  }
};

QTEST_MAIN(JackSetupsTest)
#include "test_e2e_setups.moc"
