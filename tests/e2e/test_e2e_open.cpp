// The first messages after a JACK port opens arrive like every other: the open waits until the
// server routes by the new connection.
#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

#include "JackSession.h"
#include "WidgetTestKit.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr int kRounds = 200;

// A Level change that tells round i from every other: part i % 16, value i / 16.
void sendTag(TForm1& form, int i)
{
  hostOf(form).ParaOut(16 + i % 16, i / 16);
}

QString tagMessage(int i)
{
  return QString::asprintf("F0 42 30 36 41 %02X 00 %02X 00 F7", 16 + i % 16, i / 16);
}

// Where two lists of messages part, for the failure message.
QString firstDifference(const QStringList& received, const QStringList& expected)
{
  qsizetype i = 0;
  while (i < received.size() && i < expected.size() && received[i] == expected[i]) {
    ++i;
  }
  return QString("%1 of %2 received; first difference at %3: got '%4', expected '%5'")
      .arg(received.size())
      .arg(expected.size())
      .arg(i)
      .arg(received.value(i, "nothing"), expected.value(i, "nothing"));
}

}  // namespace

// Each window on settings that name the capture port.
class JackOpenTest : public QObject, private JackSession {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY2(startServer(), "the private JACK server did not start"); }

  void cleanupTestCase() { stopServer(); }

  void init() { jack->clearCapture(); }

  void cleanup() { stopEditor(); }

  void everyStartUpIsHeardFromItsFirstMessage()
  {
    QStringList expected;
    for (int i = 0; i < kRounds; ++i) {
      startEditor(storedCapture());
      QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
      sendTag(*form, i);
      form->close();
      expected << kModeChangeText << tagMessage(i);
    }
    stopEditor();
    const QStringList received = jack->waitForSysEx(int(expected.size()), 20000);
    QVERIFY2(received == expected, qPrintable(firstDifference(received, expected)));
  }

  void everyPickIsHeardFromItsFirstMessage()
  {
    startEditor(storedCapture());
    QVERIFY(waitForDeviceList(child<QComboBox>(*form, "Midi_out")));
    QStringList expected{kModeChangeText};
    for (int i = 0; i < kRounds; ++i) {
      QVERIFY(pickEntry(child<QComboBox>(*form, "Midi_out"), JackFixture::captureEntry()));
      sendTag(*form, i);
      expected << kGmOnText << kModeChangeText << tagMessage(i);
    }
    form->close();
    const QStringList received = jack->waitForSysEx(int(expected.size()), 20000);
    QVERIFY2(received == expected, qPrintable(firstDifference(received, expected)));
  }
};

QTEST_MAIN(JackOpenTest)
#include "test_e2e_open.moc"
