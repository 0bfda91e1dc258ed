// The parts overview against a real JACK server: a paste to all 16 parts, a few of their values
// already equal to the pasted ones, arrives at the capture port as exactly the values that
// differ, part after part, each in column order, and nothing else; its undo sends them back.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTableView>
#include <QtTest>

#include "JackSession.h"
#include "ModalAnswers.h"
#include "WidgetTestKit.h"
#include "multi/PartParams.h"
#include "overview/PartsOverview.h"

using namespace qm;
using namespace qm::test;

namespace {

// The four middle bytes of the change of kind of part to v: the parameter number and the value
// as 14 bits each, low 7 bits first.
QString middle(int part, int kind, int v)
{
  const int param = 16 * kind + part;
  const int raw = v & 0x3FFF;
  return QString::asprintf("%02X %02X %02X %02X", param & 0x7F, param >> 7, raw & 0x7F, raw >> 7);
}

}  // namespace

class JackOverviewTest : public QObject, private JackSession {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY2(startServer(), "the private JACK server did not start"); }

  void cleanupTestCase() { stopServer(); }

  void cleanup() { stopEditor(); }

  void aPasteToAllPartsArrivesAsTheDifferingValuesInOrder()
  {
    QVERIFY(startOnCapture());
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    auto* overview = child<TPartsOverview>(*form);
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    QVERIFY(bringToFront(*overview));
    auto* table = child<QTableView>(*overview, "PartsTable");
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());

    // CH03's Level and CH10's Detune hold the pasted values already.
    const std::array<int, kKinds> pasted{0, 100, -1, 10, 0, -24, -50, -12};
    for (const auto& [part, kind, typed] : {std::tuple{2, 1, "100"}, std::tuple{9, 6, "-50"}}) {
      const QModelIndex index = table->model()->index(part, kind);
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
      QTest::keyClicks(table, typed);
      QTest::keyClick(table, Qt::Key_Return);
    }
    QCOMPARE(jack->waitForSysEx(2), parameterChanges({middle(2, 1, 100), middle(9, 6, -50)}));
    jack->clearCapture();

    QApplication::clipboard()->setText("0\t100\t-1\t10\t0\t-24\t-50\t-12\n");
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);

    QStringList pastes;
    QStringList undoes;
    const PartPara defaults;
    for (int part = 0; part < kParts; ++part) {
      for (int kind = 0; kind < kKinds; ++kind) {
        const int before = (part == 2 && kind == 1)   ? 100
                           : (part == 9 && kind == 6) ? -50
                                                      : defaults.get(part, kind);
        if (before != pasted[static_cast<std::size_t>(kind)]) {
          pastes << middle(part, kind, pasted[static_cast<std::size_t>(kind)]);
          undoes << middle(part, kind, before);
        }
      }
    }
    // Every value differs from the defaults: all but the two set already.
    QCOMPARE(pastes.size(), kParts * kKinds - 2);
    const QStringList expected = parameterChanges(pastes);
    QCOMPARE(jack->waitForSysEx(int(expected.size())), expected);
    QTest::qWait(200);
    QCOMPARE(jack->captured(), expected);

    jack->clearCapture();
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    const QStringList undone = parameterChanges(undoes);
    QCOMPARE(jack->waitForSysEx(int(undone.size())), undone);
    QTest::qWait(200);
    QCOMPARE(jack->captured(), undone);
  }
};

QTEST_MAIN(JackOverviewTest)
#include "test_e2e_overview.moc"
