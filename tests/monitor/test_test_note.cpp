// The test note on the real window with a recording backend: what the "♪" button and
// MIDI > Test Note send, and that every Note On that went out is ended by its Note Off or by
// the reset of its port.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>
#include <functional>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "monitor/TestNote.h"
#include "multi/MultiPage.h"
#include "record/RecordPanel.h"

using namespace qm;
using namespace qm::test;

// Something the user does while the note sounds. Buttons are clicked without taking the focus
// from the held "♪" (as on a touch screen): a focus change ends the note by itself.
using Meanwhile = std::function<void(TForm1&)>;
Q_DECLARE_METATYPE(Meanwhile)

class TestNoteTest : public QObject, private EditorSession {
  Q_OBJECT

  QPushButton* button = nullptr;

  // Starts the window with the first of two devices open and part 3 shown.
  void start()
  {
    startEditor({"Port A", "Port B"}, storedDevice(1));
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    button = form->findChild<QPushButton*>("TestNote");
    QVERIFY(button != nullptr);
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    QCOMPARE(child<TMultiPage>(*form, "Part")->curPart(), 2);
    midi->clear();
  }

 private slots:
  void cleanup() { stopEditor(); }

  void theButtonSoundsC4WhileHeld_data()
  {
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("Space on the focused button") << true;
  }

  void theButtonSoundsC4WhileHeld()
  {
    QFETCH(bool, keyboard);
    start();
    QCOMPARE(button->text(), QString("♪"));
    QCOMPARE(button->toolTip(), QString("テストノート (押している間だけ鳴ります)"));
    const ParaMsgBytes paraMsg = hostOf(*form).ParaMsg();
    if (keyboard) {
      button->setFocus();
      QTest::keyPress(button, Qt::Key_Space);
    } else {
      QTest::mousePress(button, Qt::LeftButton);
    }
    QCOMPARE(receivedHex(*midi), QStringList{"92 3C 64"});
    if (keyboard) {
      QTest::keyRelease(button, Qt::Key_Space);
    } else {
      QTest::mouseRelease(button, Qt::LeftButton);
    }
    QCOMPARE(receivedHex(*midi), (QStringList{"92 3C 64", "82 3C 40"}));
    // Not recorded: the parameter buffer is as before, and Rec records what it held.
    QCOMPARE(hostOf(*form).ParaMsg(), paraMsg);
    QCOMPARE(child<QLabel>(*form, "REST")->text(), QString("99"));
  }

  void theNoteOffFollowsTheNoteOn_data()
  {
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("calls");
    const QString off = "82 3C 40";
    QTest::newRow("another part shown")
        << Meanwhile([](TForm1& f) { child<QPushButton>(f, "PageP")->click(); })
        << QStringList{"92 3C 64", "F0 42 30 36 41 03 00 65 00 F7", off} << "";
    QTest::newRow("the effect page shown")
        << Meanwhile([](TForm1& f) { QVERIFY(clickTab(child<QTabWidget>(f, "PC"), 1)); })
        << QStringList{"92 3C 64",
                       "F0 42 30 36 41 1A 01 03 00 F7",
                       "F0 42 30 36 41 1B 01 00 00 F7",
                       "F0 42 30 36 41 1C 01 00 00 F7",
                       "F0 42 30 36 41 10 01 01 00 F7",
                       off}
        << "";
    // The reset that ended the port session silenced the note: no Note Off comes after it.
    QTest::newRow("the switch off")
        << Meanwhile([](TForm1& f) { child<QCheckBox>(f, "EXC_SW")->click(); })
        << QStringList{"92 3C 64"} << "reset close open 0";
    // Opening the list takes the focus from the button: the note ends there, on Port A.
    QTest::newRow("another device picked")
        << Meanwhile([](TForm1& f) { pickEntry(child<QComboBox>(f, "Midi_out"), 2); })
        << QStringList{"92 3C 64", off, kGmOnText, kModeChangeText}
        << "send send reset close open 1 send send";
    QTest::newRow("Init") << Meanwhile([](TForm1& f) { child<QPushButton>(f, "PInit")->click(); })
                          << QStringList{"92 3C 64"} << "reset close open 0";
  }

  void theNoteOffFollowsTheNoteOn()
  {
    QFETCH(Meanwhile, meanwhile);
    QFETCH(QStringList, sent);
    QFETCH(QString, calls);
    start();
    QTest::mousePress(button, Qt::LeftButton);
    meanwhile(*form);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(receivedHex(*midi), sent);
    if (!calls.isEmpty()) {
      QVERIFY(QString::fromStdString(joinCalls(midi->calls())).contains(calls));
    }
  }

  void theMenuNoteAcrossAPickIsSilencedByTheReset()
  {
    start();
    child<QAction>(*form, "TestNote1")->trigger();
    pickEntry(child<QComboBox>(*form, "Midi_out"), 2);
    QTest::qWait(700);
    QCOMPARE(receivedHex(*midi), (QStringList{"92 3C 64", kGmOnText, kModeChangeText}));
    QCOMPARE(QString::fromStdString(joinCalls(midi->calls())),
             QString("send reset close open 1 send send"));
  }

  void mutedWhileTheSwitchIsOff()
  {
    start();
    QTest::mouseClick(child<QCheckBox>(*form, "EXC_SW"), Qt::LeftButton);
    midi->clear();
    QTest::mouseClick(button, Qt::LeftButton);
    child<QAction>(*form, "TestNote1")->trigger();
    QTest::qWait(700);
    QVERIFY(midi->calls().empty());
  }

  void theMenuItemSoundsHalfASecond()
  {
    start();
    QElapsedTimer held;
    held.start();
    child<QAction>(*form, "TestNote1")->trigger();
    QCOMPARE(receivedHex(*midi), QStringList{"92 3C 64"});
    QTRY_COMPARE(receivedHex(*midi), (QStringList{"92 3C 64", "82 3C 40"}));
    QVERIFY(held.elapsed() >= 450);
  }

  void aPressEndsTheNoteBeforeIt()
  {
    start();
    child<QAction>(*form, "TestNote1")->trigger();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    QTest::qWait(700);
    QCOMPARE(receivedHex(*midi), (QStringList{"92 3C 64", "82 3C 40", "92 3C 64", "82 3C 40"}));
  }

  void focusLeavingAHeldButtonEndsTheNote()
  {
    start();
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    child<QPushButton>(*form, "PageM")->setFocus();
    QCOMPARE(receivedHex(*midi), (QStringList{"92 3C 64", "82 3C 40"}));
    QTest::keyRelease(button, Qt::Key_Space);
    QCOMPARE(midi->received().size(), std::size_t(2));
  }

  void itsHintFollowsTheProgramLanguage()
  {
    start();
    struct English : QTranslator {
      QString translate(const char*, const char* source, const char*, int) const override
      {
        return QString::fromUtf8(source) == "テストノート (押している間だけ鳴ります)"
                   ? "Test note (sounds while held)"
                   : QString();
      }
      bool isEmpty() const override { return false; }
    } english;
    QCoreApplication::installTranslator(&english);
    QTRY_COMPARE(button->toolTip(), QString("Test note (sounds while held)"));
    QCoreApplication::removeTranslator(&english);
    QTRY_COMPARE(button->toolTip(), QString("テストノート (押している間だけ鳴ります)"));
  }

  void exitWhileTheNoteSoundsSilencesIt()
  {
    start();
    QTest::mousePress(button, Qt::LeftButton);
    child<QAction>(*form, "Exit1")->trigger();
    QVERIFY(!form->isVisible());
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(receivedHex(*midi), QStringList{"92 3C 64"});
    QCOMPARE(QString::fromStdString(joinCalls(midi->calls())), QString("send reset close"));
  }

  // The button ends a held note when it loses the focus, also while Qt deletes it with the
  // window: the port it ends it through is still there then.
  void theWindowGoingWithoutACloseEndsAHeldNoteThroughTheLivePort()
  {
    start();
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    QCOMPARE(receivedHex(*midi), QStringList{"92 3C 64"});
    form.reset();
    QCOMPARE(receivedHex(*midi), (QStringList{"92 3C 64", "82 3C 40"}));
    output.reset();
    QCOMPARE(QString::fromStdString(joinCalls(midi->calls())), QString("send send"));
  }
};

QTEST_MAIN(TestNoteTest)
#include "test_test_note.moc"
