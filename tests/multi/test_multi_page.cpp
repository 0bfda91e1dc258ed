// The "Tr.Multi" page in the real main window: the eight bars and their radio buttons, "+" and
// "-", "Init" and the program-name map, with a recording MIDI backend whose device 0 is open.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <utility>
#include <vector>

#include "EditorSession.h"
#include "PaintLog.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "multi/MultiPage.h"

using namespace qm;
using namespace qm::test;

// Bar moves made before the step under test: bar name and the position to reach.
using Edits = std::vector<std::pair<QString, int>>;
// Makes Edits known to Qt's meta-type system, through which addColumn() and QFETCH carry the moves
// of a data row.
Q_DECLARE_METATYPE(Edits)

class MultiPageTest : public QObject, private EditorSession {
  Q_OBJECT

 private:
  // Belongs to the window of the running test; start() looks it up anew each time, so it must not
  // be used before start().
  TMultiPage* page = nullptr;

  // Starts the window with device 0 ("Port A") stored, and any further stored lines; forgets
  // the start-up traffic.
  void start(const QByteArray& moreSettings = {})
  {
    // Stored device numbers count from 1, so 1 means device 0. The further settings are appended
    // as they are and must be complete lines with their line ends.
    startEditor({"Port A"}, storedDevice(1) + moreSettings);
    page = child<TMultiPage>(*form, "Part");
    form->show();
    // A widget has the keyboard focus only in an active window, and the key tests below depend on
    // that focus.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The switch must be on here, or the tests that expect no message would pass merely because
    // the output is muted.
    QVERIFY(child<QCheckBox>(*form, "EXC_SW")->isChecked());
    midi->clear();
  }

  // Joins the backend's calls in the order they were made, so that one comparison covers both
  // which calls came and their sequence.
  QString calls() const
  {
    QStringList all;
    for (const std::string& call : midi->calls()) {
      all << QString::fromStdString(call);
    }
    return all.join(' ');
  }

  // Searches below the page only and returns null for an unknown name, which
  // startShowsPartOneAtTheDefaults() checks for each of the eight bars.
  QScrollBar* bar(const QString& name) const { return page->findChild<QScrollBar*>(name); }

  // Makes the moves in the given order, which matters because the last one decides the kind a
  // later step repeats. Stops at the first bar that does not reach its position.
  bool edit(const Edits& edits)
  {
    for (const auto& [name, position] : edits) {
      if (!moveTo(bar(name), position)) {
        return false;
      }
    }
    return true;
  }

  // QTest delivers each click directly to the button, so messages and labels can be compared as
  // soon as this returns.
  void press(QPushButton* button, int times = 1)
  {
    for (int i = 0; i < times; ++i) {
      QTest::mouseClick(button, Qt::LeftButton);
    }
  }

  // Collects every checked button instead of stopping at the first: none gives an empty text and
  // two give "r1 r7", so comparing with a single name also proves that exactly one is checked.
  QString checkedRadio() const
  {
    QStringList checked;
    for (auto* radio : page->findChildren<QRadioButton*>()) {
      if (radio->isChecked()) {
        checked << radio->objectName();
      }
    }
    return checked.join(' ');
  }

  // The stored settings as the next run of the program reads them: "device map name".
  QString readBack() const { return settings->readBack(); }

 private slots:
  // Qt Test calls this after each test function and each data row, also after a failed one, so
  // every start() builds on a closed session.
  void cleanup() { stopEditor(); }

  // Expects part 1 on screen with labels, bars and selection agreeing on the defaults. The tone
  // text is compared without the trailing spaces that toneLabel(101) has, so it is not the text a
  // moved bar would write.
  void startShowsPartOneAtTheDefaults()
  {
    start();
    QCOMPARE(child<QTabWidget>(*form, "PC")->currentWidget(), page);
    QCOMPARE(page->objectName(), QString("Part"));
    const std::pair<const char*, const char*> labels[] = {
        {"Label27", "CH"}, {"CH", "01"},      {"MapName", "05R/W Map"}, {"ToneName", "G01:Piano"},
        {"Lv", "127"},     {"Pan", "Center"}, {"SendC", "2"},           {"SendD", "2"},
        {"Trans", "+00"},  {"Detune", "+00"}, {"Bend", "+02"},
    };
    for (const auto& [name, text] : labels) {
      // Searching inside GroupBox2 also checks that the label lies in the box and not elsewhere on
      // the page.
      auto* label = child<QGroupBox>(*page, "GroupBox2")->findChild<QLabel*>(name);
      QVERIFY2(label != nullptr, name);
      QCOMPARE(label->text(), QString(text));
    }
    struct BarStart {
      const char* bar;
      const char* radio;
      const char* caption;
      int min, max, value;
    };
    // In kind order, with the range of each bar reaching exactly the values its label can name:
    // Panpot runs from -1 (OFF) to 31 (Program), Tone from 0 (Timbre OFF) to 236.
    const BarStart bars[] = {
        {"SC1", "r1", "Tone", 0, 236, 101},  {"SC2", "r2", "Level", 0, 127, 127},
        {"SC3", "r3", "Panpot", -1, 31, 15}, {"SC4", "r4", "Send C", 0, 10, 2},
        {"SC5", "r5", "Send D", 0, 10, 2},   {"SC6", "r6", "TransPose", -24, 24, 0},
        {"SC7", "r7", "Detune", -50, 50, 0}, {"SC8", "r8", "Bend Range", -12, 12, 2},
    };
    for (const BarStart& row : bars) {
      QScrollBar* scrollBar = bar(row.bar);
      QVERIFY2(scrollBar != nullptr, row.bar);
      QCOMPARE(scrollBar->orientation(), Qt::Horizontal);
      QCOMPARE(scrollBar->minimum(), row.min);
      QCOMPARE(scrollBar->maximum(), row.max);
      QCOMPARE(scrollBar->value(), row.value);
      auto* radio = child<QGroupBox>(*page, "GroupBox2")->findChild<QRadioButton*>(row.radio);
      QVERIFY2(radio != nullptr, row.radio);
      QCOMPARE(radio->text(), QString(row.caption));
    }
    QCOMPARE(checkedRadio(), QString("r1"));
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    QVERIFY(receivedHex(*midi).isEmpty());
  }

  // Drags the Detune thumb and compares three records of it: the positions the bar reported, the
  // messages that went out and the state of the page at the end. Every reported position must have
  // its own message, not just the one where the thumb is released.
  void draggingAThumbSendsEveryPositionForTheShownPart()
  {
    start();
    // Starts at -1 so that a button that is never checked cannot be mistaken for one checked
    // before the first message, which gives 0.
    qsizetype sentWhenChecked = -1;
    QString selectWhenChecked;
    connect(child<QRadioButton>(*page, "r7"), &QRadioButton::toggled, this, [&](bool checked) {
      if (checked) {
        sentWhenChecked = midi->received().size();
        selectWhenChecked = child<QLabel>(*form, "Select")->text();
      }
    });
    QSignalSpy positions(child<QScrollBar>(*page, "SC7"), &QScrollBar::valueChanged);

    const QPoint grab =
        barPart(child<QScrollBar>(*page, "SC7"), QStyle::SC_ScrollBarSlider).center();
    QTest::mousePress(child<QScrollBar>(*page, "SC7"), Qt::LeftButton, {}, grab);
    // Each distance is measured from the point where the thumb was grabbed, not from the previous
    // move. The last one lies far beyond the bar's end.
    for (const int dx : {-8, -20, -35, -400}) {
      QTest::mouseMove(child<QScrollBar>(*page, "SC7"), grab + QPoint(dx, 0));
    }
    QTest::mouseRelease(child<QScrollBar>(*page, "SC7"), Qt::LeftButton, {},
                        grab + QPoint(-400, 0));

    // The positions the toolkit reported, one for each move that changed it: further left each
    // time, down to Min, where the last move changes nothing. Each of them goes out.
    QList<int> reported;
    for (const QList<QVariant>& position : positions) {
      reported << position.at(0).toInt();
    }
    QCOMPARE(reported, (QList<int>{-14, -34, -50}));
    // The first byte is the parameter number, 6 * 16 + 0 = 0x60. The value follows as 14 bits, low
    // seven first: -14 is 0x3FF2, which splits into 72 and 7F; -50 is 0x3FCE, which gives 4E and
    // 7F.
    QCOMPARE(receivedHex(*midi), parameterChanges({"60 00 72 7F", "60 00 5E 7F", "60 00 4E 7F"}));
    // The radio button and Select change before the first message goes out.
    QCOMPARE(sentWhenChecked, qsizetype(0));
    QCOMPARE(selectWhenChecked, QString("Detune"));
    QCOMPARE(checkedRadio(), QString("r7"));
    QCOMPARE(child<QLabel>(*page, "Detune")->text(), QString("-50"));
    QCOMPARE(page->partPara().get(0, 6), -50);
  }

  // Each row presses one key on a bar at its default and gives the value, label, selection and
  // messages that must follow.
  void keysStepAFocusedBar_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Level Left") << "SC2" << int(Qt::Key_Left) << 126 << "126"
                                << "Level" << parameterChanges({"10 00 7E 00"});
    // Level starts at its maximum of 127, so End changes nothing: no message goes out and the
    // selection stays on Tone instead of moving to Level.
    QTest::newRow("Level End at the end") << "SC2" << int(Qt::Key_End) << 127 << "127"
                                          << "Tone" << QStringList{};
    QTest::newRow("Panpot Right") << "SC3" << int(Qt::Key_Right) << 16 << "B1"
                                  << "Panpot" << parameterChanges({"20 00 10 00"});
    QTest::newRow("Panpot Up") << "SC3" << int(Qt::Key_Up) << 14 << "A1"
                               << "Panpot" << parameterChanges({"20 00 0E 00"});
    QTest::newRow("Panpot Down") << "SC3" << int(Qt::Key_Down) << 16 << "B1"
                                 << "Panpot" << parameterChanges({"20 00 10 00"});
    // The page keys move by a single position, from 15 to 14 or 16, just as the arrow keys do, so
    // the bar's page step must be 1 and not Qt's default of 10.
    QTest::newRow("Panpot PageUp") << "SC3" << int(Qt::Key_PageUp) << 14 << "A1"
                                   << "Panpot" << parameterChanges({"20 00 0E 00"});
    QTest::newRow("Panpot PageDown") << "SC3" << int(Qt::Key_PageDown) << 16 << "B1"
                                     << "Panpot" << parameterChanges({"20 00 10 00"});
    // The -1 of OFF fills all 14 bits and goes out as 7F 7F.
    QTest::newRow("Panpot Home") << "SC3" << int(Qt::Key_Home) << -1 << "OFF"
                                 << "Panpot" << parameterChanges({"20 00 7F 7F"});
    QTest::newRow("Detune Left") << "SC7" << int(Qt::Key_Left) << -1 << "-01"
                                 << "Detune" << parameterChanges({"60 00 7F 7F"});
    // 236 needs the second value byte: 1 * 128 + 108 is sent as 6C 01.
    QTest::newRow("Tone End") << "SC1" << int(Qt::Key_End) << 236 << "136:Orch Kit  "
                              << "Tone" << parameterChanges({"00 00 6C 01"});
    QTest::newRow("Tone Home") << "SC1" << int(Qt::Key_Home) << 0 << "***:Timbre OFF"
                               << "Tone" << parameterChanges({"00 00 00 00"});
    QTest::newRow("Tone Right") << "SC1" << int(Qt::Key_Right) << 102 << "G02:BritePiano"
                                << "Tone" << parameterChanges({"00 00 66 00"});
  }

  void keysStepAFocusedBar()
  {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(QString, select);
    QFETCH(QStringList, messages);
    start();
    QScrollBar* target = bar(name);
    target->setFocus();
    QVERIFY(target->hasFocus());
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(target->value(), value);
    QCOMPARE(receivedHex(*midi), messages);
    // Bar names count from 1 and kinds from 0: "SC7" gives kind 6, which indexes the labels below
    // and the stored values.
    const int kind = name.mid(2).toInt() - 1;
    const char* labels[] = {"ToneName", "Lv", "Pan", "SendC", "SendD", "Trans", "Detune", "Bend"};
    QCOMPARE(page->findChild<QLabel*>(labels[kind])->text(), label);
    QCOMPARE(child<QLabel>(*form, "Select")->text(), select);
    QCOMPARE(page->partPara().get(0, kind), value);
  }

  void radioButtonsOnlyNameTheParameter_data()
  {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("caption");
    QTest::newRow("r3") << "r3"
                        << "Panpot";
    QTest::newRow("r8") << "r8"
                        << "Bend Range";
  }

  // Clicking a radio button changes only the selection and the "Select" text. No message goes out,
  // and the parameter buffer stays as it was at the start, so a click alone leaves no new
  // parameter to be recorded.
  void radioButtonsOnlyNameTheParameter()
  {
    QFETCH(QString, radio);
    QFETCH(QString, caption);
    start();
    auto* button = page->findChild<QRadioButton*>(radio);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(checkedRadio(), radio);
    QCOMPARE(child<QLabel>(*form, "Select")->text(), caption);

    // A second click on the checked button must not toggle it: in an exclusive group it stays
    // checked and emits nothing.
    QSignalSpy toggles(button, &QRadioButton::toggled);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(toggles.count(), 0);
    QCOMPARE(checkedRadio(), radio);

    QTest::mouseClick(child<QRadioButton>(*page, "r1"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    QVERIFY(receivedHex(*midi).isEmpty());
    QCOMPARE(hostOf(*form).ParaMsg(), kParaMsgStart);
  }

  // A change draws its own row, and when it moves the selection, the radio button checked
  // before and "Select"; every other row, the tab and the rest of the window stay as drawn.
  void aChangeRepaintsOnlyItsRow_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("earlier");  // a bar moved first, which selects its row
    QTest::addColumn<bool>("roundTrip");   // the effect page shown and left first
    // Two rows per bar: one where the change also moves the selection, and one where an earlier
    // move of the same bar has already selected its row.
    for (int kind = 1; kind <= kKinds; ++kind) {
      const QString name = QString("SC%1").arg(kind);
      // Tone is selected from the start, so its bar needs SC2 moved first to take the selection
      // away. The other bars need no earlier move, as r1 is not their button.
      QTest::newRow(qPrintable(name + " selecting its row"))
          << name << QString(kind == 1 ? "SC2" : "") << false;
      QTest::newRow(qPrintable(name + " with its row selected")) << name << name << false;
    }
    QTest::newRow("SC1 after the effect page") << "SC1" << QString() << true;
    QTest::newRow("SC7 after the effect page") << "SC7" << QString() << true;
  }

  void aChangeRepaintsOnlyItsRow()
  {
    QFETCH(QString, name);
    QFETCH(QString, earlier);
    QFETCH(bool, roundTrip);
    start();
    if (!earlier.isEmpty()) {
      QScrollBar* first = bar(earlier);
      // Moves the bar by one position in whichever direction is free: Level starts at its maximum
      // and goes down to 126, the others go up.
      QVERIFY(moveTo(first,
                     first->value() == first->maximum() ? first->value() - 1 : first->value() + 1));
    }
    if (roundTrip) {
      QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
      QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    }
    QScrollBar* changed = bar(name);
    // The focus is set before settle() and before the log exists, so that drawing the focus change
    // is not counted as part of the value change.
    changed->setFocus();
    settle(form.get());

    const int kind = name.mid(2).toInt() - 1;
    auto* radio = page->findChild<QRadioButton*>(QString("r%1").arg(kind + 1));
    const QLabel* labels[] = {child<QLabel>(*page, "ToneName"), child<QLabel>(*page, "Lv"),
                              child<QLabel>(*page, "Pan"),      child<QLabel>(*page, "SendC"),
                              child<QLabel>(*page, "SendD"),    child<QLabel>(*page, "Trans"),
                              child<QLabel>(*page, "Detune"),   child<QLabel>(*page, "Bend")};
    const QLabel* label = labels[kind];
    // The places that may be drawn, in window coordinates like the log's: the radio button, label
    // and bar of the changed row.
    QRegion allowed(inWindow(radio).united(inWindow(label)).united(inWindow(changed)));
    const QString checkedBefore = checkedRadio();
    // When the selection moves, the button that loses its mark and the "Select" text have to be
    // redrawn as well. They are added only then, so that redrawing them without need still fails.
    if (checkedBefore != radio->objectName()) {
      allowed += inWindow(page->findChild<QRadioButton*>(checkedBefore));
      allowed += inWindow(child<QLabel>(*form, "Select"));
    }

    PaintLog log(form.get());
    const int before = changed->value();
    // Picks a key that is sure to change the value: Left for a bar at its maximum, such as Level
    // at 127, and Right otherwise.
    QTest::keyClick(changed, before < changed->maximum() ? Qt::Key_Right : Qt::Key_Left);
    QVERIFY(changed->value() != before);
    settle(form.get());

    const QStringList outside = log.outside(allowed);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
    // Without this, a page that draws nothing at all would pass the check above.
    QVERIFY(log.drew(label));
    // A value label of fixed size has nothing laid out again when its text changes ("Select"
    // does, when the selection moves).
    if (checkedBefore == radio->objectName()) {
      QCOMPARE(log.layoutRequests, 0);
    }
  }

  // A step first sends, in kind order, each value in which the new part differs from the one left,
  // and then the kind of the last parameter message once more. With equal parts only that last
  // message remains.
  void steppingSendsWhatDiffersThenTheLastKind_data()
  {
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("select");
    // Nothing was edited, so the last kind is still Tone: parameter 0 * 16 + 1 = 01 with the
    // default tone 101, 0x65.
    QTest::newRow("all equal, +") << Edits{} << true << parameterChanges({"01 00 65 00"}) << "02"
                                  << "r1"
                                  << "Tone";
    QTest::newRow("all equal, -") << Edits{} << false << parameterChanges({"0F 00 65 00"}) << "16"
                                  << "r1"
                                  << "Tone";
    // Level goes out twice: once because 127 differs from the 100 of part 1, and once as the last
    // kind.
    QTest::newRow("Level changed")
        << Edits{{"SC2", 100}} << true << parameterChanges({"11 00 7F 00", "11 00 7F 00"}) << "02"
        << "r2"
        << "Level";
    // Tone was edited last, so it is repeated at the end, yet the selection ends on Level: of the
    // bars that move during the step, Level is the last in kind order, and the repeated message
    // does not move the selection.
    QTest::newRow("Level, then Tone changed")
        << Edits{{"SC2", 100}, {"SC1", 102}} << true
        << parameterChanges({"01 00 65 00", "11 00 7F 00", "01 00 65 00"}) << "02"
        << "r2"
        << "Level";
    // The value is back at its default, so nothing differs, but Detune remains the last kind and
    // its 0 is sent for the new part.
    QTest::newRow("Detune back to equal")
        << Edits{{"SC7", 1}, {"SC7", 0}} << true << parameterChanges({"61 00 00 00"}) << "02"
        << "r7"
        << "Detune";
    // Going back from the first part leads to part index 15, so Send C is parameter 3 * 16 + 15 =
    // 63, 0x3F.
    QTest::newRow("Send C changed, -")
        << Edits{{"SC4", 9}} << false << parameterChanges({"3F 00 02 00", "3F 00 02 00"}) << "16"
        << "r4"
        << "Send C";
  }

  void steppingSendsWhatDiffersThenTheLastKind()
  {
    QFETCH(Edits, edits);
    QFETCH(bool, forward);
    QFETCH(QStringList, messages);
    QFETCH(QString, channel);
    QFETCH(QString, radio);
    QFETCH(QString, select);
    start();
    QVERIFY(edit(edits));
    // Drops the messages of the edits themselves, so that only those of the step are compared.
    midi->clear();
    press(forward ? child<QPushButton>(*form, "PageP") : child<QPushButton>(*form, "PageM"));
    QCOMPARE(receivedHex(*midi), messages);
    QCOMPARE(child<QLabel>(*page, "CH")->text(), channel);
    QCOMPARE(checkedRadio(), radio);
    QCOMPARE(child<QLabel>(*form, "Select")->text(), select);
    // The new part shows its own (default) values.
    QCOMPARE(child<QScrollBar>(*page, "SC1")->value(), 101);
    QCOMPARE(child<QScrollBar>(*page, "SC2")->value(), 127);
    QCOMPARE(child<QLabel>(*page, "Lv")->text(), QString("127"));
  }

  // Each row takes a value unlike the default to another part and back. Both directions send the
  // kind twice, as a difference and as the last kind: Panpot leaves with the 15 of the second part
  // (0F 00) and returns with -1 (7F 7F).
  void valuesComeBackAfterAStep_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("away");
    QTest::addColumn<QStringList>("back");
    QTest::newRow("Panpot OFF") << "SC3" << -1 << "OFF"
                                << parameterChanges({"21 00 0F 00", "21 00 0F 00"})
                                << parameterChanges({"20 00 7F 7F", "20 00 7F 7F"});
    QTest::newRow("TransPose -24")
        << "SC6" << -24 << "-24" << parameterChanges({"51 00 00 00", "51 00 00 00"})
        << parameterChanges({"50 00 68 7F", "50 00 68 7F"});
    QTest::newRow("Detune -50") << "SC7" << -50 << "-50"
                                << parameterChanges({"61 00 00 00", "61 00 00 00"})
                                << parameterChanges({"60 00 4E 7F", "60 00 4E 7F"});
    QTest::newRow("Bend Range -12")
        << "SC8" << -12 << "-12" << parameterChanges({"71 00 02 00", "71 00 02 00"})
        << parameterChanges({"70 00 74 7F", "70 00 74 7F"});
    QTest::newRow("Tone 236") << "SC1" << 236 << "136:Orch Kit  "
                              << parameterChanges({"01 00 65 00", "01 00 65 00"})
                              << parameterChanges({"00 00 6C 01", "00 00 6C 01"});
  }

  // The value must survive in the page's store while another part is shown, and must reach the
  // message, the bar and the label again on return. Negative values and a tone above 127 show that
  // no sign or high bit is lost on the way.
  void valuesComeBackAfterAStep()
  {
    QFETCH(QString, name);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(QStringList, away);
    QFETCH(QStringList, back);
    start();
    QScrollBar* target = bar(name);
    QVERIFY(moveTo(target, value));
    midi->clear();
    press(child<QPushButton>(*form, "PageP"));
    QCOMPARE(receivedHex(*midi), away);
    midi->clear();
    press(child<QPushButton>(*form, "PageM"));
    QCOMPARE(receivedHex(*midi), back);
    QCOMPARE(child<QLabel>(*page, "CH")->text(), QString("01"));
    QCOMPARE(target->value(), value);
    const int kind = name.mid(2).toInt() - 1;
    QCOMPARE(page->partPara().get(0, kind), value);
    const QLabel* labels[] = {child<QLabel>(*page, "ToneName"), child<QLabel>(*page, "Lv"),
                              child<QLabel>(*page, "Pan"),      child<QLabel>(*page, "SendC"),
                              child<QLabel>(*page, "SendD"),    child<QLabel>(*page, "Trans"),
                              child<QLabel>(*page, "Detune"),   child<QLabel>(*page, "Bend")};
    QCOMPARE(labels[kind]->text(), label);
  }

  // The part index runs modulo 16: 16 steps forward lead from 0 to 0, and 7 steps back lead from 0
  // to 9, shown as "10". The parameter byte of the last message carries the same index, here 09.
  void channelLabelWrapsAround_data()
  {
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("last");
    QTest::newRow("+ 8 times") << true << 8 << "09"
                               << "F0 42 30 36 41 08 00 65 00 F7";
    QTest::newRow("+ 9 times") << true << 9 << "10"
                               << "F0 42 30 36 41 09 00 65 00 F7";
    QTest::newRow("+ 15 times") << true << 15 << "16"
                                << "F0 42 30 36 41 0F 00 65 00 F7";
    QTest::newRow("+ 16 times, 16 to 01") << true << 16 << "01"
                                          << "F0 42 30 36 41 00 00 65 00 F7";
    QTest::newRow("- once, 01 to 16") << false << 1 << "16"
                                      << "F0 42 30 36 41 0F 00 65 00 F7";
    QTest::newRow("- 7 times") << false << 7 << "10"
                               << "F0 42 30 36 41 09 00 65 00 F7";
  }

  void channelLabelWrapsAround()
  {
    QFETCH(bool, forward);
    QFETCH(int, presses);
    QFETCH(QString, channel);
    QFETCH(QString, last);
    start();
    press(forward ? child<QPushButton>(*form, "PageP") : child<QPushButton>(*form, "PageM"),
          presses);
    QCOMPARE(child<QLabel>(*page, "CH")->text(), channel);
    // curPart() counts from 0 and the label from 1.
    QCOMPARE(page->curPart(), channel.toInt() - 1);
    // All parts hold the same defaults, so each press sends just the one message of the last kind.
    QCOMPARE(receivedHex(*midi).size(), qsizetype(presses));
    QCOMPARE(receivedHex(*midi).last(), last);
  }

  // "PInit" resets and reopens the port and then sends only the values that change. With the
  // defaults in place there is nothing to send; with Level changed, its 127 follows the reopening.
  void initResetsTheShownPart_data()
  {
    QTest::addColumn<bool>("reopenFails");
    QTest::addColumn<bool>("levelChanged");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("portCalls");
    QTest::addColumn<bool>("switchOn");
    const QString reopened = "reset close open 0";
    // The reopening is tried twice before it counts as failed. No send follows, even when a value
    // has changed.
    const QString failedTwice = "reset close open 0 failed reset close open 0 failed";
    QTest::newRow("defaults") << false << false << QStringList{} << reopened << true;
    QTest::newRow("one change") << false << true << parameterChanges({"10 00 7F 00"})
                                << reopened + " send" << true;
    QTest::newRow("defaults, reopen fails")
        << true << false << QStringList{} << failedTwice << false;
    QTest::newRow("one change, reopen fails")
        << true << true << QStringList{} << failedTwice << false;
  }

  void initResetsTheShownPart()
  {
    QFETCH(bool, reopenFails);
    QFETCH(bool, levelChanged);
    QFETCH(QStringList, messages);
    QFETCH(QString, portCalls);
    QFETCH(bool, switchOn);
    start();
    if (levelChanged) {
      QVERIFY(moveTo(child<QScrollBar>(*page, "SC2"), 100));
    }
    if (reopenFails) {
      // Set only after start(), which needs device 0 to open; from here on each attempt to open it
      // fails.
      midi->failing = {0};
    }
    midi->clear();
    press(child<QPushButton>(*form, "PInit"));
    QCOMPARE(receivedHex(*midi), messages);
    QCOMPARE(calls(), portCalls);
    // A failed reopen leaves the switch as a failed pick does: off and disabled.
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isChecked(), switchOn);
    QCOMPARE(child<QCheckBox>(*form, "EXC_SW")->isEnabled(), switchOn);
    QCOMPARE(midi->isOpen(), switchOn);
    // The page returns to the defaults whether or not the port could be opened again, so these
    // checks hold for all four rows.
    QCOMPARE(child<QScrollBar>(*page, "SC2")->value(), 127);
    QCOMPARE(child<QLabel>(*page, "Lv")->text(), QString("127"));
    QCOMPARE(page->partPara().get(0, 1), 127);
    // Resetting Level moves its bar and keeps the selection there; with the defaults in place no
    // bar moves and Tone stays selected.
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString(levelChanged ? "Level" : "Tone"));
  }

  // Changes Level in the first part and Detune in the fifth, then resets while the fifth is shown.
  // Only Detune of that part goes out, parameter 6 * 16 + 4 = 0x64 with value 0, and the first
  // part still has its Level of 100.
  void initLeavesTheOtherPartsAlone()
  {
    start();
    QVERIFY(moveTo(child<QScrollBar>(*page, "SC2"), 100));
    press(child<QPushButton>(*form, "PageP"), 4);
    QVERIFY(moveTo(child<QScrollBar>(*page, "SC7"), -7));
    midi->clear();
    press(child<QPushButton>(*form, "PInit"));
    QCOMPARE(receivedHex(*midi), parameterChanges({"64 00 00 00"}));
    QCOMPARE(child<QLabel>(*page, "Detune")->text(), QString("+00"));
    QCOMPARE(child<QLabel>(*page, "CH")->text(), QString("05"));
    press(child<QPushButton>(*form, "PageM"), 4);
    QCOMPARE(child<QScrollBar>(*page, "SC2")->value(), 100);
    QCOMPARE(child<QLabel>(*page, "Lv")->text(), QString("100"));
  }

  // Each row gives the stored map line, the texts before and after the click, and the settings
  // read back as "device map name". Without a stored line the 05R/W map is shown. A stored 2
  // selects the X5DR map just as 1 does, and flipping it stores 0.
  void mapNameFlipsTheMapAndStoresIt_data()
  {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("mapBefore");
    QTest::addColumn<QString>("toneBefore");
    QTest::addColumn<QString>("mapAfter");
    QTest::addColumn<QString>("toneAfter");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("05R/W to X5DR") << QByteArray() << "05R/W Map"
                                   << "A04:Spruce Gtr "
                                   << "X5DR Map"
                                   << "A04:Rock On!!!"
                                   << "1 1 Port A";
    QTest::newRow("X5DR to 05R/W") << QByteArray("05X5MAP=@ByteArray(\\x1)\n") << "X5DR Map"
                                   << "A04:Rock On!!!"
                                   << "05R/W Map"
                                   << "A04:Spruce Gtr "
                                   << "1 0 Port A";
    QTest::newRow("stored 2 is X5DR") << QByteArray("05X5MAP=@ByteArray(\\x2)\n") << "X5DR Map"
                                      << "A04:Rock On!!!"
                                      << "05R/W Map"
                                      << "A04:Spruce Gtr "
                                      << "1 0 Port A";
  }

  void mapNameFlipsTheMapAndStoresIt()
  {
    QFETCH(QByteArray, stored);
    QFETCH(QString, mapBefore);
    QFETCH(QString, toneBefore);
    QFETCH(QString, mapAfter);
    QFETCH(QString, toneAfter);
    QFETCH(QString, readBack);
    start(stored);
    QCOMPARE(child<QLabel>(*page, "MapName")->text(), mapBefore);
    // Position 5 is A04, a tone of bank A, where the two maps differ. The default tone 101 has the
    // same name in both, so its label could not show the change.
    QVERIFY(moveTo(child<QScrollBar>(*page, "SC1"), 5));
    QCOMPARE(child<QLabel>(*page, "ToneName")->text(), toneBefore);
    midi->clear();
    QTest::mouseClick(child<QLabel>(*page, "MapName"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(*page, "MapName")->text(), mapAfter);
    QCOMPARE(child<QLabel>(*page, "ToneName")->text(), toneAfter);
    // The map only affects the names on screen: the tone number stays the same, so nothing is
    // sent.
    QVERIFY(receivedHex(*midi).isEmpty());
    // QFETCH has declared a local readBack, which hides the member function, hence the this->.
    QCOMPARE(this->readBack(), readBack);
  }

  // Coming back from the effect page sends only the tone of the part shown and selects Tone,
  // whatever was selected before. The other values are not sent again, but they must still be on
  // the bars.
  void showingThePageAgainResendsTheProgram()
  {
    start();
    QVERIFY(moveTo(child<QScrollBar>(*page, "SC6"), -5));
    QVERIFY(moveTo(child<QScrollBar>(*page, "SC3"), -1));
    QVERIFY(moveTo(child<QScrollBar>(*page, "SC2"), 100));
    // Eight steps lead to part index 8, shown as "09", whose tone is parameter 08.
    press(child<QPushButton>(*form, "PageP"), 8);
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    midi->clear();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    QCOMPARE(receivedHex(*midi), parameterChanges({"08 00 65 00"}));
    QCOMPARE(child<QLabel>(*page, "CH")->text(), QString("09"));
    QCOMPARE(checkedRadio(), QString("r1"));
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Tone"));
    press(child<QPushButton>(*form, "PageM"), 8);
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    midi->clear();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    // This part has three changed values, yet the tone alone goes out; the bars below show that
    // the changes are kept.
    QCOMPARE(receivedHex(*midi), parameterChanges({"00 00 65 00"}));
    QCOMPARE(child<QScrollBar>(*page, "SC6")->value(), -5);
    QCOMPARE(child<QScrollBar>(*page, "SC3")->value(), -1);
    QCOMPARE(child<QScrollBar>(*page, "SC2")->value(), 100);
  }

  // Checks the layout with the fonts and style of the running platform: nothing reaches out of the
  // box, no text is cut off and no rows overlap.
  void everyTextHasRoom()
  {
    start();
    const QRect box = child<QGroupBox>(*page, "GroupBox2")->geometry();
    QVERIFY(page->rect().contains(box));
    // The box has to fill the page but for 6 pixels in each direction, so an oversized page fails
    // as well as a box that is too large.
    QVERIFY(box.width() >= page->width() - 6 && box.height() >= page->height() - 6);
    const QRect inside = child<QGroupBox>(*page, "GroupBox2")->contentsRect();
    for (auto* widget : child<QGroupBox>(*page, "GroupBox2")->findChildren<QWidget*>()) {
      // geometry() is relative to a widget's parent, so it can be compared with contentsRect() for
      // widgets lying directly in the box.
      QVERIFY2(inside.contains(widget->geometry()), qPrintable(widget->objectName()));
    }
    for (auto* label : child<QGroupBox>(*page, "GroupBox2")->findChildren<QLabel*>()) {
      QVERIFY2(label->height() >= label->minimumSizeHint().height(),
               qPrintable(label->objectName()));
    }
    for (auto* scrollBar : child<QGroupBox>(*page, "GroupBox2")->findChildren<QScrollBar*>()) {
      QVERIFY2(scrollBar->height() >= scrollBar->sizeHint().height(),
               qPrintable(scrollBar->objectName()));
    }
    // Nine lines share the page, so the radio buttons go without the room of their focus frame:
    // the caption and the indicator still fit whole.
    const int indicator = page->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight);
    for (auto* radio : child<QGroupBox>(*page, "GroupBox2")->findChildren<QRadioButton*>()) {
      QVERIFY2(radio->width() >= radio->sizeHint().width(), qPrintable(radio->text()));
      QVERIFY2(radio->height() >= std::max(indicator, radio->fontMetrics().height()),
               qPrintable(radio->text()));
    }
    // The widest texts of each kind of label.
    const std::pair<QLabel*, const char*> longest[] = {
        {child<QLabel>(*page, "ToneName"), "G01:Piano     "},
        {child<QLabel>(*page, "ToneName"), "A29:Mando Tream"},
        {child<QLabel>(*page, "ToneName"), "G03:HammerPiano"},
        {child<QLabel>(*page, "ToneName"), "100:Atmosphere"},
        {child<QLabel>(*page, "Pan"), "Program"},
        {child<QLabel>(*page, "SendC"), "Program"},
        {child<QLabel>(*page, "MapName"), "05R/W Map"},
    };
    for (const auto& [label, text] : longest) {
      // Measures the text against the label's width without showing it, so no bar has to be moved
      // to each tone.
      QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(text), text);
    }
    // Rows from top to bottom in kind order, each with radio button, label and bar left to right.
    const QWidget* rows[][3] = {
        {child<QRadioButton>(*page, "r1"), child<QLabel>(*page, "ToneName"),
         child<QScrollBar>(*page, "SC1")},
        {child<QRadioButton>(*page, "r2"), child<QLabel>(*page, "Lv"),
         child<QScrollBar>(*page, "SC2")},
        {child<QRadioButton>(*page, "r3"), child<QLabel>(*page, "Pan"),
         child<QScrollBar>(*page, "SC3")},
        {child<QRadioButton>(*page, "r4"), child<QLabel>(*page, "SendC"),
         child<QScrollBar>(*page, "SC4")},
        {child<QRadioButton>(*page, "r5"), child<QLabel>(*page, "SendD"),
         child<QScrollBar>(*page, "SC5")},
        {child<QRadioButton>(*page, "r6"), child<QLabel>(*page, "Trans"),
         child<QScrollBar>(*page, "SC6")},
        {child<QRadioButton>(*page, "r7"), child<QLabel>(*page, "Detune"),
         child<QScrollBar>(*page, "SC7")},
        {child<QRadioButton>(*page, "r8"), child<QLabel>(*page, "Bend"),
         child<QScrollBar>(*page, "SC8")},
    };
    // Starts at the lower edge of the channel label, so the first row must lie below it.
    int top = child<QLabel>(*page, "CH")->geometry().bottom();
    for (const auto& row : rows) {
      // bottom() is the last pixel row inside a rectangle, so a row may begin directly beneath the
      // one before but must not share a pixel row with it. The same holds for right() and the
      // columns.
      QVERIFY(row[0]->y() > top);
      QVERIFY(row[0]->geometry().right() < row[1]->x());
      QVERIFY(row[1]->geometry().right() < row[2]->x());
      top = row[0]->geometry().bottom();
    }
  }
};

// Creates the QApplication the widgets need and runs each private slot as a test, except cleanup()
// and the _data() functions, which serve the others.
QTEST_MAIN(MultiPageTest)
#include "test_multi_page.moc"
