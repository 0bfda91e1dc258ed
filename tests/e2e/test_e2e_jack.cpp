// The editor against a real JACK server: what a receiving instrument gets, byte for byte.
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QtTest>

#include "JackSession.h"
#include "WidgetTestKit.h"

using namespace qm;
using namespace qm::test;

class JackEndToEndTest : public QObject, private JackSession {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY2(startServer(), "the private JACK server did not start"); }

  void cleanupTestCase() { stopServer(); }

  void init() { jack->clearCapture(); }

  void cleanup() { stopEditor(); }

  void theRealProgramGreetsTheStoredDeviceOnce()
  {
    ScratchSettings stored;
    stored.writeFile(storedCapture());
    QProcess program;
    startProgram(program, stored);
    QVERIFY(program.waitForStarted(5000));
    QCOMPARE(jack->waitForSysEx(1), QStringList{kModeChangeText});
    program.terminate();
    QVERIFY(program.waitForFinished(5000));
  }

  void pickingThePortGreetsItAndTheSwitchReopensIt()
  {
    startEditor();
    QVERIFY(waitForDeviceList(child<QComboBox>(*form, "Midi_out")));
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());  // first run: "(None)"
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry()));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    // The switch was off: turning it on reopens the port and greets it once more.
    QCOMPARE(jack->waitForSysEx(3), (QStringList{kModeChangeText, kGmOnText, kModeChangeText}));

    jack->clearCapture();
    QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry()));
    QCOMPARE(jack->waitForSysEx(2), (QStringList{kGmOnText, kModeChangeText}));

    jack->clearCapture();
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    hostOf(*form).ParaOut(18, 100);
    QCOMPARE(jack->waitForSysEx(1, 500), QStringList{});
    // Turning the switch off reset the port: all notes and sustain off on every channel.
    const QStringList resets = jack->captured();
    QCOMPARE(resets.size(), 32);
    QCOMPARE(resets.first(), QString("B0 7B 00"));
    QCOMPARE(resets.last(), QString("BF 40 00"));

    jack->clearCapture();
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    hostOf(*form).ParaOut(18, 100);
    hostOf(*form).ParaOut(99, -5);
    QCOMPARE(jack->waitForSysEx(3), (QStringList{kModeChangeText, "F0 42 30 36 41 12 00 64 00 F7",
                                                 "F0 42 30 36 41 63 00 7B 7F F7"}));
  }

  void aPortThatHasGoneSinceTheListWasMadeFailsToOpen()
  {
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(waitForDeviceList(child<QComboBox>(*form, "Midi_out")));
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->itemText(1), JackFixture::captureEntry());
    jack->stopCapture();
    // Opening the list would make it again without the port; the arrow key on the closed list
    // picks from the list as it was.
    child<QComboBox>(*form, "Midi_out")->setFocus();
    QTest::keyClick(child<QComboBox>(*form, "Midi_out"), Qt::Key_Down);
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentIndex(), 1);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isEnabled());
    QVERIFY(jack->startCapture());
  }
};

QTEST_MAIN(JackEndToEndTest)
#include "test_e2e_jack.moc"
