// The "ai2Effect" page driven as a user drives it: list picks, arrow clicks and keys, bar
// drags and keys, radio button and label clicks. A small host stands in for the main window
// and keeps every parameter change the page sends.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>
#include <utility>
#include <vector>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "contracts/EditorHost.h"
#include "effect/EffectPage.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

using Changes = std::vector<std::pair<int, int>>;

// QtTest keeps the columns of a data table as QVariant values, so their types must be known to
// Qt's meta-type system. The alias also gives the macro a name without a comma, which the
// preprocessor would take for a second argument.
Q_DECLARE_METATYPE(Changes)
Q_DECLARE_METATYPE(std::vector<Message>)

namespace {

// Keeps each change twice, as a number and value pair and as the finished bytes, so a test can
// compare whichever form says more. Both lists grow together: sent[i] and wire[i] are the same
// change.
class RecordingHost : public EditorHost {
 public:
  void ParaOut(int param, int value) override
  {
    sent.emplace_back(param, value);
    // Filled before the copy below is taken: msg is a single buffer that the next change
    // overwrites, while wire keeps a copy of its own for each change.
    fillParaMsg(msg, param, value);
    wire.emplace_back(msg.begin(), msg.end());
  }
  // The bytes of the latest change, or kParaMsgStart while nothing has been sent.
  const ParaMsgBytes& ParaMsg() const override { return msg; }
  // Counted from wire, so clear() sets it back to 0 as well.
  std::uint64_t paraCount() const override { return wire.size(); }
  // Just the latest text is kept. A test that wants to know whether a click set it has to empty
  // select first.
  void setSelect(const QString& text) override { select = text; }
  void saveSettings() override {}
  std::optional<ShownEffect> shownEffect() const override { return std::nullopt; }
  int globalChannel() const override { return 1; }

  // Forgets the changes but leaves select and msg as they are, which is why tests that look at
  // select clear it on a line of its own.
  void clear()
  {
    sent.clear();
    wire.clear();
  }

  Changes sent;
  std::vector<Message> wire;  // each change as the bytes that go out
  QString select;
  ParaMsgBytes msg = kParaMsgStart;
};

// How a test moves a balance bar.
enum class BarAction { Home, End, RightKey, LeftKey, AddLineClick, TroughClickLeft, DragFarRight };

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope. With BarAction declared, Qt handles the QList<BarAction> column by
// itself.
Q_DECLARE_METATYPE(BarAction)

class EffectPageTest : public QObject {
  Q_OBJECT

 private:
  // Declared before the page because the page is built on a reference to it: members are destroyed
  // in reverse order, so the host outlives the page.
  std::unique_ptr<RecordingHost> host;
  std::unique_ptr<TEffectPage> page;

  // Called in the body of each test, not from init(), and builds a fresh pair. Both pointers are
  // empty at that point, since cleanup() has run after the previous test or data row.
  void start()
  {
    host = std::make_unique<RecordingHost>();
    page = std::make_unique<TEffectPage>(*host);
    page->resize(365, 140);
    page->show();
    // Clicks are aimed at positions inside the controls and the layout test skips invisible
    // widgets, so the page has to be on screen before a test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
  }

  // Performs one gesture on a bar as real key or mouse events, so the bar's own handling decides
  // the new value. The mouse gestures ask the style where the arrow, trough and thumb lie instead
  // of assuming pixel positions.
  static void move(QScrollBar* bar, BarAction action)
  {
    switch (action) {
      case BarAction::Home:
        QTest::keyClick(bar, Qt::Key_Home);
        break;
      case BarAction::End:
        QTest::keyClick(bar, Qt::Key_End);
        break;
      case BarAction::RightKey:
        QTest::keyClick(bar, Qt::Key_Right);
        break;
      case BarAction::LeftKey:
        QTest::keyClick(bar, Qt::Key_Left);
        break;
      case BarAction::AddLineClick:
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          barPart(bar, QStyle::SC_ScrollBarAddLine).center());
        break;
      // The trough left of the thumb is the page-down area. The table expects such a click to move
      // the bar by one, from 50 to 49.
      case BarAction::TroughClickLeft:
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          barPart(bar, QStyle::SC_ScrollBarSubPage).center());
        break;
      // Press, a single move and release, all along the thumb's middle line. The target lies 200
      // pixels past the bar's right edge, so the value stops at the maximum, and a single move
      // means a single change of value.
      case BarAction::DragFarRight: {
        const QPoint thumb = barPart(bar, QStyle::SC_ScrollBarSlider).center();
        const QPoint beyond(bar->width() + 200, thumb.y());
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
        // Built by hand so that it reports the left button as held: a move has no button that
        // caused it, hence NoButton, but a scroll bar follows the pointer only while the held
        // buttons include the left one.
        QMouseEvent drag(QEvent::MouseMove, beyond, bar->mapToGlobal(beyond), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &drag);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, beyond);
        break;
      }
    }
  }

  // Moves a bar to a position with Home and Right steps, as a keyboard user would.
  static void keyTo(QScrollBar* bar, int position)
  {
    // Home puts the bar at 0, so the number of Right steps equals the value reached. Each change
    // of value is also sent: going from 50 to 70 this way makes 71 changes, one for Home and 70
    // for the steps, so callers clear the host before they check what follows.
    QTest::keyClick(bar, Qt::Key_Home);
    for (int i = 0; i < position; ++i) {
      QTest::keyClick(bar, Qt::Key_Right);
    }
  }

  // A real click on the radio button. Switching sends the newly selected effect's settings, so
  // tests that count messages clear the host after this call.
  void selectEffect(int e)
  {
    QTest::mouseClick(
        e == 0 ? child<QRadioButton>(*page, "EF1") : child<QRadioButton>(*page, "EF2"),
        Qt::LeftButton);
  }

  // WindowText is the palette role a label draws its text with. The tests expect blue for the name
  // of the selected effect and black for the other.
  static QColor textColour(const QLabel* label)
  {
    return label->palette().color(QPalette::WindowText);
  }

 private Q_SLOTS:
  // QtTest runs this after each test function and each data row. The page goes first because it
  // still refers to the host.
  void cleanup()
  {
    page.reset();
    host.reset();
  }

  void startsWithTheDefaultsAndSendsNothing()
  {
    start();
    QCOMPARE(page->objectName(), QString("Effect"));
    QCOMPARE(child<QGroupBox>(*page, "Ai2")->title(), QString("ai2 Effect"));
    const std::vector<std::pair<const char*, const char*>> captions{
        {"Label59", "Select"}, {"Label5", "Effect"}, {"Label3", "FX1"},   {"Label4", "FX2"},
        {"Label63", "SRC"},    {"Label65", "INT"},   {"Label11", "Place"}};
    // Looks the labels up directly so that a missing one fails with its name in the message.
    for (const auto& [name, caption] : captions) {
      auto* label = page->findChild<QLabel*>(name);
      QVERIFY2(label != nullptr, name);
      QCOMPARE(label->text(), QString(caption));
    }

    QVERIFY(child<QRadioButton>(*page, "EF1")->isChecked());
    QVERIFY(!child<QRadioButton>(*page, "EF2")->isChecked());
    QCOMPARE(page->selectedEffect(), 0);
    QCOMPARE(child<QLabel>(*page, "EF1_name")->text(), QString("FX1:01:Hall"));
    QCOMPARE(child<QLabel>(*page, "EF2_name")->text(), QString("FX2:19:Stereo Chorus 1"));
    QVERIFY(child<QLabel>(*page, "EF1_name")->font().bold());
    QVERIFY(child<QLabel>(*page, "EF2_name")->font().bold());
    QCOMPARE(textColour(child<QLabel>(*page, "EF1_name")), QColor(Qt::blue));
    QCOMPARE(textColour(child<QLabel>(*page, "EF2_name")), QColor(Qt::black));

    QVERIFY(!child<QComboBox>(*page, "EfctBox")->isEditable());
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->count(), 48);
    // The type list starts blank even though the labels already name both effects. A type appears
    // in it once an effect is switched to, a type is picked or showAgain() runs.
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->itemText(0), QString("00:No Effect"));
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->itemText(36), QString("36:Tremoro"));
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->itemText(47), QString("47:Delay/Rotary Speaker"));
    QVERIFY(!child<QComboBox>(*page, "Place")->isEditable());
    QCOMPARE(child<QComboBox>(*page, "Place")->count(), 4);
    QCOMPARE(child<QComboBox>(*page, "Place")->itemText(0), QString("Serial"));
    QCOMPARE(child<QComboBox>(*page, "Place")->currentText(), QString("Parallel3"));

    QCOMPARE(child<QLabel>(*page, "Src")->text(), QString("NONE"));
    QCOMPARE(child<QLabel>(*page, "Src2")->text(), QString("0"));
    // Tests the one flag, so any vertical alignment passes; the balance labels below must match
    // AlignCenter exactly.
    QVERIFY(child<QLabel>(*page, "Src2")->alignment() & Qt::AlignRight);
    for (QLabel* label : {child<QLabel>(*page, "DF_1"), child<QLabel>(*page, "DF_2")}) {
      QCOMPARE(label->text(), QString("50:50"));
      QCOMPARE(label->alignment(), Qt::AlignCenter);
    }

    // Building and showing the page must stay silent. The defaults go to the instrument when
    // showAgain() or a user's action sends them.
    QVERIFY(host->sent.empty());
    QVERIFY(host->select.isEmpty());
  }

  // The page sits in a 369 x 169 page control, which leaves it 365 x 140 below the tab row.
  void everyControlFitsThePageAndEveryTextItsControl()
  {
    start();
    const QRect pageArea(0, 0, 365, 140);
    for (QWidget* child : page->findChildren<QWidget*>()) {
      // Leaves out the windows among the children, such as the popup of a combo box, and whatever
      // is hidden: neither takes room on the page.
      if (child->isWindow() || !child->isVisible()) {
        continue;
      }
      // A child's own position is relative to its parent, which may be the group box, so its
      // corner is mapped to the page before the comparison.
      const QRect onPage(child->mapTo(page.get(), QPoint(0, 0)), child->size());
      QVERIFY2(pageArea.contains(onPage), qPrintable(child->objectName()));
    }

    // Measures with the label's own font against the space inside its frame and margins, so a bold
    // label is judged by its bold width.
    const auto fits = [](const QLabel* label, const QString& text) {
      return label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width() &&
             label->fontMetrics().height() <= label->contentsRect().height();
    };
    // Either effect can take any of the 48 types, so each name is tried in both labels together
    // with its prefix.
    for (int type = 0; type < 48; ++type) {
      const QString name = child<QComboBox>(*page, "EfctBox")->itemText(type);
      QVERIFY2(fits(child<QLabel>(*page, "EF1_name"), "FX1:" + name), qPrintable(name));
      QVERIFY2(fits(child<QLabel>(*page, "EF2_name"), "FX2:" + name), qPrintable(name));
    }
    for (const char* source : {"NONE", "JS(+Y) CC#01", "JS(-Y) CC#02", "After Touch",
                               "Pedal1 CC#12", "Pedal2 CC#13", "VDA EG"}) {
      QVERIFY2(fits(child<QLabel>(*page, "Src"), source), source);
    }
    QVERIFY(fits(child<QLabel>(*page, "Src2"), "-12"));
    for (const char* balance : {"DRY", "EFF", "50:50", "99:1", "1:99"}) {
      QVERIFY(fits(child<QLabel>(*page, "DF_1"), balance));
      QVERIFY(fits(child<QLabel>(*page, "DF_2"), balance));
    }
    for (const char* name :
         {"Label59", "Label5", "Label3", "Label4", "Label63", "Label65", "Label11"}) {
      auto* label = page->findChild<QLabel*>(name);
      QVERIFY2(fits(label, label->text()), name);
    }

    for (QComboBox* box : {child<QComboBox>(*page, "EfctBox"), child<QComboBox>(*page, "Place")}) {
      QStyleOptionComboBox option;
      option.initFrom(box);
      // The style tells how much of the box is left for text once the frame and the arrow are
      // taken off.
      const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, box);
      for (int i = 0; i < box->count(); ++i) {
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) <= field.width(),
                 qPrintable(box->itemText(i)));
      }
    }
  }

  // Slots 0 and 3 hold the types of FX1 and FX2. In the bytes, 11 01 is 1 * 128 + 17 = 145, the
  // type of FX2, and 28 is type 40.
  void pickingATypeStoresSendsAndNamesTheSelectedEffect_data()
  {
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("type");
    QTest::addColumn<std::size_t>("slot");
    QTest::addColumn<Message>("bytes");
    QTest::addColumn<QString>("fx1Name");
    QTest::addColumn<QString>("fx2Name");
    QTest::newRow("FX2 00:No Effect")
        << 1 << 0 << std::size_t{3} << hex("F0 42 30 36 41 11 01 00 00 F7") << "FX1:01:Hall"
        << "FX2:00:No Effect";
    QTest::newRow("FX2 40:Delay/Hall")
        << 1 << 40 << std::size_t{3} << hex("F0 42 30 36 41 11 01 28 00 F7") << "FX1:01:Hall"
        << "FX2:40:Delay/Hall";
    QTest::newRow("FX1 46:Delay/Phaser")
        << 0 << 46 << std::size_t{0} << hex("F0 42 30 36 41 10 01 2E 00 F7")
        << "FX1:46:Delay/Phaser"
        << "FX2:19:Stereo Chorus 1";
  }

  void pickingATypeStoresSendsAndNamesTheSelectedEffect()
  {
    QFETCH(int, effect);
    QFETCH(int, type);
    QFETCH(std::size_t, slot);
    QFETCH(Message, bytes);
    QFETCH(QString, fx1Name);
    QFETCH(QString, fx2Name);
    start();
    if (effect == 1) {
      selectEffect(1);
    }
    host->clear();
    pickEntry(child<QComboBox>(*page, "EfctBox"), type);
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->currentIndex(), type);
    QCOMPARE(page->fx().values[slot], type);
    // Comparing the whole list also proves that a pick sends one message and no more.
    QCOMPARE(host->wire, std::vector<Message>{bytes});
    QCOMPARE(child<QLabel>(*page, "EF1_name")->text(), fx1Name);
    QCOMPARE(child<QLabel>(*page, "EF2_name")->text(), fx2Name);
  }

  // Placement belongs to both effects: the number 154, sent as 1A 01, and slot 6 are the same
  // whichever effect is selected.
  void pickingAPlacementStoresAndSendsItForEitherEffect_data()
  {
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("place");
    QTest::addColumn<Message>("bytes");
    QTest::newRow("FX1 Serial") << 0 << 0 << hex("F0 42 30 36 41 1A 01 00 00 F7");
    QTest::newRow("FX2 Parallel2") << 1 << 2 << hex("F0 42 30 36 41 1A 01 02 00 F7");
  }

  void pickingAPlacementStoresAndSendsItForEitherEffect()
  {
    QFETCH(int, effect);
    QFETCH(int, place);
    QFETCH(Message, bytes);
    start();
    if (effect == 1) {
      selectEffect(1);
    }
    host->clear();
    pickEntry(child<QComboBox>(*page, "Place"), place);
    QCOMPARE(page->fx().values[6], place);
    QCOMPARE(host->wire, std::vector<Message>{bytes});
  }

  // Sources are in slot 2 for FX1 and slot 5 for FX2, amounts in slots 1 and 4. The column sent
  // lists a change for each step that really moves the value.
  void steppingSourceAndAmount_data()
  {
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("source");  // else Amount
    QTest::addColumn<bool>("withKeys");
    QTest::addColumn<int>("steps");  // + up, - down; rows at an end step once past it
    QTest::addColumn<Changes>("sent");
    QTest::addColumn<std::size_t>("slot");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("label");
    QTest::newRow("FX1 source up to After Touch")
        << 0 << true << false << 3 << Changes{{155, 1}, {155, 2}, {155, 3}} << std::size_t{2} << 3
        << "After Touch";
    // Seven steps but six changes: the last one finds the source at 6, its upper end, and must
    // neither wrap round to 0 nor send 6 again.
    QTest::newRow("FX2 source up to VDA EG, then once more")
        << 1 << true << false << 7
        << Changes{{166, 1}, {166, 2}, {166, 3}, {166, 4}, {166, 5}, {166, 6}} << std::size_t{5}
        << 6 << "VDA EG";
    QTest::newRow("FX2 source up with the Up key")
        << 1 << true << true << 1 << Changes{{166, 1}} << std::size_t{5} << 1 << "JS(+Y) CC#01";
    // The same rule at the lower end: a step down from 0 sends nothing and leaves the label as it
    // was.
    QTest::newRow("FX1 source down at 0")
        << 0 << true << false << -1 << Changes{} << std::size_t{2} << 0 << "NONE";
    QTest::newRow("FX1 amount down with the Down key")
        << 0 << false << true << -2 << Changes{{156, -1}, {156, -2}} << std::size_t{1} << -2
        << "-2";
    QTest::newRow("FX2 amount up to 7")
        << 1 << false << false << 7
        << Changes{{167, 1}, {167, 2}, {167, 3}, {167, 4}, {167, 5}, {167, 6}, {167, 7}}
        << std::size_t{4} << 7 << "7";
  }

  void steppingSourceAndAmount()
  {
    QFETCH(int, effect);
    QFETCH(bool, source);
    QFETCH(bool, withKeys);
    QFETCH(int, steps);
    QFETCH(Changes, sent);
    QFETCH(std::size_t, slot);
    QFETCH(int, stored);
    QFETCH(QString, label);
    start();
    if (effect == 1) {
      selectEffect(1);
    }
    host->clear();
    TUpDown* arrows = source ? child<TUpDown>(*page, "Source") : child<TUpDown>(*page, "Amount");
    // The sign of steps gives the direction and its size the number of steps, so -2 presses Down
    // twice.
    for (int i = 0; i < std::abs(steps); ++i) {
      if (withKeys) {
        QTest::keyClick(arrows, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
      } else {
        clickArrow(arrows, steps > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown);
      }
    }
    QCOMPARE(host->sent, sent);
    QCOMPARE(arrows->Position(), stored);
    QCOMPARE(page->fx().values[slot], stored);
    QCOMPARE((source ? child<QLabel>(*page, "Src") : child<QLabel>(*page, "Src2"))->text(), label);
  }

  // Thirteen clicks from 0 give twelve changes, as the last one is already at -12. A negative
  // value goes out as 14-bit two's complement: -12 becomes 0x3FF4, sent low 7 bits first as 74 and
  // then 7F.
  void amountDownToTheEndSendsTwosComplementAndStops()
  {
    start();
    for (int i = 0; i < 13; ++i) {
      clickArrow(child<TUpDown>(*page, "Amount"), QStyle::SC_SpinBoxDown);
    }
    QCOMPARE(host->sent.size(), std::size_t{12});
    QCOMPARE(host->wire.back(), hex("F0 42 30 36 41 1C 01 74 7F F7"));
    QCOMPARE(child<QLabel>(*page, "Src2")->text(), QString("-12"));
    QCOMPARE(page->fx().values[1], -12);
  }

  // The column messages counts changes of value, not gestures: Home followed by Right makes two, 0
  // and then 1. The numbers sent are 164 and 165 for FX1's two bars, 175 and 176 for FX2's.
  void movingABalanceBar_data()
  {
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("first");  // Bal1, else Bal2
    QTest::addColumn<QList<BarAction>>("actions");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::addColumn<Message>("lastBytes");
    QTest::addColumn<int>("messages");
    using A = BarAction;
    QTest::newRow("Bal1 Home: DRY") << 0 << true << QList<A>{A::Home} << 0 << "DRY"
                                    << hex("F0 42 30 36 41 24 01 00 00 F7") << 1;
    QTest::newRow("Bal1 Home, Right: 1:99") << 0 << true << QList<A>{A::Home, A::RightKey} << 1
                                            << "1:99" << hex("F0 42 30 36 41 24 01 01 00 F7") << 2;
    QTest::newRow("Bal1 End, Left: 99:1") << 0 << true << QList<A>{A::End, A::LeftKey} << 99
                                          << "99:1" << hex("F0 42 30 36 41 24 01 63 00 F7") << 2;
    QTest::newRow("Bal1 End: EFF") << 0 << true << QList<A>{A::End} << 100 << "EFF"
                                   << hex("F0 42 30 36 41 24 01 64 00 F7") << 1;
    QTest::newRow("Bal1 arrow click") << 0 << true << QList<A>{A::AddLineClick} << 51 << "51:49"
                                      << hex("F0 42 30 36 41 24 01 33 00 F7") << 1;
    QTest::newRow("Bal2 trough click") << 0 << false << QList<A>{A::TroughClickLeft} << 49
                                       << "49:51" << hex("F0 42 30 36 41 25 01 31 00 F7") << 1;
    QTest::newRow("FX2 Bal1 drag to the end") << 1 << true << QList<A>{A::DragFarRight} << 100
                                              << "EFF" << hex("F0 42 30 36 41 2F 01 64 00 F7") << 1;
    QTest::newRow("FX2 Bal2 End") << 1 << false << QList<A>{A::End} << 100 << "EFF"
                                  << hex("F0 42 30 36 41 30 01 64 00 F7") << 1;
    // The second End finds the bar at 100 already, so its value does not change and nothing more
    // goes out.
    QTest::newRow("Bal1 End twice sends once")
        << 0 << true << QList<A>{A::End, A::End} << 100 << "EFF"
        << hex("F0 42 30 36 41 24 01 64 00 F7") << 1;
  }

  void movingABalanceBar()
  {
    QFETCH(int, effect);
    QFETCH(bool, first);
    QFETCH(QList<BarAction>, actions);
    QFETCH(int, position);
    QFETCH(QString, label);
    QFETCH(Message, lastBytes);
    QFETCH(int, messages);
    start();
    if (effect == 1) {
      selectEffect(1);
    }
    host->clear();
    QScrollBar* bar = first ? child<QScrollBar>(*page, "Bal1") : child<QScrollBar>(*page, "Bal2");
    for (BarAction action : actions) {
      move(bar, action);
    }
    QCOMPARE(bar->value(), position);
    QCOMPARE((first ? child<QLabel>(*page, "DF_1") : child<QLabel>(*page, "DF_2"))->text(), label);
    // Checked before back() is used: QCOMPARE leaves the test on a mismatch, and each row expects
    // at least one message, so wire is not empty on the next line.
    QCOMPARE(host->wire.size(), std::size_t(messages));
    QCOMPARE(host->wire.back(), lastBytes);
    // The balances lie by bar first and effect second: Bal1 of FX1 and FX2 in slots 7 and 8, Bal2
    // in slots 9 and 10. For Bal2 of FX2 this gives 9 + 1 = 10.
    const std::size_t slot = (first ? 7 : 9) + std::size_t(effect);
    QCOMPARE(page->fx().values[slot], position);
    // The other effect's balance on the same bar is untouched.
    QCOMPARE(page->fx().values[(first ? 7 : 9) + std::size_t(1 - effect)], 50);
  }

  // FX2's balances are set first (positions on Bal1 and Bal2 while FX2 is selected), then FX1
  // is selected again and FX2 once more: the last switch is what is checked.
  void switchingToFx2_data()
  {
    // Source, amount and type are expected each time. A balance follows only if its bar has to
    // move away from the 50 shown for FX1, so the row with 70 and 50 adds 175 but not 176.
    QTest::addColumn<int>("fx2Bal1");
    QTest::addColumn<int>("fx2Bal2");
    QTest::addColumn<Changes>("sent");
    QTest::addColumn<QString>("df1");
    QTest::addColumn<QString>("df2");
    QTest::newRow("all balances at 50")
        << 50 << 50 << Changes{{166, 0}, {167, 0}, {145, 19}} << "50:50"
        << "50:50";
    QTest::newRow("FX2 Bal1 at 70")
        << 70 << 50 << Changes{{166, 0}, {167, 0}, {145, 19}, {175, 70}} << "70:30"
        << "50:50";
    QTest::newRow("FX2 Bal1 at 70, Bal2 at 0")
        << 70 << 0 << Changes{{166, 0}, {167, 0}, {145, 19}, {175, 70}, {176, 0}} << "70:30"
        << "DRY";
  }

  void switchingToFx2()
  {
    QFETCH(int, fx2Bal1);
    QFETCH(int, fx2Bal2);
    QFETCH(Changes, sent);
    QFETCH(QString, df1);
    QFETCH(QString, df2);
    start();
    selectEffect(1);
    // Left alone at 50, the bar sends nothing and FX2 keeps its start value.
    if (fx2Bal1 != 50) {
      keyTo(child<QScrollBar>(*page, "Bal1"), fx2Bal1);
    }
    if (fx2Bal2 != 50) {
      keyTo(child<QScrollBar>(*page, "Bal2"), fx2Bal2);
    }
    // Back on FX1 both bars must read 50 again. That is the starting point of the switch under
    // test, and it shows that FX2's values were not taken over.
    selectEffect(0);
    QCOMPARE(child<QLabel>(*page, "DF_1")->text(), QString("50:50"));
    QCOMPARE(child<QLabel>(*page, "DF_2")->text(), QString("50:50"));
    // Throws away what the preparation sent, so that sent and select hold the results of the last
    // switch alone.
    host->clear();
    host->select.clear();

    selectEffect(1);
    QVERIFY(child<QRadioButton>(*page, "EF2")->isChecked());
    QVERIFY(!child<QRadioButton>(*page, "EF1")->isChecked());
    QCOMPARE(page->selectedEffect(), 1);
    QCOMPARE(host->sent, sent);
    QCOMPARE(host->select, QString("Effect-2"));
    QCOMPARE(textColour(child<QLabel>(*page, "EF1_name")), QColor(Qt::black));
    QCOMPARE(textColour(child<QLabel>(*page, "EF2_name")), QColor(Qt::blue));
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->currentText(), QString("19:Stereo Chorus 1"));
    QCOMPARE(child<QScrollBar>(*page, "Bal1")->value(), fx2Bal1);
    QCOMPARE(child<QScrollBar>(*page, "Bal2")->value(), fx2Bal2);
    QCOMPARE(child<QLabel>(*page, "DF_1")->text(), df1);
    QCOMPARE(child<QLabel>(*page, "DF_2")->text(), df2);
    // FX1's balances keep their 50 while FX2's are shown.
    QCOMPARE(page->fx().values[7], 50);
    // Putting FX2's values into the bars moves them, and such a move must not be stored as if the
    // user had changed FX1.
    QCOMPARE(page->fx().values[9], 50);
  }

  // Gives FX1 a setting that differs from its start in source, amount, type and Bal2, goes to FX2
  // and returns. Both the controls and the instrument must get FX1's values back.
  void switchingBackToFx1LoadsAndResendsItsSetting()
  {
    start();
    for (int i = 0; i < 3; ++i) {
      clickArrow(child<TUpDown>(*page, "Source"), QStyle::SC_SpinBoxUp);
    }
    for (int i = 0; i < 4; ++i) {
      clickArrow(child<TUpDown>(*page, "Amount"), QStyle::SC_SpinBoxDown);
    }
    pickEntry(child<QComboBox>(*page, "EfctBox"), 40);
    keyTo(child<QScrollBar>(*page, "Bal2"), 30);

    selectEffect(1);
    // FX2 was never edited, so its own start values must replace the 3, the -4 and the 30 just
    // entered for FX1.
    QCOMPARE(child<TUpDown>(*page, "Source")->Position(), 0);
    QCOMPARE(child<QLabel>(*page, "Src")->text(), QString("NONE"));
    QCOMPARE(child<TUpDown>(*page, "Amount")->Position(), 0);
    QCOMPARE(child<QLabel>(*page, "Src2")->text(), QString("0"));
    QCOMPARE(child<QLabel>(*page, "DF_2")->text(), QString("50:50"));
    host->clear();

    selectEffect(0);
    // Bal1 is missing because it is 50 for both effects and its bar does not move; Bal2 goes from
    // 50 to 30 and is sent as 165.
    QCOMPARE(host->sent, (Changes{{155, 3}, {156, -4}, {144, 40}, {165, 30}}));
    // The amount, second in the list: -4 is 0x3FFC in 14 bits, which gives 7C and 7F.
    QCOMPARE(host->wire[1], hex("F0 42 30 36 41 1C 01 7C 7F F7"));
    QCOMPARE(host->select, QString("Effect-1"));
    QCOMPARE(child<TUpDown>(*page, "Source")->Position(), 3);
    QCOMPARE(child<QLabel>(*page, "Src")->text(), QString("After Touch"));
    QCOMPARE(child<TUpDown>(*page, "Amount")->Position(), -4);
    QCOMPARE(child<QLabel>(*page, "Src2")->text(), QString("-4"));
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->currentText(), QString("40:Delay/Hall"));
    QCOMPARE(child<QLabel>(*page, "DF_2")->text(), QString("30:70"));
    QCOMPARE(child<QLabel>(*page, "EF1_name")->text(), QString("FX1:40:Delay/Hall"));
    QCOMPARE(child<QLabel>(*page, "EF2_name")->text(), QString("FX2:19:Stereo Chorus 1"));
    QCOMPARE(textColour(child<QLabel>(*page, "EF1_name")), QColor(Qt::blue));
    QCOMPARE(textColour(child<QLabel>(*page, "EF2_name")), QColor(Qt::black));
  }

  void clickingTheRadioButtonThatIsOnDoesNothing_data()
  {
    QTest::addColumn<int>("effect");
    QTest::newRow("EF1") << 0;
    QTest::newRow("EF2") << 1;
  }

  // A click on the button that is already on is no switch: it must neither send the settings again
  // nor set the select text.
  void clickingTheRadioButtonThatIsOnDoesNothing()
  {
    QFETCH(int, effect);
    start();
    if (effect == 1) {
      selectEffect(1);
    }
    host->clear();
    // Needed for the EF2 row, where the first click has already set the text.
    host->select.clear();
    selectEffect(effect);
    QCOMPARE(page->selectedEffect(), effect);
    QVERIFY(host->sent.empty());
    QVERIFY(host->select.isEmpty());
  }

  // Setting these controls from code must neither send nor touch the labels, so page code that
  // loads them has to do both itself. For the lists this means acting on a user's pick: QComboBox
  // emits currentIndexChanged for setCurrentIndex() too, but activated only for the user. The
  // balance bars are not part of this rule, as their moves on a switch are sent.
  void settingControlsFromCodeRunsNoHandler()
  {
    start();
    child<TUpDown>(*page, "Source")->setPosition(4);
    child<TUpDown>(*page, "Amount")->setPosition(-3);
    child<QComboBox>(*page, "EfctBox")->setCurrentIndex(5);
    child<QComboBox>(*page, "Place")->setCurrentIndex(0);
    QVERIFY(host->sent.empty());
    QCOMPARE(child<QLabel>(*page, "Src")->text(), QString("NONE"));
    QCOMPARE(child<QLabel>(*page, "Src2")->text(), QString("0"));
    QCOMPARE(child<QLabel>(*page, "EF1_name")->text(), QString("FX1:01:Hall"));
  }

  // The label stands for the "Parallel3" entry: list, stored placement and instrument agree.
  void clickingThePlaceLabelPicksParallel3_data()
  {
    QTest::addColumn<int>("effect");
    QTest::newRow("FX1") << 0;
    QTest::newRow("FX2") << 1;
  }

  void clickingThePlaceLabelPicksParallel3()
  {
    QFETCH(int, effect);
    start();
    if (effect == 1) {
      selectEffect(1);
    }
    // The placement starts at Parallel3, so another one is picked first; otherwise the click on
    // the label would have nothing to change.
    pickEntry(child<QComboBox>(*page, "Place"), 0);
    QCOMPARE(child<QComboBox>(*page, "Place")->currentText(), QString("Serial"));
    QCOMPARE(page->fx().values[6], 0);
    host->clear();

    QTest::mouseClick(child<QLabel>(*page, "Label11"), Qt::LeftButton);
    QCOMPARE(child<QComboBox>(*page, "Place")->currentText(), QString("Parallel3"));
    QCOMPARE(page->fx().values[6], 3);
    // One click, one message: 1A 01 is the placement number 154 and 03 the index of "Parallel3".
    QCOMPARE(host->wire, std::vector<Message>{hex("F0 42 30 36 41 1A 01 03 00 F7")});
  }

  // The order is placement, source, amount, type. Balances are not in the list. In the edited row
  // -3 goes out as 7D 7F, the 14-bit form 0x3FFD split into 7-bit halves.
  void showAgainResendsPlacementAndTheSelectedEffect_data()
  {
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<std::vector<Message>>("sent");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("shown");
    QTest::newRow("FX1 at the defaults")
        << 0 << false
        << std::vector<Message>{hex("F0 42 30 36 41 1A 01 03 00 F7"),
                                hex("F0 42 30 36 41 1B 01 00 00 F7"),
                                hex("F0 42 30 36 41 1C 01 00 00 F7"),
                                hex("F0 42 30 36 41 10 01 01 00 F7")}
        << "Effect-1"
        << "01:Hall";
    QTest::newRow("FX2 at the defaults")
        << 1 << false
        << std::vector<Message>{hex("F0 42 30 36 41 1A 01 03 00 F7"),
                                hex("F0 42 30 36 41 26 01 00 00 F7"),
                                hex("F0 42 30 36 41 27 01 00 00 F7"),
                                hex("F0 42 30 36 41 11 01 13 00 F7")}
        << "Effect-2"
        << "19:Stereo Chorus 1";
    // Serial, source 2, amount -3, 40:Delay/Hall.
    QTest::newRow("FX2 edited") << 1 << true
                                << std::vector<Message>{hex("F0 42 30 36 41 1A 01 00 00 F7"),
                                                        hex("F0 42 30 36 41 26 01 02 00 F7"),
                                                        hex("F0 42 30 36 41 27 01 7D 7F F7"),
                                                        hex("F0 42 30 36 41 11 01 28 00 F7")}
                                << "Effect-2"
                                << "40:Delay/Hall";
  }

  void showAgainResendsPlacementAndTheSelectedEffect()
  {
    QFETCH(int, effect);
    QFETCH(bool, edited);
    QFETCH(std::vector<Message>, sent);
    QFETCH(QString, select);
    QFETCH(QString, shown);
    start();
    if (effect == 1) {
      selectEffect(1);
    }
    // Done after the effect is selected, so that source, amount and type go to that effect; the
    // placement would be the same for either.
    if (edited) {
      pickEntry(child<QComboBox>(*page, "Place"), 0);
      clickArrow(child<TUpDown>(*page, "Source"), QStyle::SC_SpinBoxUp);
      clickArrow(child<TUpDown>(*page, "Source"), QStyle::SC_SpinBoxUp);
      for (int i = 0; i < 3; ++i) {
        clickArrow(child<TUpDown>(*page, "Amount"), QStyle::SC_SpinBoxDown);
      }
      pickEntry(child<QComboBox>(*page, "EfctBox"), 40);
    }
    // Blanked from code, which runs nothing, so that only showAgain can put the type back.
    child<QComboBox>(*page, "EfctBox")->setCurrentIndex(-1);
    host->clear();
    host->select.clear();
    // Remembered to show that showAgain() leaves both names alone, even while it fills the blanked
    // list again.
    const QString fx1Name = child<QLabel>(*page, "EF1_name")->text();
    const QString fx2Name = child<QLabel>(*page, "EF2_name")->text();

    page->showAgain();
    QCOMPARE(host->wire, sent);
    QCOMPARE(host->select, select);
    QCOMPARE(child<QComboBox>(*page, "EfctBox")->currentText(), shown);
    QCOMPARE(child<QLabel>(*page, "EF1_name")->text(), fx1Name);
    QCOMPARE(child<QLabel>(*page, "EF2_name")->text(), fx2Name);
  }
};

QTEST_MAIN(EffectPageTest)
#include "test_effect_page.moc"
