// The tone picker on the real window: opened from the Tone row, narrowed by typing, choosing
// moves SC1 as a user's move would, Escape changes nothing.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "multi/MultiPage.h"
#include "multi/TonePicker.h"

using namespace qm;
using namespace qm::test;

// Drives the real editor window against a recorded MIDI port and checks that choosing a tone in
// the picker reaches SC1, the Tone row's label and the wire together. Each test calls start()
// first, then withPicker() with one callback that opens the picker and one that acts inside it,
// and compares the results once the picker has closed. The window and the recorder are shared
// through EditorSession and torn down after each data row.
class TonePickerTest : public QObject, private EditorSession {
  Q_OBJECT

  void start(const QByteArray& moreSettings = {})
  {
    startEditor({"Port A"}, storedDevice(1) + moreSettings);
    form->show();
    // Keyboard focus takes effect only in an active window, and the tests give SC1 the focus
    // before they press keys.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Drops whatever start-up sent, so the later comparisons see only what the picker caused.
    midi->clear();
  }

  // Runs `inside` on the picker once it is open; false when none opened.
  bool withPicker(const std::function<void()>& open,
                  const std::function<void(TTonePicker&)>& inside)
  {
    // open() must run the picker's own event loop and so does not return until the picker closes.
    // The timer is therefore started first and fires inside that loop. `inside` has to close the
    // picker, or open() never comes back.
    bool opened = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* picker = qobject_cast<TTonePicker*>(QApplication::activeModalWidget());
      if (picker != nullptr && picker->isVisible() && !opened) {
        // Set before `inside` runs, as the key events it sends may let the timer fire again.
        opened = true;
        poll.stop();
        inside(*picker);
      }
    });
    poll.start(10);
    open();
    return opened;
  }

  QStringList shown(const TTonePicker& picker) const
  {
    QStringList labels;
    for (int row = 0; row < child<QListWidget>(picker, "ToneList")->count(); ++row) {
      // The filter hides rows instead of removing them, so a row's index stays the same however
      // the list is narrowed.
      if (!child<QListWidget>(picker, "ToneList")->item(row)->isHidden()) {
        labels << child<QListWidget>(picker, "ToneList")->item(row)->text();
      }
    }
    return labels;
  }

 private slots:
  void cleanup() { stopEditor(); }

  void typingNarrowsAndEnterChooses_data()
  {
    QTest::addColumn<QByteArray>("map");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("firstShown");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("message");
    QTest::newRow("05R/W, bank and number") << QByteArray() << "A04"
                                            << "A04:Spruce Gtr " << 5 << "00 00 05 00";
    // The value travels low seven bits first: 236 is 1 * 128 + 108, sent as 6C 01.
    QTest::newRow("05R/W, a name in lower case") << QByteArray() << "orch kit"
                                                 << "136:Orch Kit  " << 236 << "00 00 6C 01";
    // The same text, tone and message as the first row, under another name: the map changes the
    // label, not the number sent.
    QTest::newRow("X5DR map") << QByteArray("05X5MAP=@ByteArray(\\x1)\n") << "A04"
                              << "A04:Rock On!!!" << 5 << "00 00 05 00";
  }

  void typingNarrowsAndEnterChooses()
  {
    QFETCH(QByteArray, map);
    QFETCH(QString, typed);
    QFETCH(QString, firstShown);
    QFETCH(int, tone);
    QFETCH(QString, message);
    start(map);
    TMultiPage* page = child<TMultiPage>(*form, "Part");
    child<QScrollBar>(*page, "SC1")->setFocus();
    QStringList narrowed;
    const bool opened =
        withPicker([&] { QTest::keyClick(child<QScrollBar>(*page, "SC1"), Qt::Key_F2); },
                   [&](TTonePicker& picker) {
                     QTest::keyClicks(child<QLineEdit>(picker, "ToneFilter"), typed);
                     narrowed = shown(picker);
                     QTest::keyClick(child<QLineEdit>(picker, "ToneFilter"), Qt::Key_Return);
                   });
    QVERIFY(opened);
    QVERIFY(!narrowed.isEmpty());
    QCOMPARE(narrowed.first(), firstShown);
    for (const QString& label : narrowed) {
      QVERIFY2(label.contains(typed.trimmed(), Qt::CaseInsensitive), qPrintable(label));
    }
    QCOMPARE(child<QScrollBar>(*page, "SC1")->value(), tone);
    QCOMPARE(child<QLabel>(*page, "ToneName")->text(), firstShown);
    // Compares the whole recording, so a second or intermediate message would fail too.
    QCOMPARE(receivedHex(*midi), parameterChanges({message}));
  }

  void doubleClickOpensItAndEscapeChangesNothing()
  {
    start();
    TMultiPage* page = child<TMultiPage>(*form, "Part");
    const bool opened =
        withPicker([&] { QTest::mouseDClick(child<QLabel>(*page, "ToneName"), Qt::LeftButton); },
                   [&](TTonePicker& picker) {
                     // The list opens on the current tone, with SC1 at 101.
                     QCOMPARE(child<QListWidget>(picker, "ToneList")->currentRow(), 101);
                     // Narrowing first shows that filtering alone neither moves SC1 nor sends
                     // anything.
                     QTest::keyClicks(child<QLineEdit>(picker, "ToneFilter"), "bass");
                     QTest::keyClick(child<QLineEdit>(picker, "ToneFilter"), Qt::Key_Escape);
                   });
    QVERIFY(opened);
    QCOMPARE(child<QScrollBar>(*page, "SC1")->value(), 101);
    QVERIFY(midi->received().empty());
  }

  void arrowsInTheFilterMoveThroughTheList()
  {
    start();
    TMultiPage* page = child<TMultiPage>(*form, "Part");
    child<QScrollBar>(*page, "SC1")->setFocus();
    const bool opened =
        withPicker([&] { QTest::keyClick(child<QScrollBar>(*page, "SC1"), Qt::Key_Return); },
                   [&](TTonePicker& picker) {
                     // The filter keeps the focus while Down moves the list from 101 to 102, which
                     // is 66 00 in the message.
                     QTest::keyClick(child<QLineEdit>(picker, "ToneFilter"), Qt::Key_Down);
                     QTest::keyClick(child<QLineEdit>(picker, "ToneFilter"), Qt::Key_Return);
                   });
    QVERIFY(opened);
    QCOMPARE(child<QScrollBar>(*page, "SC1")->value(), 102);
    QCOMPARE(receivedHex(*midi), parameterChanges({"00 00 66 00"}));
  }
};

QTEST_MAIN(TonePickerTest)
#include "test_tone_picker.moc"
