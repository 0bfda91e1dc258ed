// The MIDI monitor on the real window with a recording backend: what it lists for the user's
// edits, its buttons, its limits, its files and its place on the screen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>
#include <thread>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "language/Language.h"
#include "midi/Inbound.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"
#include "platform/SettingsStore.h"
#include "record/RecordPanel.h"

using namespace qm;
using namespace qm::test;

namespace {

constexpr const char* kMuted = "(送信せず: MIDI オフ)";
constexpr const char* kNoPort = "(送信せず: ポートなし)";

// The 32 rows of a reset of the port named `port`.
QStringList resetRows(const QString& port)
{
  QStringList rows;
  for (int channel = 1; channel <= 16; ++channel) {
    const QString ch = QString("CH%1").arg(channel, 2, 10, QChar('0'));
    rows << "→ " + port + " | All Notes Off " + ch << "→ " + port + " | Sustain off " + ch;
  }
  return rows;
}

// Picks a file type in Qt's own file dialog when given, types a whole path and confirms.
void answerSaveDialog(const QString& path, const QString& filter = {})
{
  QTimer::singleShot(0, [path, filter] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      return;
    }
    if (!filter.isEmpty()) {
      pickEntry(dialog->findChild<QComboBox*>("fileTypeCombo"), filter);
    }
    auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
    field->setText(path);
    for (int i = 0; i < 2 && dialog->isVisible(); ++i) {
      QTest::keyClick(field, Qt::Key_Return);
    }
    if (dialog->isVisible()) {
      dialog->reject();
    }
  });
}

// English for the monitor's texts, as the program's translation gives them.
class English : public QTranslator {
 public:
  QString translate(const char*, const char* source, const char*, int) const override
  {
    static const QHash<QString, QString> english{
        {"MIDIモニタ", "MIDI Monitor"},
        {"時刻", "Time"},
        {"ポート", "Port"},
        {"クリア", "Clear"},
        {"一時停止", "Pause"},
        {"(送信せず: MIDI オフ)", "(not sent: MIDI off)"},
    };
    return english.value(QString::fromUtf8(source));
  }
  bool isEmpty() const override { return false; }
};

// Whether the cell shows its whole text: the style draws it inside the cell (without its grid
// line) less a margin either side, and elides what does not fit there.
bool shownWhole(const QTableView& view, const QModelIndex& index)
{
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  const int room = view.visualRect(index).width() - 2 * margin;
  return view.fontMetrics().horizontalAdvance(index.data().toString()) <= room;
}

// What the cell's tooltip shows after the mouse rests on it ("" for none).
QString tipOf(QTableView& view, const QModelIndex& index)
{
  // A tooltip fades out over a moment after it is hidden.
  QToolTip::hideText();
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) {
    return "(a tooltip stays)";
  }
  const QPoint at = view.visualRect(index).center();
  QTest::mouseMove(view.viewport(), at);
  QHelpEvent rest(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
  QCoreApplication::sendEvent(view.viewport(), &rest);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QByteArray readFile(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

}  // namespace

class MonitorWindowTest : public QObject, private EditorSession {
  Q_OBJECT

  MidiMonitor* monitor = nullptr;

  // Starts the window with `devices` and entry 1 stored, shows it and opens the monitor.
  void start(std::vector<std::string> devices = {"Port A", "Port B"}, const QByteArray& more = {})
  {
    startEditor(std::move(devices), storedDevice(1) + more);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    monitor = form->findChild<MidiMonitor*>();
    QVERIFY(monitor != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(monitor));
    QVERIFY(child<QAction>(*form, "Monitor1")->isChecked());
    midi->clear();
  }

  // The rows listed, as "place | meaning". Rows come in batches on later passes of the
  // event loop: the checks wait for them with QTRY_COMPARE.
  QStringList rows() const
  {
    const QAbstractItemModel* model = child<QTableView>(*monitor, "MonitorView")->model();
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
      shown << model->index(row, 1).data().toString() + " | " +
                   model->index(row, 3).data().toString();
    }
    return shown;
  }

  int rowCount() const { return child<QTableView>(*monitor, "MonitorView")->model()->rowCount(); }

  // The input "Keys" (or the virtual input) picked in MIDI > MIDI Input, as a user picks it.
  void pickInput(bool virtualInput = false)
  {
    midi->inputPorts = {"Keys"};
    midi->virtualInputMarks = {""};
    child<QAction>(*form, "RefreshPorts1")->trigger();
    const QString name = virtualInput ? "Quillmere (仮想ポート)" : "Keys";
    for (QAction* item : child<QMenu>(*form, "MidiIn1")->actions()) {
      if (item->text() == name) {
        item->trigger();  // which makes the list again
        break;
      }
    }
    QCOMPARE(midi->openInputName, std::string(virtualInput ? "virtual input 0" : "input 0"));
  }

  QString meaning(int row) const
  {
    return child<QTableView>(*monitor, "MonitorView")->model()->index(row, 3).data().toString();
  }

 private slots:
  void cleanup() { stopEditor(); }

  void listsWhereEachMessageWentAndWhatItMeans()
  {
    start();
    // A drag of the Detune bar of part 1.
    QScrollBar* detune = child<QScrollBar>(*form, "SC7");
    const QPoint grab = barPart(detune, QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(detune, Qt::LeftButton, {}, grab);
    for (const int dx : {-8, -20, -35}) {
      QTest::mouseMove(detune, grab + QPoint(dx, 0));
    }
    QTest::mouseRelease(detune, Qt::LeftButton, {}, grab + QPoint(-35, 0));
    QStringList expected{"→ Port A | CH01 Detune -14", "→ Port A | CH01 Detune -34",
                         "→ Port A | CH01 Detune -50"};
    QTRY_COMPARE(rows(), expected);

    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    expected << "→ Port A | Place Parallel3"
             << "→ Port A | FX1 Source NONE"
             << "→ Port A | FX1 Amount 0"
             << "→ Port A | FX1 Type 01:Hall";
    QTRY_COMPARE(rows(), expected);

    pickEntry(child<QComboBox>(*form, "Midi_out"), 2);
    expected << resetRows("Port A") << "→ Port B | GM System On"
             << "→ Port B | Mode change";
    QTRY_COMPARE(rows(), expected);

    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>(*form, "EXC_SW")->isChecked());
    expected << resetRows("Port B") << QString(kMuted) + " | Mode change";
    QTRY_COMPARE(rows(), expected);
    QVERIFY(
        moveTo(child<QScrollBar>(*form, "Bal1"), child<QScrollBar>(*form, "Bal1")->value() + 1));
    expected << QString(kMuted) + " | FX1 Balance 1 " + child<QLabel>(*form, "DF_1")->text();
    QTRY_COMPARE(rows(), expected);

    // The bytes column holds the message as it went out.
    const QAbstractItemModel* model = child<QTableView>(*monitor, "MonitorView")->model();
    QCOMPARE(model->index(0, 2).data().toString(), QString("F0 42 30 36 41 60 00 72 7F F7"));
    QVERIFY(QTime::fromString(model->index(0, 0).data().toString(), "hh:mm:ss.zzz").isValid());
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("時刻"));
  }

  // Each message that came in on the input is a row of its port with the mark "←", what it did
  // and what it means, Thru's copy a row of its own after it; what was dropped is counted, one
  // row for those that came one after another.
  void receivedMessagesSayWhatTheyDid_data()
  {
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QStringList>("japanese");
    QTest::addColumn<QStringList>("english");
    const char* level = "F0 42 30 36 41 12 00 64 00 F7";  // CH03 Level 100
    QTest::newRow("followed") << "" << QStringList{level}
                              << QStringList{"← Keys | (反映) CH03 Level 100"}
                              << QStringList{"← Keys | (followed) CH03 Level 100"};
    QTest::newRow("following off")
        << "follow off" << QStringList{level} << QStringList{"← Keys | (無視) CH03 Level 100"}
        << QStringList{"← Keys | (ignored) CH03 Level 100"};
    QTest::newRow("another global channel, out of range, GM")
        << ""
        << QStringList{"F0 42 34 36 41 12 00 64 00 F7", "F0 42 30 36 41 12 00 7F 7F F7", kGmOnText}
        << QStringList{"← Keys | (無視) [G5] CH03 Level 100",
                       "← Keys | (無視) CH03 Level -1 (out of range)",
                       "← Keys | (無視) GM System On"}
        << QStringList{"← Keys | (ignored) [G5] CH03 Level 100",
                       "← Keys | (ignored) CH03 Level -1 (out of range)",
                       "← Keys | (ignored) GM System On"};
    QTest::newRow("thru") << "thru" << QStringList{"95 3C 64", "F8"}
                          << QStringList{"← Keys | (スルー) Note On CH06 C4 100",
                                         "→ Port A | Note On CH01 C4 100",
                                         "← Keys | (無視) Timing Clock"}
                          << QStringList{"← Keys | (thru) Note On CH06 C4 100",
                                         "→ Port A | Note On CH01 C4 100",
                                         "← Keys | (ignored) Timing Clock"};
    QTest::newRow("thru, MIDI off")
        << "thru midi off" << QStringList{"B0 07 64"}
        << QStringList{"← Keys | (スルー) Control Change CH01 CC#07 100",
                       QString(kMuted) + " | Control Change CH01 CC#07 100"}
        << QStringList{"← Keys | (thru) Control Change CH01 CC#07 100",
                       "(not sent: MIDI off) | Control Change CH01 CC#07 100"};
    // A learned controller: what it moved after it, no copy by Thru.
    QTest::newRow("learned") << "thru learned" << QStringList{"B0 07 64"}
                             << QStringList{"← Keys | (反映) Control Change CH01 CC#07 100",
                                            "→ Port A | CH01 Level 100"}
                             << QStringList{"← Keys | (followed) Control Change CH01 CC#07 100",
                                            "→ Port A | CH01 Level 100"};
    QTest::newRow("the virtual input")
        << "virtual" << QStringList{"F8"}
        << QStringList{"← Quillmere (仮想ポート) | (無視) Timing Clock"}
        << QStringList{"← Quillmere (virtual port) | (ignored) Timing Clock"};
    // The port came back after it went away: the next list opened it again.
    QTest::newRow("the input opened again")
        << "reconnect" << QStringList{"F8"}
        << QStringList{"← Keys | (再接続しました)", "← Keys | (無視) Timing Clock"}
        << QStringList{"← Keys | (reconnected)", "← Keys | (ignored) Timing Clock"};
    QTest::newRow("damaged") << "" << QStringList{"F0 42 30", "3C 00", "90 3C 64", "90 3C"}
                             << QStringList{"← Keys | (破損したメッセージ 2 件を破棄)",
                                            "← Keys | (無視) Note On CH01 C4 100",
                                            "← Keys | (破損したメッセージ 1 件を破棄)"}
                             << QStringList{"← Keys | (2 damaged messages dropped)",
                                            "← Keys | (ignored) Note On CH01 C4 100",
                                            "← Keys | (1 damaged message dropped)"};
  }

  void receivedMessagesSayWhatTheyDid()
  {
    QFETCH(QString, switches);
    QFETCH(QStringList, heard);
    QFETCH(QStringList, japanese);
    QFETCH(QStringList, english);
    // The bar of Level learned for controller 7, taking over at once.
    start({"Port A", "Port B"},
          switches.contains("learned") ? "LearnPickup=false\nControllers=7 1 bar level\n" : "");
    pickInput(switches.contains("virtual"));
    if (switches.contains("thru")) {
      child<QAction>(*form, "MidiThru1")->trigger();
    }
    if (switches.contains("follow off")) {
      child<QAction>(*form, "FollowInput1")->trigger();
    }
    if (switches.contains("midi off")) {
      QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
      // The resets it sends out listed, then cleared away.
      QTRY_COMPARE(rowCount(), 32 + 1);
      QTest::mouseClick(child<QPushButton>(*monitor, "MonitorClear"), Qt::LeftButton);
    }
    if (switches.contains("reconnect")) {
      midi->loseInput();
      child<QAction>(*form, "RefreshPorts1")->trigger();
    }
    for (const QString& message : heard) {
      midi->receive(hex(qPrintable(message)));
    }
    QTRY_COMPARE(rows(), japanese);
    child<QAction>(*form, "LangEn1")->trigger();
    QTRY_COMPARE(rows(), english);
  }

  // A long System Exclusive message (a bulk dump) shows its start; its meaning counts it whole.
  // Drops of another kind, or after a pause, are rows of their own; past what the window can take,
  // the rest are counted.
  void longMessagesAndFloodsStayReadable()
  {
    start();
    pickInput();
    Message dump(4096, 0x11);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    midi->receive(dump);
    QTRY_COMPARE(rowCount(), 1);
    const QAbstractItemModel* model = child<QTableView>(*monitor, "MonitorView")->model();
    QCOMPARE(model->index(0, MonitorModel::Data).data().toString(),
             QString("F0" + QString(" 11").repeated(31) + " …"));
    QCOMPARE(meaning(0), QString("(無視) SysEx, 4096 bytes"));

    // Nothing is taken while the window's thread is busy: past the input's bound the rest are
    // dropped and counted.
    for (std::size_t i = 0; i < InboundQueue::kMaxWaiting + 5; ++i) {
      midi->receive(hex("F8"));
    }
    midi->receive(hex("F0 42"));
    QTRY_COMPARE(meaning(rowCount() - 1), QString("(破損したメッセージ 1 件を破棄)"));
    QCOMPARE(rowCount(), MonitorModel::kCapacity);
    QCOMPARE(meaning(rowCount() - 2), QString("(処理が追いつかずメッセージ 5 件を破棄)"));
    QCOMPARE(meaning(rowCount() - 3), QString("(無視) Timing Clock"));
    // A second later, a drop starts a row of its own.
    QTest::qWait(MonitorRow::kDropRunMsecs + 100);
    midi->receive(hex("F0 42"));
    QTRY_COMPARE(meaning(rowCount() - 2), QString("(破損したメッセージ 1 件を破棄)"));
    QCOMPARE(meaning(rowCount() - 1), QString("(破損したメッセージ 1 件を破棄)"));
  }

  void aPortThatWentAwayIsListedAsNoPort()
  {
    start({"Port A"});
    midi->lose();
    hostOf(*form).ParaOut(18, 100);
    QTRY_COMPARE(rows().value(0), QString(kNoPort) + " | CH03 Level 100");
  }

  void pauseStopsTheRowsButNotTheMessages()
  {
    start();
    hostOf(*form).ParaOut(18, 100);
    QTRY_COMPARE(rowCount(), 1);
    QTest::mouseClick(child<QPushButton>(*monitor, "MonitorPause"), Qt::LeftButton);
    QVERIFY(child<QPushButton>(*monitor, "MonitorPause")->isChecked());
    hostOf(*form).ParaOut(18, 101);
    QCOMPARE(midi->received().size(), std::size_t(2));
    QTest::mouseClick(child<QPushButton>(*monitor, "MonitorPause"), Qt::LeftButton);
    hostOf(*form).ParaOut(18, 102);
    QTRY_COMPARE(rows(), (QStringList{"→ Port A | CH03 Level 100", "→ Port A | CH03 Level 102"}));
  }

  void clearEmptiesTheList()
  {
    start();
    hostOf(*form).ParaOut(18, 100);
    QTRY_COMPARE(rowCount(), 1);
    QTest::mouseClick(child<QPushButton>(*monitor, "MonitorClear"), Qt::LeftButton);
    QTRY_COMPARE(rowCount(), 0);
    hostOf(*form).ParaOut(18, 101);
    QTRY_COMPARE(rows(), QStringList{"→ Port A | CH03 Level 101"});
  }

  void aHiddenMonitorListsNothing()
  {
    start();
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(!monitor->isVisible());
    hostOf(*form).ParaOut(18, 100);
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(monitor->isVisible());
    hostOf(*form).ParaOut(18, 101);
    QTRY_COMPARE(rows(), QStringList{"→ Port A | CH03 Level 101"});
    // Closing the window itself unticks the menu item.
    monitor->close();
    QVERIFY(!child<QAction>(*form, "Monitor1")->isChecked());
  }

  void onlyTheNewestTenThousandRowsStay_data()
  {
    QTest::addColumn<int>("passEvery");
    QTest::addColumn<int>("changes");
    QTest::newRow("a pass after each change") << 1 << 10001;
    QTest::newRow("a pass every 3,000 changes") << 3000 << 10001;
    QTest::newRow("no pass during 100,000 changes") << 0 << 100000;
  }

  void onlyTheNewestTenThousandRowsStay()
  {
    QFETCH(int, passEvery);
    QFETCH(int, changes);
    start();
    // Level of part 3 takes 0..127; the change number shows in the row.
    for (int i = 0; i < changes; ++i) {
      hostOf(*form).ParaOut(18, i % 128);
      if (passEvery > 0 && (i + 1) % passEvery == 0) {
        QCoreApplication::processEvents();
      }
    }
    QTRY_COMPARE(meaning(9999), QString("CH03 Level %1").arg((changes - 1) % 128));
    QCOMPARE(rowCount(), 10000);
    QCOMPARE(meaning(0), QString("CH03 Level %1").arg((changes - 10000) % 128));
    // The list followed the end.
    QScrollBar* scroll = child<QTableView>(*monitor, "MonitorView")->verticalScrollBar();
    QCOMPARE(scroll->value(), scroll->maximum());
  }

  void aListScrolledUpKeepsTheRowsInView_data()
  {
    QTest::addColumn<int>("before");
    QTest::newRow("room left") << 200;
    QTest::newRow("full: the oldest leave") << 10000;
  }

  void aListScrolledUpKeepsTheRowsInView()
  {
    QFETCH(int, before);
    start();
    for (int i = 0; i < before; ++i) {
      hostOf(*form).ParaOut(18, i % 128);
    }
    QTRY_COMPARE(rowCount(), before);
    QTableView* view = child<QTableView>(*monitor, "MonitorView");
    QScrollBar* scroll = view->verticalScrollBar();
    QCOMPARE(scroll->value(), scroll->maximum());
    scroll->setValue(scroll->maximum() / 2);
    const auto topRow = [view] { return view->indexAt({1, 1}).row(); };
    const QString top = meaning(topRow()) + " " + QString::number(topRow());
    hostOf(*form).ParaOut(17, 5);
    QTRY_COMPARE(meaning(rowCount() - 1), QString("CH02 Level 5"));
    const int shift = before == 10000 ? 1 : 0;
    QCOMPARE(meaning(topRow()) + " " + QString::number(topRow() + shift), top);
  }

  void savesTheRowsAsSysExOrText_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("sysEx");
    QTest::newRow(".syx") << "rows.syx"
                          << "" << true;
    QTest::newRow(".txt") << "rows.txt"
                          << "" << false;
    QTest::newRow("no suffix, text filter") << "rows"
                                            << "テキスト (*.txt)" << false;
  }

  void savesTheRowsAsSysExOrText()
  {
    QFETCH(QString, name);
    QFETCH(QString, filter);
    QFETCH(bool, sysEx);
    start();
    pickInput();
    hostOf(*form).ParaOut(18, 100);
    pickEntry(child<QComboBox>(*form, "Midi_out"), 2);
    hostOf(*form).ParaOut(99, -5);
    // Received: listed, but never sent.
    midi->receive(hex("F0 42 30 36 41 12 00 05 00 F7"));
    midi->receive(hex(kGmOnText));
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    hostOf(*form).ParaOut(18, 7);  // muted: never sent
    QTRY_COMPARE(rowCount(), 1 + 32 + 2 + 1 + 2 + 32 + 1 + 1);

    QTemporaryDir dir;
    answerSaveDialog(dir.filePath(name), filter);
    QTest::mouseClick(child<QPushButton>(*monitor, "MonitorSave"), Qt::LeftButton);
    const QString written =
        dir.filePath(sysEx ? name : QFileInfo(name).completeBaseName() + ".txt");
    const QByteArray bytes = readFile(written);
    if (sysEx) {
      QByteArray sent;
      for (const Message& message : midi->received()) {
        sent.append(reinterpret_cast<const char*>(message.data()), qsizetype(message.size()));
      }
      QCOMPARE(bytes.toHex(' ').toUpper(), sent.toHex(' ').toUpper());
    } else {
      const QStringList lines = QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
      QCOMPARE(lines.size(), rowCount());
      QStringList first = lines.first().split('\t');
      QCOMPARE(first.size(), 4);
      QCOMPARE(first.mid(1),
               (QStringList{"→ Port A", "F0 42 30 36 41 12 00 64 00 F7", "CH03 Level 100"}));
      QCOMPARE(lines.last().split('\t').mid(1),
               (QStringList{kMuted, "F0 42 30 36 41 12 00 07 00 F7", "CH03 Level 7"}));
      QCOMPARE(lines[36].split('\t').mid(1),
               (QStringList{"← Keys", "F0 42 30 36 41 12 00 05 00 F7", "(反映) CH03 Level 5"}));
    }
  }

  // Rows that would give an empty file: said so, and nothing written. With MIDI off, the resets
  // of the ports went out, but no System Exclusive message did; one received did not go out.
  void savingNothingSaysSoAndWritesNothing_data()
  {
    QTest::addColumn<bool>("midiOff");
    QTest::addColumn<bool>("heard");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("written");
    QTest::newRow("no rows, .syx") << false << false << "rows.syx" << false;
    QTest::newRow("no rows, .txt") << false << false << "rows.txt" << false;
    QTest::newRow("MIDI off, .syx") << true << false << "rows.syx" << false;
    QTest::newRow("MIDI off, .txt: the rows shown") << true << false << "rows.txt" << true;
    QTest::newRow("received only, .syx") << false << true << "rows.syx" << false;
    QTest::newRow("received only, .txt") << false << true << "rows.txt" << true;
  }

  void savingNothingSaysSoAndWritesNothing()
  {
    QFETCH(bool, midiOff);
    QFETCH(bool, heard);
    QFETCH(QString, name);
    QFETCH(bool, written);
    start();
    if (midiOff) {
      QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
      hostOf(*form).ParaOut(18, 7);
      QTRY_COMPARE(rowCount(), 32 + 1 + 1);
    }
    if (heard) {
      pickInput();
      midi->receive(hex("F0 42 30 36 41 12 00 05 00 F7"));
      QTRY_COMPARE(rowCount(), 1);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    ModalAnswers answers({chooseFile(path)});
    QTest::mouseClick(child<QPushButton>(*monitor, "MonitorSave"), Qt::LeftButton);
    QCOMPARE(answers.dialogs.size(), 1);
    QCOMPARE(answers.boxes,
             written ? QStringList{}
                     : QStringList{"Information Quillmere: 保存するメッセージがありません。"});
    QCOMPARE(QFileInfo::exists(path), written);
    if (written) {
      QCOMPARE(QString::fromUtf8(readFile(path)).count('\n'), rowCount());
    }
  }

  void ctrlCCopiesTheSelectedRows()
  {
    start();
    for (int value : {100, 101, 102}) {
      hostOf(*form).ParaOut(18, value);
    }
    QTRY_COMPARE(rowCount(), 3);
    QTableView* view = child<QTableView>(*monitor, "MonitorView");
    view->setFocus();
    view->selectRow(0);
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].endsWith("\t→ Port A\tF0 42 30 36 41 12 00 64 00 F7\tCH03 Level 100"));
    QVERIFY(lines[1].endsWith("\tCH03 Level 101"));
  }

  void itsTextsFollowTheProgramLanguage()
  {
    start();
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    hostOf(*form).ParaOut(18, 100);
    QTRY_COMPARE(rows().value(rowCount() - 1), QString(kMuted) + " | CH03 Level 100");
    English english;
    QCoreApplication::installTranslator(&english);
    // The change of language reaches each window on the next pass of the event loop.
    QTRY_COMPARE(monitor->windowTitle(), QString("MIDI Monitor"));
    const QAbstractItemModel* model = child<QTableView>(*monitor, "MonitorView")->model();
    const QStringList texts{monitor->windowTitle(),
                            model->headerData(0, Qt::Horizontal).toString(),
                            model->headerData(1, Qt::Horizontal).toString(),
                            child<QPushButton>(*monitor, "MonitorClear")->text(),
                            child<QPushButton>(*monitor, "MonitorPause")->text(),
                            rows().value(rowCount() - 1)};
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(texts, (QStringList{"MIDI Monitor", "Time", "Port", "Clear", "Pause",
                                 "(not sent: MIDI off) | CH03 Level 100"}));
    QTRY_COMPARE(monitor->windowTitle(), QString("MIDIモニタ"));
  }

  // The drivers' real errors, each once, newest last: those of the start-up before the monitor
  // was made, then each as it comes, from any thread. Notes (an API that is not there) stay off.
  void driverErrorsShowBelowTheList()
  {
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    midi->log.report(DriverLog::Kind::Note, "JACK: no server running");
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    monitor = form->findChild<MidiMonitor*>();
    QVERIFY(monitor != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(monitor));
    QVERIFY(!child<QLabel>(*monitor, "MonitorErrors")->isVisible());

    midi->log.report(DriverLog::Kind::Error, "ALSA: one");
    QTRY_VERIFY(child<QLabel>(*monitor, "MonitorErrors")->isVisible());
    QCOMPARE(child<QLabel>(*monitor, "MonitorErrors")->text(),
             QString("ドライバのエラー: ALSA: one"));
    for (const char* line : {"ALSA: two", "ALSA: one", "ALSA: three"}) {
      midi->log.report(DriverLog::Kind::Error, line);
    }
    std::thread([this] { midi->log.report(DriverLog::Kind::Error, "JACK: four"); }).join();
    QTRY_COMPARE(child<QLabel>(*monitor, "MonitorErrors")->text(),
                 QString("ドライバのエラー: ALSA: two\nドライバのエラー: ALSA: three\n"
                         "ドライバのエラー: JACK: four"));
    QCOMPARE(child<QLabel>(*monitor, "MonitorErrors")->toolTip(),
             QString("ALSA: one\nALSA: two\nALSA: three\nJACK: four"));
    // They are no messages: the list holds none of them.
    QCOMPARE(rowCount(), 0);

    // A monitor made again shows what came before it.
    stopEditor();
    startEditor();
    midi->log.report(DriverLog::Kind::Error, "ALSA: before");
    form->show();
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(child<MidiMonitor>(*form)));
    QCOMPARE(child<QLabel>(*child<MidiMonitor>(*form), "MonitorErrors")->text(),
             QString("ドライバのエラー: ALSA: before"));
    QVERIFY(child<QLabel>(*child<MidiMonitor>(*form), "MonitorErrors")->isVisible());
  }

  // The window's first size shows every row whole: its time, place, bytes and a typical
  // meaning, sent or received, in both languages and with a larger font than the system's.
  void theFirstSizeShowsTheRowsWhole_data()
  {
    QTest::addColumn<bool>("english");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("Japanese") << false << 1.0;
    QTest::newRow("English") << true << 1.0;
    QTest::newRow("Japanese, a larger font") << false << 1.5;
    QTest::newRow("English, a larger font") << true << 1.5;
  }

  void theFirstSizeShowsTheRowsWhole()
  {
    QFETCH(bool, english);
    QFETCH(qreal, scale);
    startEditor({"Port A"}, storedDevice(1));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (english) {
      child<QAction>(*form, "LangEn1")->trigger();
    }
    // Made as the View menu makes it, its list in the font asked for.
    MidiMonitor made(
        *output, [] { return false; }, &SettingsStore::open, child<TRecordPanel>(*form)->list(),
        form.get());
    monitor = &made;
    QFont font = child<QTableView>(made, "MonitorView")->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    child<QTableView>(made, "MonitorView")->setFont(font);
    made.show();
    QVERIFY(QTest::qWaitForWindowExposed(&made));
    // Its first size, as it opens where the room allows it (see test_monitor_place).
    made.resize(made.sizeHint());
    hostOf(*form).ParaOut(15, 3);  // the tone of part 16: "CH16 Tone A04:..."
    // Received: the same change, a note passed on by Thru, a damaged message.
    pickInput();
    child<QAction>(*form, "MidiThru1")->trigger();
    for (const char* heard : {"F0 42 30 36 41 0F 00 03 00 F7", "90 3C 64", "F0 42"}) {
      midi->receive(hex(heard));
    }
    midi->lose();
    hostOf(*form).ParaOut(18, 101);
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    hostOf(*form).ParaOut(18, 100);
    QTRY_COMPARE(meaning(rowCount() - 1), QString("CH03 Level 100"));
    const QAbstractItemModel* model = child<QTableView>(made, "MonitorView")->model();
    for (int row = 0; row < rowCount(); ++row) {
      for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex cell = model->index(row, column);
        QVERIFY2(shownWhole(*child<QTableView>(made, "MonitorView"), cell),
                 qPrintable(cell.data().toString()));
      }
    }
    monitor = nullptr;
  }

  // A change of language fits the columns to the new texts, except one the user sized by
  // dragging the edge of its head.
  void aColumnSizedByHandKeepsItsWidth()
  {
    start();
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    QTRY_COMPARE(meaning(rowCount() - 1), QString("Mode change"));
    QTableView& view = *child<QTableView>(*monitor, "MonitorView");
    QHeaderView* heads = view.horizontalHeader();
    const QModelIndex muted = view.model()->index(rowCount() - 1, MonitorModel::Place);
    const int fitted = heads->sectionSize(MonitorModel::Data);
    const int edge = heads->sectionViewportPosition(MonitorModel::Data) + fitted - 1;
    const int y = heads->height() / 2;
    QTest::mousePress(heads->viewport(), Qt::LeftButton, {}, {edge, y});
    QTest::mouseMove(heads->viewport(), {edge + 30, y});
    QTest::mouseRelease(heads->viewport(), Qt::LeftButton, {}, {edge + 30, y});
    QCOMPARE(heads->sectionSize(MonitorModel::Data), fitted + 30);

    // The windows follow a change of language on the next pass of the event loop.
    child<QAction>(*form, "LangEn1")->trigger();
    QTRY_COMPARE(monitor->windowTitle(), QString("MIDI Monitor"));
    QCOMPARE(muted.data().toString(), QString("(not sent: MIDI off)"));
    QCOMPARE(heads->sectionSize(MonitorModel::Data), fitted + 30);
    QVERIFY(shownWhole(view, muted));
    child<QAction>(*form, "LangJa1")->trigger();
    QTRY_COMPARE(monitor->windowTitle(), QString("MIDIモニタ"));
    QCOMPARE(muted.data().toString(), QString(kMuted));
    QVERIFY(shownWhole(view, muted));
  }

  // A text longer than its column gives ends in "..." and its cell's tooltip holds it whole; a
  // cell that shows its whole text has no tooltip.
  void aClippedTextIsWholeInItsTooltip()
  {
    const std::string name = "Port with a name far longer than any column should be, to show it";
    start({name});
    hostOf(*form).ParaOut(18, 100);
    QTRY_COMPARE(rowCount(), 1);
    QTableView& view = *child<QTableView>(*monitor, "MonitorView");
    const QModelIndex place = view.model()->index(0, MonitorModel::Place);
    QVERIFY(!shownWhole(view, place));
    QCOMPARE(tipOf(view, place), "→ " + QString::fromStdString(name));
    QCOMPARE(tipOf(view, view.model()->index(0, MonitorModel::Data)), QString());
  }

  void theWindowKeepsItsPlaceAndSize()
  {
    start();
    monitor->setGeometry(120, 90, 500, 300);
    const QRect placed = monitor->geometry();
    monitor->close();
    QVERIFY(settings->readBack({"--values"})
                .contains(QRegularExpression("MonitorGeometry: [0-9A-F]{2} ")));

    // The next run opens it where it was.
    restartEditor();
    form->show();
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(child<MidiMonitor>(*form)));
    QCOMPARE(child<MidiMonitor>(*form)->geometry(), placed);
  }
};

QTEST_MAIN(MonitorWindowTest)
#include "test_monitor_window.moc"
