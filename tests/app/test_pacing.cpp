// MIDI > "Pace Sends to Cable Speed" on the real window with a recording backend: the stored
// choice, what reaches the port, what the monitor lists, and that Init, the switch, a pick and
// exit send what waits before their reset. Only what does not depend on timing is checked.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/ParaMsgRead.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"
#include "record/RecordPanel.h"

using namespace qm;
using namespace qm::test;

namespace {

QString joined(const std::vector<std::string>& calls)
{
  QStringList all;
  for (const std::string& call : calls) {
    all << QString::fromStdString(call);
  }
  return all.join(' ');
}

}  // namespace

// A step that must send what waits before its reset.
using Step = std::function<void(TForm1&)>;
Q_DECLARE_METATYPE(Step)

class PacingTest : public QObject, private EditorSession {
  Q_OBJECT

  // Starts with "Port A" open and pacing as stored; forgets the start-up traffic.
  void start(const QByteArray& stored = storedDevice(1) + "Pacing=true\n")
  {
    startEditor({"Port A", "Port B"}, stored);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    output->output.flush();
    midi->clear();
  }

  // Every message reaches the port, read once the queue is empty.
  QStringList received()
  {
    output->output.flush();
    return receivedHex(*midi);
  }

 private slots:
  void cleanup() { stopEditor(); }

  void theChoiceIsStoredWhenItChanges()
  {
    start(storedDevice(1));
    QVERIFY(!child<QAction>(*form, "Pacing1")->isChecked());
    QVERIFY(!output->output.pacing());
    QVERIFY(settings->readBack({"--values"}).contains("Pacing: -"));
    child<QAction>(*form, "Pacing1")->trigger();
    QVERIFY(output->output.pacing());
    QVERIFY(settings->readBack({"--values"}).contains("Pacing: true"));

    restartEditor();
    QVERIFY(child<QAction>(*form, "Pacing1")->isChecked());
    QVERIFY(output->output.pacing());
    child<QAction>(*form, "Pacing1")->trigger();
    QVERIFY(!output->output.pacing());
    QVERIFY(settings->readBack({"--values"}).contains("Pacing: false"));
  }

  void aFastDragEndsOnTheLastValueWithTheLabelsAndRecordAsWithout()
  {
    start();
    QScrollBar* detune = child<QScrollBar>(*form, "SC7");
    QList<int> values;
    for (int i = 0; i < 200; ++i) {
      values << (i % 2 == 0 ? -(i % 50) : i % 50);
      detune->setValue(values.back());
    }
    QCOMPARE(values.back(), 49);
    QCOMPARE(child<QLabel>(*form, "Detune")->text(), QString("+49"));
    const QStringList sent = received();
    QVERIFY(!sent.isEmpty());
    QVERIFY(sent.size() <= values.size());
    // What arrives is a part of the drag, in order, ending on its last value.
    qsizetype at = 0;
    for (const QString& message : sent) {
      const auto change = readParaMsg(hex(message.toLatin1().constData()));
      QVERIFY(change && change->param == 96);
      at = values.indexOf(signed14(change->raw), at);
      QVERIFY2(at >= 0, qPrintable(message));
    }
    QCOMPARE(signed14(readParaMsg(hex(sent.last().toLatin1().constData()))->raw), values.back());
    // The parameter buffer and the record list see every change, as without pacing.
    QCOMPARE(signed14(readParaMsg(hostOf(*form).ParaMsg())->raw), values.back());
    QTest::mouseClick(child<QPushButton>(*form, "Rec1"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(*form, "REST")->text(), QString("98"));
  }

  void theMonitorListsEachChangeOnceAsSentOrReplaced()
  {
    start();
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(child<MidiMonitor>(*form)));
    for (int i = 0; i < 100; ++i) {
      hostOf(*form).ParaOut(18, i);
    }
    const QStringList sent = received();
    const QAbstractItemModel* rows =
        child<QTableView>(*child<MidiMonitor>(*form), "MonitorView")->model();
    QTRY_COMPARE(rows->rowCount(), 100);
    QStringList listedSent;
    int replaced = 0;
    for (int row = 0; row < rows->rowCount(); ++row) {
      const QString where = rows->index(row, 1).data().toString();
      if (where == "(置き換え)") {
        ++replaced;
      } else {
        QCOMPARE(where, QString("→ Port A"));
        listedSent << rows->index(row, 2).data().toString();
      }
    }
    QCOMPARE(listedSent, sent);
    QCOMPARE(replaced + sent.size(), 100);
  }

  void whatWaitsLeavesBeforeTheReset_data()
  {
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("calls");
    QTest::newRow("Init") << Step([](TForm1& f) {
      QTest::mouseClick(child<QPushButton>(f, "PInit"), Qt::LeftButton);
    }) << "reset close open 0";
    QTest::newRow("the switch off")
        << Step([](TForm1& f) { QTest::mouseClick(child<QCheckBox>(f, "EXC_SW"), Qt::LeftButton); })
        << "reset close open 0";
    QTest::newRow("a pick") << Step([](TForm1& f) {
      pickEntry(child<QComboBox>(f, "Midi_out"), 2);
    }) << "reset close open 1";
    QTest::newRow("pacing off") << Step([](TForm1& f) { child<QAction>(f, "Pacing1")->trigger(); })
                                << "";
  }

  void whatWaitsLeavesBeforeTheReset()
  {
    QFETCH(Step, step);
    QFETCH(QString, calls);
    start();
    // Thirty different parameters: none merges, about 0.1 s on the cable.
    QStringList waiting;
    for (int param = 16; param < 46; ++param) {
      hostOf(*form).ParaOut(param, 1);
      waiting << QString::fromStdString(
          toHex({hostOf(*form).ParaMsg().begin(), hostOf(*form).ParaMsg().end()}));
    }
    step(*form);
    output->output.flush();
    QCOMPARE(receivedHex(*midi).mid(0, 30), waiting);
    const QString sends = QStringList(30, "send").join(' ');
    QVERIFY2(joined(midi->calls()).startsWith(calls.isEmpty() ? sends : sends + " " + calls),
             qPrintable(joined(midi->calls())));
  }

  void exitSendsWhatWaitsForASecondAtMostThenResets()
  {
    start();
    // About 2.6 s of messages that are never merged.
    for (int i = 0; i < 1000; ++i) {
      output->output.send(ModeChangeMsg);
    }
    child<QAction>(*form, "Exit1")->trigger();
    QVERIFY(!form->isVisible());
    const std::size_t arrived = midi->received().size();
    QVERIFY(arrived > 0 && arrived < 1000);
    QVERIFY(joined(midi->calls()).endsWith("send reset close"));
  }
};

QTEST_MAIN(PacingTest)
#include "test_pacing.moc"
