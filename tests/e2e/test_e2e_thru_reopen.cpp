// Init and the "MIDI" switch reopen the output while a keyboard plays through MIDI Thru without
// pause: every reopen succeeds, on the synchronous server the tests run, whose cycles stop while
// any client's callback is held up.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include <jack/jack.h>

#include "JackSession.h"
#include "SenderClient.h"
#include "WidgetTestKit.h"

using namespace qm;
using namespace qm::test;

namespace {

// A client of the test's own that counts the server's xruns: the cycles some client did not
// finish in time.
class XrunCount {
 public:
  XrunCount()
  {
    client_ = jack_client_open("qmxruns", JackNoStartServer, nullptr);
    if (client_ != nullptr) {
      jack_set_xrun_callback(client_, &XrunCount::onXrun, this);
      if (jack_activate(client_) != 0) {
        jack_client_close(std::exchange(client_, nullptr));
      }
    }
  }
  ~XrunCount()
  {
    if (client_ != nullptr) {
      jack_deactivate(client_);
      jack_client_close(client_);
    }
  }
  XrunCount(const XrunCount&) = delete;
  XrunCount& operator=(const XrunCount&) = delete;

  bool started() const { return client_ != nullptr; }
  int count() const { return count_.load(); }

 private:
  static int onXrun(void* self)
  {
    static_cast<XrunCount*>(self)->count_.fetch_add(1);
    return 0;
  }

  jack_client_t* client_ = nullptr;
  std::atomic<int> count_{0};
};

}  // namespace

class JackThruReopenTest : public QObject, private JackSession {
  Q_OBJECT

  std::unique_ptr<SenderClient> keyboard;

  // Whether a Note On that the keyboard played has reached the capture since it was cleared.
  bool thruArrives()
  {
    jack->clearCapture();
    return QTest::qWaitFor([this] { return jack->captured().contains("90 3C 64"); }, 5000);
  }

 private slots:
  void initTestCase()
  {
    QVERIFY2(startServer(), "the private JACK server did not start");
    keyboard = std::make_unique<SenderClient>(QStringLiteral("qmkeys"));
    QVERIFY(keyboard->start());
  }

  void cleanupTestCase()
  {
    keyboard.reset();
    stopServer();
  }

  void initAndTheSwitchReopenWhileAKeyboardPlaysThrough()
  {
    startEditor(storedCapture() + "MidiInName=" + keyboard->entry().toUtf8() + "\nMidiThru=true\n");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(jack->waitForSysEx(1), QStringList{kModeChangeText});
    QVERIFY(output->input.isOpen());
    const XrunCount xruns;
    QVERIFY(xruns.started());
    QVERIFY(keyboard->repeat({"90 3C 64", "80 3C 64"}));
    QVERIFY(thruArrives());

    auto* midi = child<QCheckBox>(*form, "EXC_SW");
    auto* init = child<QPushButton>(*form, "PInit");
    QElapsedTimer took;
    qint64 longest = 0;
    for (int i = 1; i <= 10; ++i) {
      took.start();
      QTest::mouseClick(init, Qt::LeftButton);
      longest = std::max(longest, took.elapsed());
      QVERIFY2(midi->isEnabled() && midi->isChecked(),
               qPrintable(QString("the output did not reopen at Init %1").arg(i)));
    }
    for (int i = 1; i <= 10; ++i) {
      took.start();
      QTest::mouseClick(midi, Qt::LeftButton);
      longest = std::max(longest, took.elapsed());
      // Off at the odd clicks, on at the even ones: never off by a failed open.
      QVERIFY2(midi->isEnabled() && midi->isChecked() == (i % 2 == 0),
               qPrintable(QString("the output did not reopen at click %1 of the switch").arg(i)));
    }
    QVERIFY(thruArrives());
    QVERIFY(keyboard->stopRepeating());
    // Reported, not checked: the dummy server on a loaded machine has xruns of its own.
    qInfo("xruns during 10 Inits and 10 clicks of the switch: %d; the longest took %lld ms",
          xruns.count(), longest);
  }
};

QTEST_MAIN(JackThruReopenTest)
#include "test_e2e_thru_reopen.moc"
