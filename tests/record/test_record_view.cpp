// The record view on the MIDI monitor's second tab, in the real window: the rows it shows after
// presses of "Rec" on both pages, "Delete Last Entry" and what follows it ("Rest", the "Rec"
// button, the two exports), and File > New. Device 0 of the recording backend is open.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "RecordedExports.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"
#include "widgets/ClickLabel.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

// What one press on the effect page records with FX1 at its defaults, as the view reads it.
const QStringList kFx1Press{"Place Parallel3", "FX1 Balance 1 50:50", "FX1 Balance 2 50:50",
                            "FX1 Source NONE", "FX1 Amount 0",        "FX1 Type 01:Hall"};

QStringList withTick(const QString& tick, const QStringList& meanings)
{
  QStringList rows;
  for (const QString& meaning : meanings) {
    rows << tick + " " + meaning;
  }
  return rows;
}

QByteArray fileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// English for the view's texts, as the program's translation gives them.
class English : public QTranslator {
 public:
  QString translate(const char*, const char* source, const char*, int) const override
  {
    static const QHash<QString, QString> english{
        {"記録", "Recorded"}, {"最後の記録を削除", "Delete Last Entry"}, {"番号", "No."}};
    return english.value(QString::fromUtf8(source));
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

class RecordViewTest : public QObject, private EditorSession {
  Q_OBJECT

  MidiMonitor* monitor = nullptr;

  void start()
  {
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
  }

  // View > MIDI Monitor, then the tab of the record list.
  void openRecordView()
  {
    QVERIFY(bringToFront(*form));
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    monitor = form->findChild<MidiMonitor*>();
    QVERIFY(monitor != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(monitor));
    QVERIFY(clickTab(child<QTabWidget>(*monitor, "MonitorTabs"), 1));
    QVERIFY(child<QTableView>(*monitor, "RecordView")->isVisible());
  }

  void press(int times = 1) const
  {
    for (int i = 0; i < times; ++i) {
      QTest::mouseClick(child<QPushButton>(*form, "Rec1"), Qt::LeftButton);
    }
  }

  void deleteLast() const
  {
    QTest::mouseClick(child<QPushButton>(*monitor, "DeleteLastRec"), Qt::LeftButton);
  }

  // A shortcut of the File menu, typed into the main window.
  void menuKey(Qt::Key key) const
  {
    if (bringToFront(*form)) {
      QTest::keyClick(form.get(), key, Qt::ControlModifier);
    }
  }

  // The rows as "number tick meaning".
  QStringList rows() const
  {
    const QAbstractItemModel* model = child<QTableView>(*monitor, "RecordView")->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model->columnCount(); ++column) {
        cells << model->index(row, column).data().toString();
      }
      shown << cells.join(' ');
    }
    return shown;
  }

  // The rows without their numbers, which count from 1 in every list.
  QStringList entries() const
  {
    QStringList shown;
    for (const QString& row : rows()) {
      shown << row.section(' ', 1);
    }
    return shown;
  }

  QString rest() const
  {
    return child<QLabel>(*form, "REST")->text() + "/" +
           QString::number(child<QProgressBar>(*form, "Rest_Bar")->value());
  }

  // What the monitor lists for the messages since the last clear, newest last.
  QStringList monitorMeanings() const
  {
    const QAbstractItemModel* model = child<QTableView>(*monitor, "MonitorView")->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
      shown << model->index(row, 3).data().toString();
    }
    return shown;
  }

 private slots:
  void cleanup()
  {
    monitor = nullptr;
    stopEditor();
  }

  void rowsAfterRec_data()
  {
    QTest::addColumn<bool>("openFirst");
    QTest::addColumn<bool>("effectPage");
    QTest::addColumn<bool>("x5Map");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("multi page, view open before") << true << false << false << QStringList{};
    QTest::newRow("multi page, view opened after") << false << false << false << QStringList{};
    QTest::newRow("multi page, X5DR map") << true << false << true << QStringList{};
    QTest::newRow("effect page, view open before")
        << true << true << false << withTick("24", kFx1Press);
    QTest::newRow("effect page, view opened after")
        << false << true << false << withTick("24", kFx1Press);
  }

  // On the multi page "Rec" records the last change sent: Level of the part shown as channel 03
  // at 100, or right after start Tone of part 1, named as the page shows it in the map in use.
  void rowsAfterRec()
  {
    QFETCH(bool, openFirst);
    QFETCH(bool, effectPage);
    QFETCH(bool, x5Map);
    QFETCH(QStringList, expected);
    start();
    if (openFirst) {
      openRecordView();
      QCOMPARE(rows(), QStringList{});
      QVERIFY(!child<QPushButton>(*monitor, "DeleteLastRec")->isEnabled());
    }
    if (x5Map) {
      QTest::mouseClick(child<QLabel>(*form, "MapName"), Qt::LeftButton);
      QCOMPARE(child<QLabel>(*form, "MapName")->text(), QString("X5DR Map"));
    }
    press();
    const QString tone = child<QLabel>(*form, "ToneName")->text().trimmed();
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    QVERIFY(moveTo(child<QScrollBar>(*form, "SC2"), 100));
    clickArrow(child<TUpDown>(*form, "UD1"), QStyle::SC_SpinBoxUp, 8);
    if (effectPage) {
      QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    } else {
      expected << "24 CH03 Level 100";
    }
    press();
    expected.prepend("16 CH01 Tone " + tone);
    if (!openFirst) {
      openRecordView();
    }
    QCOMPARE(entries(), expected);
    QCOMPARE(rows().first().section(' ', 0, 0), QString("1"));
    QCOMPARE(rows().last().section(' ', 0, 0), QString::number(expected.size()));
    QCOMPARE(rest(), QString("%1/%1").arg(99 - expected.size()));
    QVERIFY(child<QPushButton>(*monitor, "DeleteLastRec")->isEnabled());
    // The newest entry is in view.
    QScrollBar* scroll = child<QTableView>(*monitor, "RecordView")->verticalScrollBar();
    QCOMPARE(scroll->value(), scroll->maximum());
  }

  // The view names the entries as the monitor named the messages when they went out.
  void namesMatchTheMonitor()
  {
    start();
    openRecordView();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    QTest::mouseClick(child<QRadioButton>(*form, "EF2"), Qt::LeftButton);
    QVERIFY(moveTo(child<QScrollBar>(*form, "Bal1"), 30));
    QVERIFY(clickTab(child<QTabWidget>(*monitor, "MonitorTabs"), 0));
    // The rows come in batches: the last edit's first, then a clean list.
    QTRY_COMPARE(monitorMeanings().value(monitorMeanings().size() - 1),
                 QString("FX2 Balance 1 30:70"));
    QTest::mouseClick(child<QPushButton>(*monitor, "MonitorClear"), Qt::LeftButton);
    press();
    QTRY_COMPARE(monitorMeanings().size(), 6);
    const QStringList sent = monitorMeanings();
    QCOMPARE(sent.value(1), QString("FX2 Balance 1 30:70"));
    QVERIFY(clickTab(child<QTabWidget>(*monitor, "MonitorTabs"), 1));
    QCOMPARE(entries(), withTick("16", sent));
  }

  void deleteLastEntryOfAFullList_data()
  {
    QTest::addColumn<int>("multiPresses");
    QTest::addColumn<int>("effectPresses");
    QTest::addColumn<bool>("recBefore");  // "Rec" when the list is full
    QTest::addColumn<bool>("recAfter");   // "Rec" after a press that follows the deletion
    // 99 presses fill the list and leave "Rec" on; the 100th turns it off.
    QTest::newRow("multi page, 99 presses") << 99 << 0 << true << true;
    QTest::newRow("multi page, 100 presses") << 100 << 0 << false << true;
    // On the effect page a press with fewer than 3 entries free turns "Rec" off and records
    // what fits: here one entry.
    QTest::newRow("effect page, 17 presses") << 0 << 17 << true << false;
    QTest::newRow("effect page, 18 presses") << 0 << 18 << false << false;
  }

  void deleteLastEntryOfAFullList()
  {
    QFETCH(int, multiPresses);
    QFETCH(int, effectPresses);
    QFETCH(bool, recBefore);
    QFETCH(bool, recAfter);
    start();
    // The press after the deletion records the start's Tone change again, or the first of the
    // effect's six changes.
    const QString added =
        effectPresses > 0 ? "16 " + kFx1Press.first()
                          : "16 CH01 Tone " + child<QLabel>(*form, "ToneName")->text().trimmed();
    press(multiPresses);
    if (effectPresses > 0) {
      QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
      press(effectPresses);
    }
    openRecordView();
    QCOMPARE(rows().size(), 99);
    QCOMPARE(rest(), QString("0/0"));
    QCOMPARE(child<QPushButton>(*form, "Rec1")->isEnabled(), recBefore);
    const QStringList full = entries();

    deleteLast();
    QCOMPARE(entries(), full.mid(0, 98));
    QCOMPARE(rest(), QString("1/1"));
    QVERIFY(child<QPushButton>(*form, "Rec1")->isEnabled());

    midi->clear();
    press();
    QCOMPARE(entries(), full.mid(0, 98) << added);
    QCOMPARE(rest(), QString("0/0"));
    QCOMPARE(child<QPushButton>(*form, "Rec1")->isEnabled(), recAfter);
    // The press on the effect page sent the effect's six changes as always.
    QCOMPARE(midi->received().size(), std::size_t(effectPresses > 0 ? 6 : 0));
  }

  // "Delete Last Entry" is there only while the list has an entry; New empties the view.
  void deletingEveryEntryAndNew()
  {
    start();
    press(2);
    openRecordView();
    QVERIFY(child<QPushButton>(*monitor, "DeleteLastRec")->isEnabled());
    deleteLast();
    QCOMPARE(rows().size(), 1);
    deleteLast();
    QCOMPARE(rows(), QStringList{});
    QCOMPARE(rest(), QString("99/99"));
    QVERIFY(!child<QPushButton>(*monitor, "DeleteLastRec")->isEnabled());
    deleteLast();
    QCOMPARE(rest(), QString("99/99"));
    QVERIFY(child<QPushButton>(*form, "Rec1")->isEnabled());

    press(3);
    QCOMPARE(rows().size(), 3);
    menuKey(Qt::Key_N);
    QCOMPARE(rows(), QStringList{});
    QCOMPARE(rest(), QString("99/99"));
    QVERIFY(!child<QPushButton>(*monitor, "DeleteLastRec")->isEnabled());
    press();
    QCOMPARE(rows().size(), 1);
    QCOMPARE(rows().first().section(' ', 0, 0), QString("1"));
  }

  void exportsAfterADeletion_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // One press on the multi page at tick 16, one on the effect page at tick 24, the last of its
    // six entries (the effect type) deleted: six entries.
    const QByteArray smf = recordedSmf(6, "00 00 00 4C");
    const QByteArray prt = recordedPrt(6, "91 00");
    QTest::newRow("SMF") << int(Qt::Key_M) << "deleted.mid" << smf;
    QTest::newRow("PRT") << int(Qt::Key_P) << "deleted.prt" << prt;
  }

  void exportsAfterADeletion()
  {
    QFETCH(int, key);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    start();
    press();
    clickArrow(child<TUpDown>(*form, "UD1"), QStyle::SC_SpinBoxUp, 8);
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    press();
    openRecordView();
    QCOMPARE(rows().size(), 7);
    deleteLast();
    QCOMPARE(rows().size(), 6);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    {
      ModalAnswers answers({chooseFile(path)});
      menuKey(Qt::Key(key));
      QCOMPARE(answers.boxes, QStringList{});
      QCOMPARE(answers.dialogs.size(), 1);
    }
    QCOMPARE(fileBytes(path).toHex(' '), bytes.toHex(' '));
    // Exporting leaves the list as it is.
    QCOMPARE(rows().size(), 6);
  }

  void itsTextsFollowTheProgramLanguage()
  {
    start();
    openRecordView();
    English english;
    QCoreApplication::installTranslator(&english);
    QTRY_COMPARE(child<QPushButton>(*monitor, "DeleteLastRec")->text(),
                 QString("Delete Last Entry"));
    const QStringList texts{child<QTabWidget>(*monitor, "MonitorTabs")->tabText(1),
                            child<QTableView>(*monitor, "RecordView")
                                ->model()
                                ->headerData(0, Qt::Horizontal)
                                .toString(),
                            child<QTableView>(*monitor, "RecordView")
                                ->model()
                                ->headerData(1, Qt::Horizontal)
                                .toString()};
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(texts, (QStringList{"Recorded", "No.", "Tick"}));
    QTRY_COMPARE(child<QTabWidget>(*monitor, "MonitorTabs")->tabText(1), QString("記録"));
  }
};

QTEST_MAIN(RecordViewTest)
#include "test_record_view.moc"
