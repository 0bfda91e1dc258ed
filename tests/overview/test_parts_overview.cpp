// The parts overview in the real main window: View > All Parts, its table's cells edited with
// the keys and the wheel (each column, the ends, typed values and refusals) with the exact
// messages each sends, the multi page and the table following each other, copy, paste and
// reset of parts with their undo steps, the marked row and the navigation of its heads, the
// cells' accessible names, both languages, the colours on light and dark palettes, what a
// change repaints and the window's stored place. Device 1 of the recording backend is open, so
// every message the window sends shows in received().
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "PaintLog.h"
#include "RecordingBackend.h"
#include "SetupGestures.h"
#include "WidgetTestKit.h"
#include "app/EditHistory.h"
#include "multi/MultiPage.h"
#include "overview/PartsDelegate.h"
#include "overview/PartsOverview.h"
#include "widgets/ClickLabel.h"

using namespace qm;
using namespace qm::test;

class PartsOverviewTest : public QObject, private EditorSession {
  Q_OBJECT

  QTemporaryDir dir_;
  TPartsOverview* overview = nullptr;
  QTableView* table = nullptr;

  // The editor on "Port A" with `more` stored, the overview opened with its keys.
  void start(const QByteArray& more = {})
  {
    startEditor({"Port A"}, storedDevice(1) + more);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    overview = form->findChild<TPartsOverview*>();
    QVERIFY(overview != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    QVERIFY(child<QAction>(*form, "PartsOverview1")->isChecked());
    table = child<QTableView>(*overview, "PartsTable");
    midi->clear();
  }

  // What went out since the last look.
  QStringList sent()
  {
    const QStringList messages = receivedHex(*midi);
    midi->clear();
    return messages;
  }

  // What a cell shows, the tone names' trailing spaces left off.
  QString cell(int part, int kind) const
  {
    return table->model()->index(part, kind).data().toString().trimmed();
  }
  QString line() const { return child<QLabel>(*overview, "PartsLine")->text(); }
  QString head(int part) const { return table->model()->headerData(part, Qt::Vertical).toString(); }
  const QUndoStack& steps() const { return child<EditHistory>(*form)->steps(); }
  QString undoText() const { return child<QAction>(*form, "Undo1")->text(); }

  // The overview in front with the keyboard in its table.
  void focusTable()
  {
    QVERIFY(bringToFront(*overview));
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
  }

  // A click on the cell, as the user picks it.
  void clickCell(int part, int kind)
  {
    focusTable();
    const QModelIndex index = table->model()->index(part, kind);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
    QCOMPARE(table->currentIndex(), index);
  }

  void clickHead(int part, Qt::KeyboardModifiers modifiers = {})
  {
    QHeaderView* heads = table->verticalHeader();
    QTest::mouseClick(heads->viewport(), Qt::LeftButton, modifiers,
                      QPoint(heads->width() / 2, heads->sectionViewportPosition(part) + 4));
  }

  void wheel(int notches)
  {
    const QPoint at = table->visualRect(table->currentIndex()).center();
    QWheelEvent event(at, table->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(table->viewport(), &event);
  }

  // Keys on the table, written as the tables write them: "Alt+Up", "Alt+PgDn", "Alt+Home",
  // "wheel up", "wheel down", "type 100" (the digits, then Enter), "keys 12" (digits only),
  // "Backspace", "Escape", "Enter", "Down".
  void press(const QString& what)
  {
    static const QMap<QString, Qt::Key> named{
        {"Up", Qt::Key_Up},         {"Down", Qt::Key_Down},           {"PgUp", Qt::Key_PageUp},
        {"PgDn", Qt::Key_PageDown}, {"Home", Qt::Key_Home},           {"End", Qt::Key_End},
        {"Enter", Qt::Key_Return},  {"Backspace", Qt::Key_Backspace}, {"Escape", Qt::Key_Escape},
        {"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},         {"F2", Qt::Key_F2}};
    if (what.startsWith("Alt+")) {
      QTest::keyClick(table, named.value(what.mid(4)), Qt::AltModifier);
    } else if (what == "wheel up" || what == "wheel down") {
      wheel(what == "wheel up" ? 1 : -1);
    } else if (what.startsWith("type ") || what.startsWith("keys ")) {
      QTest::keyClicks(table, what.mid(5));
      if (what.startsWith("type ")) {
        QTest::keyClick(table, Qt::Key_Return);
      }
    } else if (named.contains(what)) {
      QTest::keyClick(table, named.value(what));
    } else {
      QFAIL(qPrintable("no such key: " + what));
    }
  }

  // A shortcut where the keyboard focus is.
  void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
  {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key, modifiers);
  }

 private slots:
  void initTestCase() { QApplication::clipboard()->clear(); }

  void cleanup()
  {
    QApplication::setPalette(QApplication::style()->standardPalette());
    overview = nullptr;
    table = nullptr;
    stopEditor();
  }

  void opensWithEveryPartAtItsDefaults()
  {
    start();
    QCOMPARE(overview->windowTitle(), QString("全パート一覧"));
    QCOMPARE(table->model()->rowCount(), 16);
    QStringList columns;
    for (int kind = 0; kind < 8; ++kind) {
      columns << table->model()->headerData(kind, Qt::Horizontal).toString();
    }
    QCOMPARE(columns, (QStringList{"Tone", "Level", "Panpot", "Send C", "Send D", "TransPose",
                                   "Detune", "Bend Range"}));
    QStringList row;
    for (int kind = 0; kind < 8; ++kind) {
      row << cell(15, kind);
    }
    QCOMPARE(row, (QStringList{"G01:Piano", "127", "Center", "2", "2", "+00", "+00", "+02"}));
    QCOMPARE(head(0), QString("▶ CH01"));
    QCOMPARE(head(15), QString("CH16"));
    // Every cell and head in view: the window opens showing the whole table.
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(table->verticalScrollBar()->maximum(), 0);
    QCOMPARE(sent(), QStringList{});
    // The same item closes it.
    child<QAction>(*form, "PartsOverview1")->trigger();
    QVERIFY(!overview->isVisible());
  }

  // Each column, the keys, the ends, typed values and refusals: what each sends, what the cell
  // then shows and what the line under the table says.
  void cellEdits_data()
  {
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("said");
    const auto para = parameterChanges;
    const QString none;
    QTest::newRow("Tone up") << 0 << kTone << QStringList{"Alt+Up"} << para({"00 00 66 00"})
                             << "G02:BritePiano" << none;
    QTest::newRow("Tone to the top")
        << 1 << kTone << QStringList{"Alt+End"} << para({"01 00 6C 01"}) << "136:Orch Kit" << none;
    QTest::newRow("Tone typed 0") << 2 << kTone << QStringList{"type 0"} << para({"02 00 00 00"})
                                  << "***:Timbre OFF" << none;
    QTest::newRow("Level down") << 0 << kLevel << QStringList{"Alt+Down"} << para({"10 00 7E 00"})
                                << "126" << none;
    QTest::newRow("Level a page down")
        << 0 << kLevel << QStringList{"Alt+PgDn"} << para({"10 00 7E 00"}) << "126" << none;
    QTest::newRow("Level to the bottom")
        << 15 << kLevel << QStringList{"Alt+Home"} << para({"1F 00 00 00"}) << "0" << none;
    QTest::newRow("Level already at the top")
        << 0 << kLevel << QStringList{"Alt+Up", "Alt+PgUp", "Alt+End", "wheel up"} << QStringList{}
        << "127" << none;
    QTest::newRow("Level typed 100")
        << 2 << kLevel << QStringList{"type 100"} << para({"12 00 64 00"}) << "100" << none;
    QTest::newRow("Level typed 128")
        << 2 << kLevel << QStringList{"type 128"} << QStringList{} << "127"
        << "CH03 Level: 128 は範囲外です (0 から 127 まで)";
    QTest::newRow("Level wheel down twice")
        << 3 << kLevel << QStringList{"wheel down", "wheel down"}
        << para({"13 00 7E 00", "13 00 7D 00"}) << "125" << none;
    QTest::newRow("Panpot typed -1")
        << 0 << kPanpot << QStringList{"type -1"} << para({"20 00 7F 7F"}) << "OFF" << none;
    QTest::newRow("Panpot to both ends")
        << 0 << kPanpot << QStringList{"Alt+Home", "Alt+End"}
        << para({"20 00 7F 7F", "20 00 1F 00"}) << "Program" << none;
    QTest::newRow("Panpot wheel up")
        << 0 << kPanpot << QStringList{"wheel up"} << para({"20 00 10 00"}) << "B1" << none;
    QTest::newRow("Send C a page up")
        << 4 << kSendC << QStringList{"Alt+PgUp"} << para({"34 00 03 00"}) << "3" << none;
    QTest::newRow("Send D to Program")
        << 0 << kSendD << QStringList{"Alt+End"} << para({"40 00 0A 00"}) << "Program" << none;
    QTest::newRow("TransPose typed -24")
        << 15 << kTransPose << QStringList{"type -24"} << para({"5F 00 68 7F"}) << "-24" << none;
    QTest::newRow("TransPose typed -25")
        << 15 << kTransPose << QStringList{"type -25"} << QStringList{} << "+00"
        << "CH16 TransPose: -25 は範囲外です (-24 から 24 まで)";
    QTest::newRow("Detune up twice") << 0 << kDetune << QStringList{"Alt+Up", "Alt+Up"}
                                     << para({"60 00 01 00", "60 00 02 00"}) << "+02" << none;
    QTest::newRow("Detune typed a minus alone")
        << 0 << kDetune << QStringList{"type -"} << QStringList{} << "+00"
        << "CH01 Detune: 「-」は数ではありません";
    QTest::newRow("Bend Range down")
        << 0 << kBendRange << QStringList{"Alt+Down"} << para({"70 00 01 00"}) << "+01" << none;
    QTest::newRow("Bend Range typed, then Escape")
        << 0 << kBendRange << QStringList{"keys 5", "Escape", "Enter"} << QStringList{} << "+02"
        << "CH01 Bend Range: 数を入力してから Enter を押してください";
    QTest::newRow("Bend Range typed with a Backspace")
        << 0 << kBendRange << QStringList{"keys 12", "Backspace", "Enter"} << para({"70 00 01 00"})
        << "+01" << none;
    QTest::newRow("Level typed at length")
        << 2 << kLevel << QStringList{"type 1234567890123456"} << QStringList{} << "127"
        << "CH03 Level: 123456789012 は範囲外です (0 から 127 まで)";
    QTest::newRow("Bend Range typed, shown while typed")
        << 0 << kBendRange << QStringList{"keys -1"} << QStringList{} << "+02"
        << "入力: -1";
  }

  void cellEdits()
  {
    QFETCH(int, part);
    QFETCH(int, kind);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, messages);
    QFETCH(QString, shown);
    QFETCH(QString, said);
    start();
    clickCell(part, kind);
    for (const QString& key : keys) {
      press(key);
    }
    QCOMPARE(sent(), messages);
    QCOMPARE(cell(part, kind), shown);
    QCOMPARE(line(), said);
    QCOMPARE(child<TMultiPage>(*form, "Part")->partPara().get(part, kind),
             table->model()->index(part, kind).data(Qt::UserRole).toInt());
  }

  // One undo step for each run of changes of one cell; undo goes to the part as for any step
  // on another part, with the messages of that.
  void aRunOfOneCellIsOneStep()
  {
    start();
    clickCell(2, kLevel);
    for (const char* key : {"Alt+Down", "Alt+Down", "wheel down"}) {
      press(key);
    }
    QCOMPARE(steps().count(), 1);
    QCOMPARE(undoText(), QString("元に戻す: CH03 Level(&U)"));
    press("Down");
    press("Alt+Down");
    press("Up");
    press("Alt+Down");
    QCOMPARE(steps().count(), 3);
    sent();

    shortcut(Qt::Key_Z);
    // "-"/"+"'s way to CH03: its Level bar moves (123 from 127), then the kind the page sent
    // last (Tone: the overview's changes leave it) once more; then the value back.
    QCOMPARE(sent(), parameterChanges({"12 00 7B 00", "02 00 65 00", "12 00 7C 00"}));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("03"));
    QCOMPARE(cell(2, kLevel), QString("124"));
    QCOMPARE(head(2), QString("▶ CH03"));
  }

  // The part shown: its bar and label follow without sending again; its radio buttons and the
  // bottom panel's name stay.
  void theMultiPageFollowsWithoutSending()
  {
    start();
    clickCell(0, kDetune);
    press("type -7");
    QCOMPARE(sent(), parameterChanges({"60 00 79 7F"}));
    QCOMPARE(child<QScrollBar>(*form, "SC7")->value(), -7);
    QCOMPARE(child<QLabel>(*form, "Detune")->text(), QString("-07"));
    QVERIFY(child<QRadioButton>(*form, "r1")->isChecked());
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    // Another part's change leaves the page as it is.
    clickCell(1, kDetune);
    press("type 9");
    QCOMPARE(sent(), parameterChanges({"61 00 09 00"}));
    QCOMPARE(child<QScrollBar>(*form, "SC7")->value(), -7);
  }

  // "+" sends the kind of the page's own last change again, not the overview's.
  void plusAndMinusKeepThePagesKind_data()
  {
    QTest::addColumn<int>("part");
    QTest::addColumn<QStringList>("messages");
    // CH02's Level bar moves back to 127, then Level, the page's kind, once more.
    QTest::newRow("another part") << 4 << parameterChanges({"11 00 7F 00", "11 00 7F 00"});
    // CH02's Tone bar moves too, from CH01's raised Tone.
    QTest::newRow("the part shown")
        << 0 << parameterChanges({"01 00 65 00", "11 00 7F 00", "11 00 7F 00"});
  }

  void plusAndMinusKeepThePagesKind()
  {
    QFETCH(int, part);
    QFETCH(QStringList, messages);
    start();
    QVERIFY(moveTo(child<QScrollBar>(*form, "SC2"), 126));
    clickCell(part, kTone);
    press("Alt+Up");
    sent();
    QVERIFY(bringToFront(*form));
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    QCOMPARE(sent(), messages);
  }

  // A change of the page's own after one from the overview takes the kind back, even where it
  // builds the same message as the overview's.
  void thePagesOwnChangeTakesTheKindBack()
  {
    start();
    clickCell(0, kLevel);
    press("type 100");
    QVERIFY(bringToFront(*form));
    QScrollBar* level = child<QScrollBar>(*form, "SC2");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Left);
    QTest::keyClick(level, Qt::Key_Right);
    sent();
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    QCOMPARE(sent(), parameterChanges({"11 00 7F 00", "11 00 7F 00"}));
  }

  // The window's texts follow a switch of the language while it is open; the table's are the
  // instrument's own and stay.
  void followsALanguageSwitch()
  {
    start();
    clickCell(1, kLevel);
    press("keys 12");
    child<QAction>(*form, "LangEn1")->trigger();
    QTRY_COMPARE(overview->windowTitle(), QString("All Parts"));
    QCOMPARE(table->model()->headerData(3, Qt::Vertical, Qt::ToolTipRole).toString(),
             QString("Double-click or Enter shows this part on the multi page"));
    QCOMPARE(cell(1, kLevel), QString("127"));
    QCOMPARE(head(0), QString("▶ CH01"));
    // What was typed is dropped with its Japanese line.
    QCOMPARE(line(), QString());
    press("Enter");
    QCOMPARE(sent(), QStringList{});
    QCOMPARE(line(), QString("CH02 Level: type a number, then press Enter"));
  }

  // The table follows every other change of the setup.
  void theTableFollows_data()
  {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a bar") << "bar" << 0 << kLevel << "100";
    QTest::newRow("Init") << "Init" << 0 << kLevel << "127";
    QTest::newRow("undo") << "undo" << 0 << kLevel << "127";
    QTest::newRow("redo") << "redo" << 0 << kLevel << "100";
    QTest::newRow("an opened setup") << "open" << 4 << kLevel << "50";
    QTest::newRow("the input followed") << "input" << 4 << kLevel << "50";
    QTest::newRow("the map") << "map" << 0 << kTone << "A00:PipeDreams";
  }

  void theTableFollows()
  {
    QFETCH(QString, gesture);
    QFETCH(int, part);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    start();
    midi->inputPorts = {"Keys"};
    QVERIFY(bringToFront(*form));
    QVERIFY(moveTo(child<QScrollBar>(*form, "SC2"), 100));
    if (gesture == "Init") {
      QTest::mouseClick(child<QPushButton>(*form, "PInit"), Qt::LeftButton);
    } else if (gesture == "undo" || gesture == "redo") {
      shortcut(Qt::Key_Z);
      if (gesture == "redo") {
        shortcut(Qt::Key_Y);
      }
    } else if (gesture == "open") {
      Setup opened;
      opened.parts.set(4, kLevel, 50);
      const QString path = dir_.filePath("opened.syx");
      QVERIFY(writeSetupSyx(path, opened));
      ModalAnswers answers({chooseFile(path)});
      shortcut(Qt::Key_O);
      QCOMPARE(answers.boxes, QStringList{});
    } else if (gesture == "input") {
      child<QAction>(*form, "RefreshPorts1")->trigger();
      for (QAction* item : child<QMenu>(*form, "MidiIn1")->actions()) {
        if (item->text() == "Keys") {
          item->trigger();
        }
      }
      midi->receive(hex("F0 42 30 36 41 14 00 32 00 F7"));
      QTRY_COMPARE(cell(part, kind), shown);
    } else if (gesture == "map") {
      QVERIFY(moveTo(child<QScrollBar>(*form, "SC1"), 1));
      QTest::mouseClick(child<TClickLabel>(*form, "MapName"), Qt::LeftButton);
    }
    QCOMPARE(cell(part, kind), shown);
  }

  // The marked row is the part the multi page shows; a double click on a row head, or Enter on
  // a row chosen by its head, shows that part as "+" and "-" reach it: each bar that moves
  // sends, then the page's kind once more.
  void theMarkedRowAndTheHeadsNavigation()
  {
    start();
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    QCOMPARE(head(0), QString("CH01"));
    QCOMPARE(head(1), QString("▶ CH02"));
    clickCell(3, kLevel);
    press("type 100");
    sent();

    QHeaderView* heads = table->verticalHeader();
    QTest::mouseDClick(heads->viewport(), Qt::LeftButton, {},
                       QPoint(heads->width() / 2, heads->sectionViewportPosition(3) + 4));
    QCOMPARE(sent(), parameterChanges({"13 00 64 00", "03 00 65 00"}));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("04"));
    QCOMPARE(head(3), QString("▶ CH04"));
    QCOMPARE(head(1), QString("CH02"));

    // The keyboard's way: Left of the first column is the row's head, Enter shows its part.
    clickCell(5, kTone);
    press("Left");
    press("Enter");
    QCOMPARE(sent(), parameterChanges({"15 00 7F 00", "05 00 65 00"}));
    QCOMPARE(head(5), QString("▶ CH06"));
    // The head chosen with the mouse.
    focusTable();
    clickHead(0);
    press("Enter");
    QCOMPARE(sent(), parameterChanges({"00 00 65 00"}));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("01"));
  }

  // F2 or Enter on a Tone cell opens the tone picker for that part.
  void theTonePickerChoosesForThePartOfTheCell_data()
  {
    QTest::addColumn<QString>("key");
    QTest::newRow("F2") << "F2";
    QTest::newRow("Enter") << "Enter";
  }

  void theTonePickerChoosesForThePartOfTheCell()
  {
    QFETCH(QString, key);
    start();
    clickCell(6, kTone);
    QString title;
    QTimer::singleShot(0, this, [&] {
      QWidget* picker = QApplication::activeModalWidget();
      QVERIFY(picker != nullptr);
      title = picker->windowTitle();
      auto* filter = child<QLineEdit>(*picker, "ToneFilter");
      QTest::keyClicks(filter, "Timbre");
      QTest::keyClick(filter, Qt::Key_Return);
    });
    press(key);
    QCOMPARE(title, QString("音色の選択"));
    QCOMPARE(sent(), parameterChanges({"06 00 00 00"}));
    QCOMPARE(cell(6, kTone), QString("***:Timbre OFF"));
  }

  // Copy takes the current row (or, with the table not in use, the shown part) as one line of
  // the eight numbers; paste sets every selected row, one undo step named for the parts.
  void copyAndPaste()
  {
    start();
    clickCell(2, kPanpot);
    press("type -1");
    press("Right");
    press("type 10");
    sent();
    shortcut(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("101\t127\t-1\t10\t2\t0\t0\t2"));

    // Rows CH05 to CH07 chosen by their heads, CH06 different already in Send C.
    clickCell(5, kSendC);
    press("type 10");
    sent();
    clickHead(4);
    clickHead(6, Qt::ShiftModifier);
    shortcut(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(sent(), parameterChanges({"24 00 7F 7F", "34 00 0A 00", "25 00 7F 7F", "26 00 7F 7F",
                                       "36 00 0A 00"}));
    QCOMPARE(cell(6, kPanpot), QString("OFF"));
    QCOMPARE(undoText(), QString("元に戻す: 3 パートに貼り付け(&U)"));

    shortcut(Qt::Key_Z);
    // Put back as it was made: part after part, without going to any of them.
    QCOMPARE(sent(), parameterChanges({"24 00 0F 00", "34 00 02 00", "25 00 0F 00", "26 00 0F 00",
                                       "36 00 02 00"}));
    QCOMPARE(child<QLabel>(*form, "CH")->text(), QString("01"));
    QCOMPARE(cell(5, kSendC), QString("Program"));
    shortcut(Qt::Key_Y);
    QCOMPARE(sent().size(), 5);

    // From the main window's menu, the table not in use: the shown part, CH01.
    QVERIFY(bringToFront(*form));
    child<QAction>(*form, "PastePart1")->trigger();
    QCOMPARE(sent(), parameterChanges({"20 00 7F 7F", "30 00 0A 00"}));
    QCOMPARE(child<QLabel>(*form, "Pan")->text(), QString("OFF"));
    QCOMPARE(undoText(), QString("元に戻す: CH01 貼り付け(&U)"));
    QApplication::clipboard()->setText("1\t2\t3\t4\t5\t6\t7\t8");
    child<QAction>(*form, "CopyPart1")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("101\t127\t-1\t10\t2\t0\t0\t2"));
  }

  // All rows chosen: a paste to all parts.
  void pasteToAllParts()
  {
    start();
    QApplication::clipboard()->setText("1\t100\t15\t2\t2\t0\t0\t2\n");
    focusTable();
    shortcut(Qt::Key_A);
    shortcut(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QStringList expected;
    for (int part = 0; part < 16; ++part) {
      const QString p = QString("%1").arg(part, 2, 16, QLatin1Char('0')).toUpper();
      const QString l = QString("%1").arg(16 + part, 2, 16, QLatin1Char('0')).toUpper();
      expected << p + " 00 01 00" << l + " 00 64 00";
    }
    QCOMPARE(sent(), parameterChanges(expected));
    QCOMPARE(steps().count(), 1);
    QCOMPARE(undoText(), QString("元に戻す: 16 パートに貼り付け(&U)"));
  }

  // Text that is not eight numbers in their ranges is refused, saying which value is wrong;
  // nothing changes.
  void badTextIsRefused_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    QTest::newRow("seven values")
        << "1\t2\t3\t4\t5\t6\t7"
        << "Warning Quillmere: 貼り付けられるのは 8 個の数です (Tone から Bend Range "
           "まで、タブ区切り)。クリップボードには 7 個の値があります。";
    QTest::newRow("a name")
        << "Piano\t127\t15\t2\t2\t0\t0\t2"
        << "Warning Quillmere: 1 番目の値 (Tone) 「Piano」は整数ではありません。";
    QTest::newRow("Bend Range too high")
        << "101\t127\t15\t2\t2\t0\t0\t13"
        << "Warning Quillmere: 8 番目の値 (Bend Range) 13 は範囲外です (-12 から 12 まで)。";
  }

  void badTextIsRefused()
  {
    QFETCH(QString, text);
    QFETCH(QString, box);
    start();
    QApplication::clipboard()->setText(text);
    clickCell(3, kLevel);
    ModalAnswers answers;
    shortcut(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answers.boxes, QStringList{box});
    QCOMPARE(sent(), QStringList{});
    QCOMPARE(steps().count(), 0);
  }

  // The chosen rows back to the instrument's defaults, values only: the port is not reset.
  void resetPartsSetsTheDefaults()
  {
    start();
    clickCell(1, kDetune);
    press("type 5");
    clickCell(2, kTone);
    press("type 7");
    clickCell(2, kLevel);
    press("type 3");
    sent();
    clickHead(1);
    clickHead(2, Qt::ShiftModifier);
    // The context menu of a right click in the selection, with the Edit menu's three entries.
    QStringList entries;
    QTimer::singleShot(0, this, [&] {
      auto* context = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(context != nullptr);
      for (QAction* entry : context->actions()) {
        entries << entry->objectName();
      }
      pickInMenu(*context, context->actions().value(2));
    });
    const QPoint at = table->visualRect(table->model()->index(2, kLevel)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, table->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(table->viewport(), &click);
    QCOMPARE(entries, (QStringList{"CopyPart1", "PastePart1", "ResetParts1", "", "MidiLearn",
                                   "MidiForget"}));
    // Values only: no reset, close or open of the port, as "Init" makes.
    QCOMPARE(joinCalls(midi->calls()), std::string("send send send"));
    QCOMPARE(sent(), parameterChanges({"61 00 00 00", "02 00 65 00", "12 00 7F 00"}));
    QCOMPARE(undoText(), QString("元に戻す: 2 パートを初期値に戻す(&U)"));
  }

  // A screen reader names each cell by its part, its parameter and what it shows.
  void cellsHaveAccessibleNames()
  {
    start();
    clickCell(2, kLevel);
    press("type 100");
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    QVERIFY(view != nullptr && view->tableInterface() != nullptr);
    QCOMPARE(view->tableInterface()->cellAt(2, kLevel)->text(QAccessible::Name),
             QString("CH03 Level 100"));
    QCOMPARE(view->tableInterface()->cellAt(0, kPanpot)->text(QAccessible::Name),
             QString("CH01 Panpot Center"));
    QCOMPARE(view->tableInterface()->cellAt(15, kTone)->text(QAccessible::Name),
             QString("CH16 Tone G01:Piano"));
  }

  // Both languages: the window's texts, the refusals and the undo steps' names, the counts in
  // their plural forms in English.
  void bothLanguages_data()
  {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Japanese") << QByteArray("ja")
                              << QStringList{"全パート一覧",
                                             "全パート一覧(&P)",
                                             "パートをコピー(&C)",
                                             "パートに貼り付け(&P)",
                                             "パートを初期値に戻す(&D)",
                                             "CH02 Level: 200 は範囲外です (0 から 127 まで)",
                                             "元に戻す: 2 パートに貼り付け(&U)",
                                             "元に戻す: CH02 初期値に戻す(&U)",
                                             "元に戻す: 16 パートを初期値に戻す(&U)",
                                             "クリップボードには 1 個の値があります。"};
    QTest::newRow("English") << QByteArray("en")
                             << QStringList{"All Parts",
                                            "All &Parts",
                                            "&Copy Part",
                                            "&Paste to Parts",
                                            "Reset Parts to &Defaults",
                                            "CH02 Level: 200 is out of range (0 to 127)",
                                            "&Undo Paste to 2 parts",
                                            "&Undo CH02 Reset",
                                            "&Undo Reset 16 parts",
                                            "The clipboard holds 1 value."};
  }

  void bothLanguages()
  {
    QFETCH(QByteArray, language);
    QFETCH(QStringList, texts);
    start("Language=" + language + "\n");
    QStringList shown{overview->windowTitle(), child<QAction>(*form, "PartsOverview1")->text(),
                      child<QAction>(*form, "CopyPart1")->text(),
                      child<QAction>(*form, "PastePart1")->text(),
                      child<QAction>(*form, "ResetParts1")->text()};
    clickCell(1, kLevel);
    press("type 200");
    shown << line();
    QApplication::clipboard()->setText("1\t100\t15\t2\t2\t0\t0\t2");
    clickHead(1);
    clickHead(2, Qt::ShiftModifier);
    shortcut(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    shown << undoText();
    clickHead(1);
    child<QAction>(*form, "ResetParts1")->trigger();
    // Triggered from the menu bar's item with the table in use: still the table's rows.
    shown << undoText();
    focusTable();
    shortcut(Qt::Key_A);
    child<QAction>(*form, "ResetParts1")->trigger();
    shown << undoText();
    QApplication::clipboard()->setText("7");
    ModalAnswers answers;
    shortcut(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(answers.boxes.size(), 1);
    shown << (answers.boxes.constFirst().endsWith(texts.last()) ? texts.last()
                                                                : answers.boxes.constFirst());
    QCOMPARE(shown, texts);
  }

  // The text reads on its bar and on its cell, selected or not, in light and dark palettes.
  void barsReadOnEitherPalette_data()
  {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << darkPalette();
  }

  void barsReadOnEitherPalette()
  {
    QFETCH(QPalette, palette);
    start();
    QApplication::setPalette(palette);
    clickCell(3, kSendC);
    settle(overview);
    const QImage picture = table->viewport()->grab().toImage();
    for (const bool selected : {false, true}) {
      const CellColours colours = cellColours(table->palette(), selected);
      QVERIFY2(contrastRatio(colours.ink, colours.ground) >= 4.5,
               qPrintable(colours.ground.name()));
      QVERIFY2(contrastRatio(colours.ink, colours.bar) >= 4.5, qPrintable(colours.bar.name()));
      QVERIFY(colours.bar != colours.ground);
    }
    const CellColours plain = cellColours(table->palette(), false);
    const CellColours chosen = cellColours(table->palette(), true);
    // Level 127 fills its cell; Send C 2 fills a fifth from the left; Panpot Center has none.
    const QRect level = table->visualRect(table->model()->index(0, kLevel));
    const auto at = [&](int x, int y) { return picture.pixelColor(x, y).rgb(); };
    QCOMPARE(at(level.left() + 3, level.top() + 3), plain.bar.rgb());
    QCOMPARE(at(level.right() - 3, level.bottom() - 3), plain.bar.rgb());
    const QRect send = table->visualRect(table->model()->index(3, kSendC));
    QCOMPARE(at(send.left() + 3, send.top() + 3), chosen.bar.rgb());
    QCOMPARE(at(send.right() - 3, send.top() + 3), chosen.ground.rgb());
    const QRect pan = table->visualRect(table->model()->index(0, kPanpot));
    QCOMPARE(at(pan.left() + 3, pan.top() + 3), plain.ground.rgb());
  }

  // A bar moved on the multi page repaints only its cell of the overview.
  void aBarChangeRepaintsOnlyItsCell()
  {
    start();
    settle(overview);
    QScrollBar* bar = child<QScrollBar>(*form, "SC3");
    bar->setFocus();
    PaintLog log(overview);
    QTest::keyClick(bar, Qt::Key_Right);
    settle(form.get());
    settle(overview);
    const QRect cellRect = table->visualRect(table->model()->index(0, kPanpot))
                               .translated(table->viewport()->mapTo(overview, QPoint()));
    QVERIFY(log.drew(table->viewport()));
    const QStringList outside = log.outside(cellRect);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
    QCOMPARE(cell(0, kPanpot), QString("B1"));
  }

  // Its place and size are kept as "OverviewGeometry" when it closes.
  void theWindowKeepsItsPlaceAndSize()
  {
    start();
    overview->setGeometry(40, 70, 700, 420);
    const QRect placed = overview->geometry();
    overview->close();
    QVERIFY(!child<QAction>(*form, "PartsOverview1")->isChecked());
    QVERIFY(settings->readBack({"--values"})
                .contains(QRegularExpression("OverviewGeometry: [0-9A-F]{2} ")));

    restartEditor();
    form->show();
    child<QAction>(*form, "PartsOverview1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(child<TPartsOverview>(*form)));
    QCOMPARE(child<TPartsOverview>(*form)->geometry(), placed);
  }
};

QTEST_MAIN(PartsOverviewTest)
#include "test_parts_overview.moc"
