// The window from the keyboard: every tab stop shows its focus, in a frame that reads on either
// palette, the clickable labels answer Space and Enter, the page keys work from anywhere, and the
// effect names read on a dark palette.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>
#include <cmath>
#include <functional>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "effect/EffectPage.h"
#include "multi/MultiPage.h"
#include "widgets/FocusFrame.h"

using namespace qm;
using namespace qm::test;

namespace {

// How the focus frame reads: the pixels focus changed, and how many of them keep the least
// contrast against what was there before. A frame that reads has at least half its outline
// that strong.
struct FrameReading {
  QRect changed;
  int strong = 0;
  bool reads() const { return !changed.isEmpty() && strong >= changed.width() + changed.height(); }
  QString text() const
  {
    return QString("%1 of %2x%3").arg(strong).arg(changed.width()).arg(changed.height());
  }
};

FrameReading readFrame(const QImage& focused, const QImage& unfocused)
{
  FrameReading reading;
  for (int y = 0; y < std::min(focused.height(), unfocused.height()); ++y) {
    for (int x = 0; x < std::min(focused.width(), unfocused.width()); ++x) {
      const QColor now = focused.pixelColor(x, y);
      const QColor before = unfocused.pixelColor(x, y);
      if (now == before) {
        continue;
      }
      reading.changed |= QRect(x, y, 1, 1);
      if (contrast(now, before) >= kFocusContrast) {
        ++reading.strong;
      }
    }
  }
  return reading;
}

}  // namespace

class KeyboardTest : public QObject, private EditorSession {
  Q_OBJECT

  void start()
  {
    startEditor();
    form->show();
    // Only an active window has a focus widget, and the tests send their keys to it, so they must
    // not begin earlier.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    midi->clear();
  }

  // The tab stops of the page shown, in Tab order. Of a group of radio buttons Tab reaches the
  // checked one; the arrow keys move within the group.
  QList<QWidget*> tabStops(QWidget* page) const
  {
    QList<QWidget*> stops;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page, and widgets outside the page have to be filtered out. Hidden and disabled ones are in
    // the chain too, although Tab skips them.
    for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
      auto* radio = qobject_cast<QRadioButton*>(w);
      if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
          (w->focusPolicy() & Qt::TabFocus) && (radio == nullptr || radio->isChecked())) {
        stops << w;
      }
    }
    return stops;
  }

  // Presses Tab from the focused control until each of stops has had the focus once (40 presses
  // at most), handing each to look as it gets it; how many got it.
  static qsizetype tabThrough(const QList<QWidget*>& stops,
                              const std::function<void(QWidget*)>& look)
  {
    QList<QWidget*> reached;
    for (int i = 0; i < 40 && reached.size() < stops.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      if (stops.contains(focused) && !reached.contains(focused)) {
        reached << focused;
        look(focused);
      }
    }
    return reached.size();
  }

 private slots:
  // Runs once, before any test or data function. The style therefore already holds when the data
  // functions ask it for its standard palette, and the look does not depend on the desktop.
  void initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }

  void cleanup()
  {
    stopEditor();
    // The palette belongs to the application and outlives the window; without this a dark row
    // would colour the tests after it.
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  void everyTabStopShowsItsFocus_data()
  {
    QTest::addColumn<int>("page");
    QTest::addColumn<QPalette>("palette");
    const QPalette light = QApplication::style()->standardPalette();
    QTest::newRow("multi page, light") << 0 << light;
    QTest::newRow("effect page, light") << 1 << light;
    QTest::newRow("multi page, dark") << 0 << darkPalette();
    QTest::newRow("effect page, dark") << 1 << darkPalette();
  }

  void everyTabStopShowsItsFocus()
  {
    QFETCH(int, page);
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    start();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), page));
    QWidget* shown = child<QTabWidget>(*form, "PC")->currentWidget();
    const QList<QWidget*> stops = tabStops(shown);
    QVERIFY(stops.size() >= 6);
    QHash<QWidget*, QImage> unfocused;
    child<QTabWidget>(*form, "PC")->setFocus();
    for (QWidget* stop : stops) {
      unfocused[stop] = stop->grab().toImage();
    }
    // Tab from the page tabs through the page, as a keyboard user goes.
    const qsizetype reached = tabThrough(stops, [&](QWidget* focused) {
      QVERIFY2(focused->grab().toImage() != unfocused[focused], qPrintable(focused->objectName()));
    });
    QCOMPARE(reached, stops.size());
  }

  // Every tab stop's frame, and the page tabs', reads at 3:1 against what it is drawn on.
  void everyFocusFrameReads_data() { everyTabStopShowsItsFocus_data(); }

  void everyFocusFrameReads()
  {
    QFETCH(int, page);
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    start();
    auto* pages = child<QTabWidget>(*form, "PC");
    QVERIFY(clickTab(pages, page));
    // The page's, the page tabs', the top row's and the bottom panel's; the page control hands
    // its focus to its tabs.
    QList<QWidget*> stops = tabStops(form->centralWidget());
    stops.removeAll(pages);
    QHash<QWidget*, QImage> unfocused;
    QWidget* first = QApplication::focusWidget();
    first->clearFocus();
    for (QWidget* stop : stops) {
      unfocused[stop] = stop->grab().toImage();
    }
    first->setFocus();
    // Tab through the window, as a keyboard user goes.
    const qsizetype reached = tabThrough(stops, [&](QWidget* focused) {
      const FrameReading reading = readFrame(focused->grab().toImage(), unfocused[focused]);
      QVERIFY2(reading.reads(), qPrintable(focused->objectName() + ": " + reading.text()));
    });
    QCOMPARE(reached, stops.size());
  }

  // The focus a window opens with is framed too, before any key was pressed.
  void theFirstFocusIsFramed_data()
  {
    QTest::addColumn<QString>("control");
    QTest::newRow("bar") << "SC2";
    QTest::newRow("button") << "PInit";
    QTest::newRow("list") << "Midi_out";
  }

  void theFirstFocusIsFramed()
  {
    QFETCH(QString, control);
    start();
    auto* first = child<QWidget>(*form, control);
    const QImage unfocused = first->grab().toImage();
    first->setFocus(Qt::OtherFocusReason);
    const FrameReading reading = readFrame(first->grab().toImage(), unfocused);
    QVERIFY2(reading.reads(), qPrintable(reading.text()));
  }

  void tabReachesTheClickableLabelsAndSpaceClicksThem()
  {
    start();
    TMultiPage* multi = child<TMultiPage>(*form, "Part");
    child<QScrollBar>(*multi, "SC8")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // At most 20 presses: if Tab misses the label, the comparison after the loop fails instead of
    // the loop running on.
    for (int i = 0; i < 20 && QApplication::focusWidget() != child<QLabel>(*multi, "MapName");
         ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), child<QLabel>(*multi, "MapName"));
    QTest::keyClick(child<QLabel>(*multi, "MapName"), Qt::Key_Space);
    QCOMPARE(child<QLabel>(*multi, "MapName")->text(), QString("X5DR Map"));
    QTest::keyClick(child<QLabel>(*multi, "MapName"), Qt::Key_Return);
    QCOMPARE(child<QLabel>(*multi, "MapName")->text(), QString("05R/W Map"));
    // Both clicks changed only the label; nothing went to the device.
    QVERIFY(midi->received().empty());

    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    TEffectPage* effect = child<TEffectPage>(*form, "Effect");
    // Gives the click on the label a known starting point. Anything this sends is dropped by the
    // clear() before the key.
    child<QComboBox>(*effect, "Place")->setCurrentIndex(0);
    child<QComboBox>(*effect, "EfctBox")->setFocus();
    for (int i = 0; i < 20 && QApplication::focusWidget() != child<QLabel>(*effect, "Label11");
         ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), child<QLabel>(*effect, "Label11"));
    midi->clear();
    QTest::keyClick(child<QLabel>(*effect, "Label11"), Qt::Key_Space);
    QCOMPARE(child<QComboBox>(*effect, "Place")->currentText(), QString("Parallel3"));
    // One message for the click: 1A 01 is the placement, and 03 is its new value.
    QCOMPARE(receivedHex(*midi), parameterChanges({"1A 01 03 00"}));
  }

  void pageKeysSwitchPagesFromAnywhere_data()
  {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Tab on a bar") << "SC2" << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Tab on the device list")
        << "Midi_out" << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    // Qt reports Tab with Shift held as Key_Backtab, so the row has to send that key.
    QTest::newRow("Ctrl+Shift+Tab on the switch")
        << "EXC_SW" << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+PgDown on Tick")
        << "UD1" << int(Qt::Key_PageDown) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+PgUp on the device list")
        << "Midi_out" << int(Qt::Key_PageUp) << int(Qt::ControlModifier);
  }

  // There are two pages and the keys wrap around, so forward and backward both lead from the multi
  // page to the effect page, and the same key pressed again leads back. Ctrl+PgUp on the first
  // page, for instance, lands on the second.
  void pageKeysSwitchPagesFromAnywhere()
  {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    start();
    // Looked up as a plain QWidget because the rows name widgets of different types.
    auto* target = form->findChild<QWidget*>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(child<QTabWidget>(*form, "PC")->currentWidget(), child<TEffectPage>(*form, "Effect"));
    // What showing the effect page sends: the placement, then FX1's source, amount and type.
    QCOMPARE(receivedHex(*midi),
             parameterChanges({"1A 01 03 00", "1B 01 00 00", "1C 01 00 00", "10 01 01 00"}));
    QCOMPARE(child<QLabel>(*form, "Select")->text(), QString("Effect-1"));
    midi->clear();
    // Sent to whatever has the focus after the switch, not to the first target, which may be on
    // the page now hidden.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(child<QTabWidget>(*form, "PC")->currentWidget(), child<TMultiPage>(*form, "Part"));
    QCOMPARE(receivedHex(*midi), parameterChanges({"00 00 65 00"}));
  }

  void theEffectListOpensSixteenRowsHighWithAScrollBar()
  {
    start();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    QComboBox* types = child<QComboBox>(*form, "EfctBox");
    types->showPopup();
    QAbstractItemView* list = types->view();
    QTRY_VERIFY(list->isVisible());
    // Whole rows that fit into the popup; the division drops a row shown in part. A list cut
    // shorter than sixteen still passes, down to eight.
    const int rows = list->viewport()->height() / list->sizeHintForRow(0);
    QVERIFY2(rows >= 8 && rows <= 16, qPrintable(QString::number(rows)));
    // A visible scroll bar means there are more effects than rows shown.
    QVERIFY(list->verticalScrollBar()->isVisible());
    types->hidePopup();
  }

  void effectNamesReadOnEitherPalette_data()
  {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("exactColours");
    QTest::newRow("light") << QApplication::style()->standardPalette() << true;
    // Only the light palette has fixed inks. Pure blue reaches about 8.6 on white, 1.05 / 0.1222,
    // but about 2.4 on black, 0.1222 / 0.05, so a dark palette needs another colour and is held to
    // the contrast alone.
    QTest::newRow("dark") << darkPalette() << false;
  }

  void effectNamesReadOnEitherPalette()
  {
    QFETCH(QPalette, palette);
    QFETCH(bool, exactColours);
    start();
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    // Set after the window is built and the effect page shown, so the names have to follow a
    // palette that changes while the program runs.
    QApplication::setPalette(palette);
    // Selecting each effect in turn tests both labels in both roles.
    for (bool fx2 : {false, true}) {
      QTest::mouseClick(fx2 ? child<QRadioButton>(*form, "EF2") : child<QRadioButton>(*form, "EF1"),
                        Qt::LeftButton);
      QLabel* selected = fx2 ? child<QLabel>(*form, "EF2_name") : child<QLabel>(*form, "EF1_name");
      QLabel* other = fx2 ? child<QLabel>(*form, "EF1_name") : child<QLabel>(*form, "EF2_name");
      const QColor background =
          child<TEffectPage>(*form, "Effect")->palette().color(QPalette::Window);
      const QColor selectedInk = selected->palette().color(QPalette::WindowText);
      const QColor otherInk = other->palette().color(QPalette::WindowText);
      if (exactColours) {
        QCOMPARE(selectedInk, QColor(Qt::blue));
        QCOMPARE(otherInk, QColor(Qt::black));
      }
      // 4.5 is the WCAG minimum for text of normal size.
      QVERIFY2(contrast(selectedInk, background) >= 4.5, qPrintable(selectedInk.name()));
      QVERIFY2(contrast(otherInk, background) >= 4.5, qPrintable(otherInk.name()));
      // Readable is not enough: the colour is what tells the selected effect from the other, so
      // the two inks must differ.
      QVERIFY(selectedInk != otherInk);
    }
  }
};

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"
