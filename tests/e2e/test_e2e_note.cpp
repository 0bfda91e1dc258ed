// The test note on a real JACK port: the exact bytes the instrument receives for a press and a
// release, and that a note is ended on its own channel or by the reset of its port.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "JackSession.h"
#include "WidgetTestKit.h"
#include "multi/MultiPage.h"

using namespace qm;
using namespace qm::test;

namespace {

// The reset of a port: All Notes Off and Sustain off on every channel.
QStringList resetLines()
{
  QStringList messages;
  for (int channel = 0; channel < 16; ++channel) {
    messages << QString::asprintf("B%X 7B 00", channel) << QString::asprintf("B%X 40 00", channel);
  }
  return messages;
}

}  // namespace

class JackNoteTest : public QObject, private JackSession {
  Q_OBJECT

  QPushButton* note = nullptr;

 private slots:
  void initTestCase() { QVERIFY2(startServer(), "the private JACK server did not start"); }

  void cleanupTestCase() { stopServer(); }

  // The stored capture port open, part 3 shown.
  void init()
  {
    QVERIFY(startOnCapture());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    child<QPushButton>(*form, "PageP")->click();
    child<QPushButton>(*form, "PageP")->click();
    QCOMPARE(child<TMultiPage>(*form, "Part")->curPart(), 2);
    note = child<QPushButton>(*form, "TestNote");
    QCOMPARE(jack->waitForSysEx(2).size(), 2);
    jack->clearCapture();
  }

  void cleanup() { stopEditor(); }

  void pressAndReleaseOnChannel3()
  {
    QTest::mousePress(note, Qt::LeftButton);
    QTest::mouseRelease(note, Qt::LeftButton);
    QCOMPARE(jack->waitForMessages(2), (QStringList{"92 3C 64", "82 3C 40"}));
  }

  void theNoteOffGoesToTheChannelOfTheNoteOn()
  {
    QTest::mousePress(note, Qt::LeftButton);
    child<QPushButton>(*form, "PageP")->click();  // part 4: its Tone goes out
    QTest::mouseRelease(note, Qt::LeftButton);
    QCOMPARE(jack->waitForMessages(3),
             (QStringList{"92 3C 64", "F0 42 30 36 41 03 00 65 00 F7", "82 3C 40"}));
  }

  void theSwitchOffResetsTheNoteAndNothingElseGoesOut()
  {
    QTest::mousePress(note, Qt::LeftButton);
    child<QCheckBox>(*form, "EXC_SW")->click();
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QTest::mouseRelease(note, Qt::LeftButton);
    QCOMPARE(jack->waitForMessages(33), QStringList{"92 3C 64"} + resetLines());
  }
};

QTEST_MAIN(JackNoteTest)
#include "test_e2e_note.moc"
