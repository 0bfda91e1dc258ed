// The window with a MIDI input on a real JACK server: a sender client of the test's own plays
// into the editor's input as another program or the module would, and the capture shows what
// the editor sent: following, the global channel, MIDI Thru, the virtual input, an input that
// goes away, and bad input.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "JackSession.h"
#include "SenderClient.h"
#include "SetupSamples.h"
#include "WidgetTestKit.h"
#include "contracts/EditorHost.h"
#include "contracts/SetupState.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"
#include "multi/ToneMaps.h"
#include "record/RecordPanel.h"
#include "setup/Setup.h"
#include "setup/SetupWriter.h"

using namespace qm;
using namespace qm::test;

namespace {

// The module's parameter change of `param` to `value` on a global channel.
QString paraChange(int channel, int param, int value)
{
  // A negative value travels as 14-bit two's complement, low seven bits first: -50 becomes 0x3FCE
  // and goes out as 4E 7F. The parameter number is split the same way, so 144 is sent as 10 01.
  // Channels count from 1, which makes the third byte 30 for channel 1 and 34 for channel 5.
  const unsigned bits = static_cast<unsigned>(value) & 0x3FFF;
  return QString::asprintf("F0 42 %02X 36 41 %02X %02X %02X %02X F7", 0x2F + channel, param & 0x7F,
                           param >> 7, bits & 0x7F, bits >> 7);
}

QString modeChangeOn(int channel)
{
  return QString::asprintf("F0 42 %02X 36 4E 04 00 F7", 0x2F + channel);
}

// Brings the expected messages into the form the capture uses, so that whole lists can be
// compared.
QStringList hexLines(const std::vector<std::vector<std::uint8_t>>& messages)
{
  QStringList lines;
  for (const auto& message : messages) {
    lines << QString::fromStdString(toHex(message));
  }
  return lines;
}

// Only the notes of what the capture heard: the port's resets and the editor's own messages
// come between them.
QStringList notes(const QStringList& captured)
{
  QStringList found;
  for (const QString& line : captured) {
    // The high digit of the status byte decides: 8x is a Note Off and 9x a Note On, on whichever
    // channel. Control changes such as B0 7B 00 and SysEx lines fall out.
    if (line.startsWith('8') || line.startsWith('9')) {
      found << line;
    }
  }
  return found;
}

// What a control holds: a bar's or the arrows' position, a list's entry.
int held(const QWidget* control)
{
  // Controls other than lists are read through their Qt property "value", which spares a case for
  // each widget class. A widget without that property would read as 0.
  if (const auto* list = qobject_cast<const QComboBox*>(control)) {
    return list->currentIndex();
  }
  return control->property("value").toInt();
}

QString paraMsgOf(TForm1& form)
{
  const ParaMsgBytes& bytes = hostOf(form).ParaMsg();
  return QString::fromStdString(toHex({bytes.begin(), bytes.end()}));
}

// What a user sees of the window besides the values: the page, the part, the selected rows and
// effect, "Select", the last message sent, the record list, undo and the title.
QStringList viewOf(TForm1& form)
{
  // Taken before and after a step and compared as a whole, so any entry that differs fails the
  // test. The checked radio buttons are added by object name, which covers the selected rows and
  // the effect.
  QStringList view{QString::number(child<QTabWidget>(form, "PC")->currentIndex()),
                   child<QLabel>(form, "CH")->text(),
                   child<QLabel>(form, "Select")->text(),
                   paraMsgOf(form),
                   QString::number(child<TRecordPanel>(form)->list().count()),
                   QString::number(child<QAction>(form, "Undo1")->isEnabled()),
                   form.windowTitle(),
                   QString::number(form.isWindowModified())};
  for (const QRadioButton* radio : form.findChildren<QRadioButton*>()) {
    if (radio->isChecked()) {
      view << radio->objectName();
    }
  }
  return view;
}

}  // namespace

class JackInputWindowTest : public QObject, private JackSession {
  Q_OBJECT

  std::unique_ptr<SenderClient> sender;
  QTemporaryDir files;

  // The window shown on settings that hold `stored` whole; true once the capture has had the
  // start-up message (on `channel`) alone, which is then forgotten.
  [[nodiscard]] bool startWith(const QByteArray& stored, int channel = 1)
  {
    // A test may call this a second time for a "next run". The old editor has to be gone before
    // the capture is cleared, or what it sent would be taken for the new one's greeting.
    stopEditor();
    jack->clearCapture();
    startEditor(stored);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
      return false;
    }
    // The whole list is compared, not just its first line, so a greeting on another channel or one
    // with further SysEx messages beside it fails the start.
    if (const QStringList greeting = jack->waitForSysEx(1);
        greeting != QStringList{modeChangeOn(channel)}) {
      qWarning("the start sent %s", qPrintable(greeting.join(", ")));
      return false;
    }
    jack->clearCapture();
    return true;
  }

  // The window on the capture, its input the sender's, picked in an earlier run; `more` settings.
  [[nodiscard]] bool startPlayed(const QByteArray& more = {}, int channel = 1)
  {
    // The sender must already be running, as init() sees to, because the editor looks for the
    // stored input name when it starts. The last check tells a start that found the input from one
    // that merely greeted the output.
    return startWith(storedCapture() + "MidiInName=" + sender->entry().toUtf8() + "\n" + more,
                     channel) &&
           output->input.isOpen();
  }

  // Waits until what the editor sent for the steps just taken has reached the capture, then
  // forgets it.
  void settle()
  {
    // No step sends that many messages, so the wait ends by its time limit and not by the count.
    // Late messages are thus in the capture before it is cleared.
    jack->waitForMessages(1 << 20, 300);
    jack->clearCapture();
  }

  // Nothing reaches the capture (beyond what a JACK cycle takes to carry it).
  QStringList heardBack() const { return jack->waitForMessages(1, 300); }

  // Reads the setup the window keeps, not a control, so it also answers for parts and effects that
  // are not shown. The number is the one used in paraChange.
  int value(int param) { return setupParam(setupOf(*form).setup(), param); }

  // Waits until the window holds `param` at v.
  [[nodiscard]] bool holds(int param, int v)
  {
    // The wait keeps the event loop running, which the window needs in order to take in the
    // message and store it. After five seconds without the value it gives false.
    return QTest::qWaitFor([&] { return value(param) == v; }, 5000);
  }

  void click(const char* button, int times = 1)
  {
    for (int i = 0; i < times; ++i) {
      QTest::mouseClick(child<QPushButton>(*form, button), Qt::LeftButton);
    }
  }

  void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
  {
    QTest::keyClick(form.get(), Qt::Key(key), modifiers);
  }

  // Picks that entry of the input list; false when it does not list it.
  [[nodiscard]] bool pickInput(const QString& text)
  {
    QStringList listed;
    // The action is triggered without opening the submenu, so the search covers the list as last
    // made. A port that has just appeared needs a new list first.
    for (QAction* item : child<QMenu>(*form, "MidiIn1")->actions()) {
      if (item->text() == text) {
        item->trigger();
        return true;
      }
      listed << item->text();
    }
    qWarning("no input %s in %s", qPrintable(text), qPrintable(listed.join(", ")));
    return false;
  }

  // The input list made again by F5, or by opening the submenu.
  void relist(bool byKey)
  {
    if (byKey) {
      key(Qt::Key_F5, Qt::NoModifier);
    } else {
      auto* inputs = child<QMenu>(*form, "MidiIn1");
      inputs->popup(form->geometry().center());
      inputs->close();
    }
  }

  QString checkedInput()
  {
    for (const QAction* item : child<QMenu>(*form, "MidiIn1")->actions()) {
      if (item->isChecked()) {
        return item->text();
      }
    }
    return {};
  }

  // Shows that part, that page and that effect selected, as a user gets there.
  void showView(int page, int part, int effect)
  {
    // Counts up from the part shown at the start, so 5 clicks from part 01 lead to part 06.
    click("PageP", part);
    // The effect buttons are on the second tab, so selecting an effect goes there first even when
    // the multi page is wanted in the end; the last step then goes back.
    if (effect == 1 || page == 1) {
      QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    }
    if (effect == 1) {
      QTest::mouseClick(child<QRadioButton>(*form, "EF2"), Qt::LeftButton);
      QVERIFY(child<QRadioButton>(*form, "EF2")->isChecked());
    }
    if (page == 0 && effect == 1) {
      QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));
    }
  }

  QString writeSetup(const QString& name, const std::vector<std::uint8_t>& bytes)
  {
    const QString path = files.filePath(name);
    QFile file(path);
    // A short write counts as a failure too, and gives an empty path. The file is closed when this
    // method returns, so its bytes are on disk before the editor opens it.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size())) {
      return {};
    }
    return path;
  }

 private slots:
  void initTestCase() { QVERIFY2(startServer(), "the private JACK server did not start"); }

  void cleanupTestCase() { stopServer(); }

  void init()
  {
    // Made before the editor, so that its port is already there when the editor looks for its
    // stored input.
    sender = std::make_unique<SenderClient>();
    QVERIFY(sender->start());
  }

  void cleanup()
  {
    // The editor goes first, while the sender it listens to still exists; the other way round,
    // each test would end with an input disappearing under a running editor.
    stopEditor();
    sender.reset();
  }

  // Part parameters are numbered kind by kind, 16 to a kind: 101 is 96 + 5, the detune of part 06.
  // From 144 on come the effects, where the source, amount and balances of FX2 lie 11 above those
  // of FX1, such as 155 and 166.
  void everyKindOfParameterIsFollowedAndNothingElseHappens_data()
  {
    QTest::addColumn<int>("page");    // 0 the multi page, 1 the effect page
    QTest::addColumn<int>("part");    // shown on the multi page
    QTest::addColumn<int>("effect");  // selected
    QTest::addColumn<int>("param");
    QTest::addColumn<int>("v");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("shown");  // the control holds it now, else once shown
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    const QString tone = QString::fromStdString(toneLabel(200, false));
    QTest::newRow("Tone") << 0 << 0 << 0 << 0 << 200 << "SC1" << true << "ToneName" << tone;
    QTest::newRow("Level") << 0 << 0 << 0 << 16 << 100 << "SC2" << true << "Lv"
                           << "100";
    QTest::newRow("Panpot") << 0 << 0 << 0 << 32 << -1 << "SC3" << true << "Pan"
                            << "OFF";
    QTest::newRow("Send C") << 0 << 0 << 0 << 48 << 10 << "SC4" << true << "SendC"
                            << "Program";
    QTest::newRow("Send D") << 0 << 0 << 0 << 64 << 0 << "SC5" << true << "SendD"
                            << "0";
    QTest::newRow("TransPose") << 0 << 0 << 0 << 80 << -24 << "SC6" << true << "Trans"
                               << "-24";
    QTest::newRow("Detune") << 0 << 0 << 0 << 96 << -50 << "SC7" << true << "Detune"
                            << "-50";
    QTest::newRow("Bend Range") << 0 << 0 << 0 << 112 << 12 << "SC8" << true << "Bend"
                                << "+12";
    QTest::newRow("the part shown, 06") << 0 << 5 << 0 << 101 << 50 << "SC7" << true << "Detune"
                                        << "+50";
    // 21 is 16 + 5, the level of part 06, while part 01 is shown. Bar and label must keep part
    // 01's values, hence the 127.
    QTest::newRow("another part") << 0 << 0 << 0 << 21 << 5 << "SC2" << false << "Lv"
                                  << "127";
    // The bar is on the tab that is hidden, yet it must take the value at once and not only when
    // its page is shown.
    QTest::newRow("a part, the effect page shown")
        << 1 << 0 << 0 << 16 << 64 << "SC2" << true << "Lv"
        << "64";
    QTest::newRow("an effect, the multi page shown")
        << 0 << 0 << 0 << 144 << 30 << "EfctBox" << true << "EF1_name"
        << "FX1:30:Distortion";
    QTest::newRow("FX1 type") << 1 << 0 << 0 << 144 << 47 << "EfctBox" << true << "EF1_name"
                              << "FX1:47:Delay/Rotary Speaker";
    QTest::newRow("FX1 source") << 1 << 0 << 0 << 155 << 3 << "Source" << true << "Src"
                                << "After Touch";
    QTest::newRow("FX1 amount") << 1 << 0 << 0 << 156 << -12 << "Amount" << true << "Src2"
                                << "-12";
    QTest::newRow("FX1 balance 1") << 1 << 0 << 0 << 164 << 0 << "Bal1" << true << "DF_1"
                                   << "DRY";
    QTest::newRow("FX1 balance 2") << 1 << 0 << 0 << 165 << 100 << "Bal2" << true << "DF_2"
                                   << "EFF";
    QTest::newRow("placement") << 1 << 0 << 0 << 154 << 1 << "Place" << true << ""
                               << "";
    // The two effects share one type list, which stays with the selected FX1, but each has a name
    // label of its own. So the list keeps its entry while the FX2 label changes at once.
    QTest::newRow("FX2 type, FX1 selected")
        << 1 << 0 << 0 << 145 << 0 << "EfctBox" << false << "EF2_name"
        << "FX2:00:No Effect";
    QTest::newRow("FX2 source, FX1 selected")
        << 1 << 0 << 0 << 166 << 6 << "Source" << false << "Src"
        << "NONE";
    QTest::newRow("FX2 amount, FX1 selected")
        << 1 << 0 << 0 << 167 << 12 << "Amount" << false << "Src2"
        << "0";
    // The expected text is the label FX1 already had: the balance controls belong to the selected
    // effect and must not show the other one's value.
    QTest::newRow("FX2 balance 1, FX1 selected")
        << 1 << 0 << 0 << 175 << 100 << "Bal1" << false << "DF_1"
        << "50:50";
    QTest::newRow("FX2 balance 2, FX1 selected")
        << 1 << 0 << 0 << 176 << 0 << "Bal2" << false << "DF_2"
        << "50:50";
    QTest::newRow("FX2 amount, FX2 selected")
        << 1 << 0 << 1 << 167 << -5 << "Amount" << true << "Src2"
        << "-5";
    QTest::newRow("FX1 balance 1, FX2 selected")
        << 1 << 0 << 1 << 164 << 20 << "Bal1" << false << "DF_1"
        << "50:50";
  }

  void everyKindOfParameterIsFollowedAndNothingElseHappens()
  {
    QFETCH(int, page);
    QFETCH(int, part);
    QFETCH(int, effect);
    QFETCH(int, param);
    QFETCH(int, v);
    QFETCH(QString, control);
    QFETCH(bool, shown);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QVERIFY(startPlayed());
    showView(page, part, effect);
    // Going to the view may itself send messages, and these must not be taken for an answer to the
    // followed change.
    settle();
    auto* target = child<QWidget>(*form, control);
    const int before = held(target);
    const QStringList view = viewOf(*form);

    QVERIFY(sender->send({paraChange(1, param, v)}));
    QVERIFY(holds(param, v));
    // The setup holds the value by now in either case. The control shows it only when it stands
    // for that part or effect, and otherwise must still have its old position.
    QCOMPARE(held(target), shown ? v : before);
    if (!label.isEmpty()) {
      QCOMPARE(child<QLabel>(*form, label)->text(), text);
    }
    // A followed value must not be sent out again, or the editor and the module could answer each
    // other without end.
    QCOMPARE(heardBack(), QStringList{});
    QCOMPARE(viewOf(*form), view);

    if (!shown) {
      // Kept for when the user shows it.
      if (param < kParts * kKinds) {
        // The clicks lead from the part shown to the one the parameter belongs to: 21 % 16 - 0
        // makes five, up to part 06.
        click("PageP", param % kParts - part);
      } else {
        // Selects the other effect, the one the change was for.
        QTest::mouseClick(child<QRadioButton>(*form, effect == 0 ? "EF2" : "EF1"), Qt::LeftButton);
      }
      QCOMPARE(held(target), v);
    }
  }

  void theTitlesMarkComparesTheFollowedValuesWithTheFile()
  {
    QVERIFY(startPlayed());
    // The default setup has level 127 for part 01, the value the test later sends to get back to
    // the file's state.
    const QString path = writeSetup("followed.syx", encodeSetupSyx(Setup{}, 0));
    form->openSetupFile(path);
    // Opening a file sends the whole setup. It has to arrive before the capture is cleared, or its
    // messages would show up in the last check as if following had sent them.
    QCOMPARE(jack->waitForSysEx(kSetupMessages).size(), kSetupMessages);
    jack->clearCapture();
    // "[*]" is Qt's placeholder for the modified mark and stays in the title text whether or not
    // the mark is shown, so the state itself is asked for separately.
    QVERIFY(form->windowTitle().startsWith("followed.syx[*]"));
    QVERIFY(!form->isWindowModified());
    QVERIFY(sender->send({paraChange(1, 16, 100)}));
    QVERIFY(holds(16, 100));
    QVERIFY(form->isWindowModified());
    // The file's value again: no change left to save.
    QVERIFY(sender->send({paraChange(1, 16, 127)}));
    QVERIFY(holds(16, 127));
    QVERIFY(!form->isWindowModified());
    QCOMPARE(heardBack(), QStringList{});
  }

  void everyMessageOfTheModulesFormGoesOutOnChannel5()
  {
    QVERIFY(startPlayed());
    child<QAction>(*form, "GlobalChannel1_5")->trigger();
    QCOMPARE(jack->waitForSysEx(1), QStringList{modeChangeOn(5)});
    // The line before waits for the SysEx; this one looks at everything captured, so a reset or
    // any other message sent along with it would fail here.
    QCOMPARE(jack->captured(), QStringList{modeChangeOn(5)});
    jack->clearCapture();
    auto* level = child<QScrollBar>(*form, "SC2");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Left);
    // One key press lowers the bar by one step, from 127 to 126.
    QCOMPARE(jack->waitForSysEx(1), QStringList{paraChange(5, 16, 126)});
    jack->clearCapture();
    key(Qt::Key_T);
    const QStringList all = hexLines(setupMessages(setupOf(*form).setup(), 0, 5));
    QCOMPARE(jack->waitForSysEx(kSetupMessages), all);
    QCOMPARE(jack->captured(), all);
  }

  void theStoredChannelIsTheNextRunsAndOnlyItIsFollowed()
  {
    QVERIFY(startPlayed());
    child<QAction>(*form, "GlobalChannel1_5")->trigger();
    QVERIFY(settings->readBack({"--values"}).split('\n').contains("GlobalChannel: 5"));
    QFile file(settings->file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The next run is started on the file exactly as this run left it, so the channel can only
    // come from what was stored.
    const QByteArray kept = file.readAll();

    // The next run greets on channel 5 and follows channel 5 alone.
    QVERIFY(startWith(kept, 5));
    QVERIFY(child<QAction>(*form, "GlobalChannel1_5")->isChecked());
    // The change on channel 5 comes last on purpose. Messages are handled in order, so once it has
    // taken effect the earlier ones have been passed over, and level 127 shows that they were
    // ignored and not merely late.
    QVERIFY(sender->send({paraChange(1, 16, 10), paraChange(6, 16, 30), paraChange(16, 16, 40),
                          paraChange(5, 32, 5)}));
    QVERIFY(holds(32, 5));
    QCOMPARE(value(16), 127);
    QCOMPARE(heardBack(), QStringList{});
  }

  void aChannel5FileOpensAsOnItsOwnChannel_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channel");  // the window's
    QTest::newRow(".syx, on channel 1") << "ch5.syx" << 1;
    QTest::newRow(".syx, on channel 5") << "ch5.syx" << 5;
    QTest::newRow(".mid, on channel 1") << "ch5.mid" << 1;
  }

  void aChannel5FileOpensAsOnItsOwnChannel()
  {
    QFETCH(QString, name);
    QFETCH(int, channel);
    const Setup extreme = samples::extremeSetup();
    const QString path = writeSetup(
        name, name.endsWith(".mid") ? encodeSetupSmf(extreme, samples::kExtremeCurPart, 5)
                                    : encodeSetupSyx(extreme, samples::kExtremeCurPart, 5));
    QVERIFY(!path.isEmpty());
    // The file is written on channel 5 in every row, while the window's channel comes from the
    // settings. With 1 there, the messages must start F0 42 30 although those in the file start F0
    // 42 34.
    QVERIFY(startPlayed(QString("GlobalChannel=%1\n").arg(channel).toUtf8(), channel));
    form->openSetupFile(path);
    // Sent on the channel in use, as any opened setup.
    const QStringList sent = hexLines(setupMessages(extreme, 0, channel));
    QCOMPARE(jack->waitForSysEx(kSetupMessages), sent);
    QCOMPARE(setupOf(*form).setup(), extreme);
  }

  void pacingMergesADragOnChannel5()
  {
    QVERIFY(startPlayed("Pacing=true\nGlobalChannel=5\n", 5));
    const auto [values, tookMs] = dragBar(child<QScrollBar>(*form, "SC7"), 3000);
    // Pacing may still hold back the last value of the drag; the flush sends it, so that the
    // capture can be compared with where the drag ended.
    output->output.flush();
    const QStringList sent = jack->waitForSysEx(1);
    // A byte takes 0.32 ms on a MIDI cable, so a change of ten bytes takes 3.2 ms. A drag of 3000
    // ms may thus send 939 messages at most, with the 2 as allowance for the start and the end.
    QVERIFY2(sent.size() <= tookMs / 3.2 + 2,
             qPrintable(QString("%1 messages in %2 ms").arg(sent.size()).arg(tookMs)));
    QVERIFY(followsTheDrag(sent, values, 5));
  }

  void thruPassesTheChannelMessagesInOrder_data()
  {
    QTest::addColumn<bool>("toPart");
    QTest::addColumn<QStringList>("passed");
    // The part shown is channel 03.
    QTest::newRow("to the part shown")
        << true << QStringList{"92 3C 64", "B2 07 64", "C2 05",   "E2 00 40",
                               "D2 40",    "A2 3C 20", "82 3C 40"};
    QTest::newRow("on their own channels")
        << false << QStringList{"90 3C 64", "B5 07 64", "C0 05",   "E1 00 40",
                                "D3 40",    "A4 3C 20", "80 3C 40"};
  }

  void thruPassesTheChannelMessagesInOrder()
  {
    QFETCH(bool, toPart);
    QFETCH(QStringList, passed);
    QVERIFY(startPlayed(toPart ? "MidiThru=true\n" : "MidiThru=true\nThruToPart=false\n"));
    // Part 03 is shown in both rows. In the second, the unchanged channels therefore prove that
    // the setting is heeded and not that the part happened to match.
    click("PageP", 2);
    settle();
    // Of these eleven events only the seven channel messages may pass. The SysEx and the real-time
    // bytes F8, FE and FA stay out, and the exact list also shows that they leave no gap or change
    // in the order.
    QVERIFY(sender->send({"90 3C 64", "F0 41 10 42 12 40 00 7F 00 41 F7", "B5 07 64", "F8", "C0 05",
                          "E1 00 40", "FE", "D3 40", "A4 3C 20", "FA", "80 3C 40"}));
    QCOMPARE(jack->waitForMessages(int(passed.size())), passed);
  }

  void thruIsMutedWhileTheSwitchIsOff()
  {
    QVERIFY(startPlayed("MidiThru=true\n"));
    auto* midi = child<QCheckBox>(*form, "EXC_SW");
    midi->click();
    QVERIFY(!midi->isChecked());
    settle();  // the switch's own reset
    QVERIFY(sender->send({"90 3C 64", "B0 07 10", "80 3C 40"}));
    QCOMPARE(heardBack(), QStringList{});
    midi->click();
    QVERIFY(midi->isChecked());
    QVERIFY(sender->send({"91 40 64"}));
    // Switching on sends messages of its own, so the wait is for a note and not for the first
    // message.
    QVERIFY(QTest::qWaitFor([this] { return !notes(jack->captured()).isEmpty(); }, 5000));
    // Exactly one note: those played while the switch was off must be gone, not held back and sent
    // now. The channel changes from 91 to 90 because part 01 is shown.
    QCOMPARE(notes(heardBack()), QStringList{"90 40 64"});
  }

  void pacedThruKeepsEveryMessageInOrderAtTheCablesPace()
  {
    QVERIFY(startPlayed("Pacing=true\nMidiThru=true\n"));
    QStringList events;
    QStringList passed;
    for (int i = 0; i < 100; ++i) {
      events << QString::asprintf("B3 07 %02X", i);
      passed << QString::asprintf("B0 07 %02X", i);
    }
    QVERIFY(sender->send(events));
    QCOMPARE(jack->waitForMessages(int(passed.size())), passed);
    // A controller takes 0.96 ms on the cable: not merged, not in one burst.
    const QList<qint64> times = jack->capturedTimes();
    // Three bytes of 0.32 ms make 960 us, and 100 messages have 99 gaps, 95040 us in all. A tenth
    // is let off, leaving 85536 us, since the times are those of the JACK cycles that brought the
    // messages.
    QVERIFY2(times.last() - times.first() >= 99 * 960 * 9 / 10,
             qPrintable(QString("%1 us").arg(times.last() - times.first())));
  }

  void aNoteEndsWhereItBeganWhenThePartChanges_data()
  {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("then");  // the next note, on the part then shown
    QTest::newRow("+") << "+"
                       << "91 3E 64";
    // Going down from part 01 wraps round to part 16, whose channel digit is F.
    QTest::newRow("-") << "-"
                       << "9F 3E 64";
    QTest::newRow("undo") << "undo"
                          << "91 3E 64";
  }

  void aNoteEndsWhereItBeganWhenThePartChanges()
  {
    QFETCH(QString, gesture);
    QFETCH(QString, then);
    QVERIFY(startPlayed("MidiThru=true\n"));
    if (gesture == "undo") {
      // An edit of part 02, then back to 01: the undo goes to 02 again.
      click("PageP");
      // The edit gives the undo something to take back on part 02; returning to part 01 afterwards
      // makes the undo itself change the part shown.
      auto* level = child<QScrollBar>(*form, "SC2");
      level->setFocus();
      QTest::keyClick(level, Qt::Key_Left);
      click("PageM");
    }
    settle();
    QVERIFY(sender->send({"90 3C 64"}));
    QCOMPARE(notes(jack->waitForMessages(1)), QStringList{"90 3C 64"});
    if (gesture == "+") {
      click("PageP");
    } else if (gesture == "-") {
      click("PageM");
    } else {
      key(Qt::Key_Z);
    }
    // The Note Off has to go to channel 1, where its Note On went, although another part is now
    // shown; sent to the new part's channel, it would leave the first note sounding. Only the next
    // note follows the part.
    QVERIFY(sender->send({"80 3C 40", "90 3E 64"}));
    // The gesture may send messages between the notes, an undo for one, so the notes are counted
    // and not the messages.
    QVERIFY(QTest::qWaitFor([this] { return notes(jack->captured()).size() >= 3; }, 5000));
    QCOMPARE(notes(jack->captured()), (QStringList{"90 3C 64", "80 3C 40", then}));
  }

  void theVirtualInputIsFollowedAndPassedOn()
  {
    QVERIFY(startPlayed("MidiThru=true\n"));
    const QString virtualEntry = "Quillmere (仮想ポート) (JACK)";
    QVERIFY(pickInput(virtualEntry));
    QVERIFY(output->input.isOpen());
    QVERIFY(sender->connectTo("^Quillmere In:Quillmere In$"));
    QVERIFY(sender->send({paraChange(1, 16, 100), "95 3C 64"}));
    QVERIFY(holds(16, 100));
    QCOMPARE(notes(jack->waitForMessages(1)), QStringList{"90 3C 64"});
    // A new list keeps it, and the connection other programs made.
    key(Qt::Key_F5, Qt::NoModifier);
    QCOMPARE(checkedInput(), virtualEntry);
    // Sent without connecting again: it arrives only if F5 left the port and its connection in
    // place.
    QVERIFY(sender->send({paraChange(1, 16, 90)}));
    QVERIFY(holds(16, 90));
    QVERIFY(settings->readBack({"--values"})
                .split('\n')
                .contains("MidiInName: Quillmere (仮想ポート) (JACK)"));
    // The next run makes it again.
    QFile file(settings->file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The settings already hold the output, the input and Thru, so they go in as they are. The
    // bytes are read before startWith ends the run that wrote them.
    QVERIFY(startWith(file.readAll()));
    QCOMPARE(checkedInput(), virtualEntry);
    // The port was closed with the earlier run and its connection with it, so the sender has to
    // connect anew.
    QVERIFY(sender->connectTo("^Quillmere In:Quillmere In$"));
    QVERIFY(sender->send({paraChange(1, 16, 80)}));
    QVERIFY(holds(16, 80));
  }

  void anInputThatGoesAwayIsMarkedAndNothingElseChanges_data()
  {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("F5") << true;
    QTest::newRow("the submenu opened") << false;
  }

  void anInputThatGoesAwayIsMarkedAndNothingElseChanges()
  {
    QFETCH(bool, byKey);
    QVERIFY(startPlayed());
    QCOMPARE(checkedInput(), sender->entry());
    auto* midi = child<QCheckBox>(*form, "EXC_SW");
    const QString device = child<QComboBox>(*form, "Midi_out")->currentText();
    const QStringList view = viewOf(*form);
    const Setup setup = setupOf(*form).setup();

    sender->stop();
    relist(byKey);
    QCOMPARE(checkedInput(), sender->entry() + " (切断)");
    QVERIFY(!output->input.isOpen());
    QVERIFY(output->output.isOpen());
    QVERIFY(midi->isChecked() && midi->isEnabled());
    QCOMPARE(child<QComboBox>(*form, "Midi_out")->currentText(), device);
    QCOMPARE(viewOf(*form), view);
    QCOMPARE(setupOf(*form).setup(), setup);
    QCOMPARE(heardBack(), QStringList{});
    QVERIFY(
        settings->readBack({"--values"}).split('\n').contains("MidiInName: " + sender->entry()));

    // Back, and picked again: heard again.
    QVERIFY(sender->start());
    relist(byKey);
    QVERIFY(pickInput(sender->entry()));
    QVERIFY(output->input.isOpen());
    QVERIFY(sender->send({paraChange(1, 16, 100)}));
    QVERIFY(holds(16, 100));
  }

  void anInputThatComesBackIsOpenedAgainByTheNextList_data()
  {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("listedWhileAway");  // a list made while it was away marked it
    QTest::newRow("F5, marked while away") << true << true;
    QTest::newRow("the submenu opened, marked while away") << false << true;
    QTest::newRow("F5, back before a list") << true << false;
    QTest::newRow("the submenu opened, back before a list") << false << false;
  }

  // A JACK port that comes back under its name starts unconnected: the input's own port stays
  // open, hearing nothing, unless it is opened again.
  void anInputThatComesBackIsOpenedAgainByTheNextList()
  {
    QFETCH(bool, byKey);
    QFETCH(bool, listedWhileAway);
    QVERIFY(startPlayed("MidiThru=true\n"));
    child<QAction>(*form, "Monitor1")->trigger();
    auto* monitor = child<MidiMonitor>(*form);
    QVERIFY(QTest::qWaitForWindowExposed(monitor));
    // F5 is the main window's: back to it once the monitor has come up.
    QTRY_VERIFY(monitor->isActiveWindow());
    form->activateWindow();
    QTRY_VERIFY(form->isActiveWindow());
    const auto reconnectedRows = [&] {
      QStringList rows;
      for (int i = 0; i < monitor->rows().rowCount(); ++i) {
        const QString row = monitor->rows().rowText(i);
        if (row.endsWith("(再接続しました)")) {
          rows << row.section('\t', 1);
        }
      }
      return rows;
    };

    sender->stop();
    if (listedWhileAway) {
      relist(byKey);
      QCOMPARE(checkedInput(), sender->entry() + " (切断)");
    }
    QVERIFY(sender->start());
    relist(byKey);
    QCOMPARE(checkedInput(), sender->entry());
    // Heard, followed and passed on, without a pick.
    settle();
    QVERIFY(sender->send({paraChange(1, 16, 100), "94 3C 64"}));
    QVERIFY(holds(16, 100));
    QCOMPARE(notes(jack->waitForMessages(1)), QStringList{"90 3C 64"});
    QVERIFY(output->input.isOpen());
    // And the monitor says so, once.
    QTRY_COMPARE(reconnectedRows(), QStringList{"← " + sender->entry() + "\t\t(再接続しました)"});
    // The next list finds it open: nothing more is said.
    relist(byKey);
    QCOMPARE(checkedInput(), sender->entry());
    QTest::qWait(100);
    QCOMPARE(reconnectedRows().size(), 1);
  }

  void badInputIsDroppedAndCountedAndWhatFollowsIsHeard_data()
  {
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("passed");
    QTest::addColumn<int>("dropped");
    // The Note On ends the unfinished SysEx. That one is dropped and counted, while the note
    // itself passes.
    QTest::newRow("a SysEx without its F7, then a Note On")
        << QStringList{"F0 42 30 36 41 10 00", "90 3C 64"} << QStringList{"90 3C 64"} << 1;
    // Both later events start with a data byte. Each is dropped by itself, which makes two, and
    // neither is completed with the status of the note before.
    QTest::newRow("running status")
        << QStringList{"90 3C 64", "3E 64", "3E 00"} << QStringList{"90 3C 64"} << 2;
    // Without the F8 this would set the level of part 01 to 100, so a level still at 127 shows
    // that the whole message was dropped and not mended.
    QTest::newRow("a clock inside a SysEx")
        << QStringList{"F0 42 30 36 41 10 00 F8 64 00 F7"} << QStringList{} << 1;
  }

  void badInputIsDroppedAndCountedAndWhatFollowsIsHeard()
  {
    QFETCH(QStringList, events);
    QFETCH(QStringList, passed);
    QFETCH(int, dropped);
    QVERIFY(startPlayed("MidiThru=true\n"));
    // After the bad bytes, a change and a note that must be heard.
    QVERIFY(sender->send(events + QStringList{paraChange(1, 32, 5), "97 40 64"}));
    QVERIFY(holds(32, 5));
    QCOMPARE(value(16), 127);
    QCOMPARE(jack->waitForMessages(int(passed.size()) + 1), passed + QStringList{"90 40 64"});
    // As the MIDI Input submenu counts them.
    const QAction* counted = child<QAction>(*form, "DroppedMalformed1");
    // The entry may appear a little after the values have arrived, so its visibility is tried
    // repeatedly before the count is compared.
    QTRY_VERIFY(counted->isVisible());
    QCOMPARE(counted->text(), QString("(破損したメッセージ %1 件を破棄)").arg(dropped));
  }
};

QTEST_MAIN(JackInputWindowTest)
#include "test_e2e_input_window.moc"
