// The setup that has no file, kept in the program's data folder so that the exit without a
// question loses nothing: written once the changes pause and as the program ends, listed first
// under File > Recent Setups, opened from there like any file, and gone once the setup is saved
// or back at the defaults. Device 1 of the recording backend is open, so every message the
// window sends shows in received(). The pause's timer is driven by the tests, never waited for.
#include <unistd.h>
#include <QAction>
#include <QCheckBox>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <chrono>
#include <cstdio>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "SetupGestures.h"
#include "SetupSamples.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "app/SetupDocument.h"
#include "multi/MultiPage.h"
#include "record/PrtWriter.h"
#include "record/RecList.h"
#include "setup/SetupReader.h"
#include "setup/SetupWriter.h"

using namespace qm;
using namespace qm::test;
using Button = QMessageBox::StandardButton;

namespace {

QByteArray fileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
             qint64(bytes.size());
}

// The setup a file holds, read by the program's reader; none when it holds none.
std::optional<Setup> setupIn(const QString& path)
{
  const QByteArray bytes = fileBytes(path);
  const auto result = readSetup(
      Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
  const auto* content = std::get_if<SetupFileContent>(&result);
  return content != nullptr ? std::optional<Setup>(content->setup) : std::nullopt;
}

QString native(const QString& path)
{
  return QDir::toNativeSeparators(path);
}

// What the program writes on standard error while this lives.
class StandardError {
 public:
  StandardError()
  {
    std::fflush(stderr);
    if (file_.open()) {
      saved_ = ::dup(STDERR_FILENO);
      ::dup2(file_.handle(), STDERR_FILENO);
    }
  }
  ~StandardError() { restore(); }
  StandardError(const StandardError&) = delete;
  StandardError& operator=(const StandardError&) = delete;

  // Its lines that name the unsaved setup; standard error is the terminal's again afterwards.
  QStringList aboutTheUnsavedSetup()
  {
    restore();
    file_.seek(0);
    QStringList lines = QString::fromLocal8Bit(file_.readAll()).split('\n');
    lines.removeIf([](const QString& line) { return !line.contains("unsaved setup"); });
    return lines;
  }

 private:
  void restore()
  {
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
  }

  QTemporaryFile file_;
  int saved_ = -1;
};

// The main window as a user starts it, with device 1 open, a folder for the files, and the
// settings and the data folder of its own.
struct Session : EditorSession {
  Session()
  {
    startEditor({"Port A"}, storedDevice(1));
    show();
  }

  // The program started again on the same settings and data folder.
  void restart()
  {
    restartEditor();
    show();
  }

  // The pause's timer is taken over by the test: it runs as long as the program makes it run,
  // but its time only ends when pauseEnds() says so.
  void show()
  {
    pause = child<QTimer>(*form, "UnsavedSetupTimer");
    pauseMs = pause->interval();
    singleShot = pause->isSingleShot();
    pause->setInterval(std::chrono::hours(24));
    form->show();
    opened =
        QTest::qWaitForWindowActive(form.get()) && child<QCheckBox>(*form, "EXC_SW")->isChecked();
    midi->clear();
  }

  // The user leaves the editor alone until the pause after the last change is over; false when
  // nothing waited for it.
  [[nodiscard]] bool pauseEnds() const
  {
    if (!pause->isActive()) {
      return false;
    }
    pause->stop();
    return QMetaObject::invokeMethod(pause, "timeout");
  }

  // A shortcut of the window, which first takes the focus back from a closed dialog.
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) const
  {
    if (bringToFront(*form)) {
      QTest::keyClick(form.get(), Qt::Key(key), modifiers);
    }
  }

  // File > Exit, as the user ends the program; true when the window closed.
  bool exit() const
  {
    child<QAction>(*form, "Exit1")->trigger();
    return !form->isVisible();
  }

  // A few edits of the multi page by hand: Level of channel 01 at 90, Detune of channel 05 at
  // -7. Channel 05 stays shown.
  bool edit() const
  {
    if (!moveTo(bar(1), 90)) {
      return false;
    }
    page(4);
    return moveTo(bar(6), -7);
  }

  Setup edited() const
  {
    Setup setup;
    setup.parts.set(0, 1, 90);
    setup.parts.set(4, 6, -7);
    return setup;
  }

  QString file(const QString& name) const { return files.path() + "/" + name; }
  QString dataFolder() const { return settings->dataHome() + "/Ostrelle/Quillmere"; }
  QString kept() const { return dataFolder() + "/unsaved-setup.syx"; }
  Setup setup() const { return setupOf(*form).setup(); }
  QStringList sent() const { return receivedHex(*midi); }
  QScrollBar* bar(int kind) const
  {
    return child<TMultiPage>(*form, "Part")->findChild<QScrollBar*>(QString("SC%1").arg(kind + 1));
  }
  void page(int steps) const
  {
    for (int i = 0; i < steps; ++i) {
      QTest::mouseClick(child<QPushButton>(*form, "PageP"), Qt::LeftButton);
    }
  }
  QMenu* recentMenu() const { return child<QMenu>(*form, "RecentSetups1"); }
  // The texts of the entries shown under File > Recent Setups, in their order.
  QStringList recentEntries() const
  {
    QStringList texts;
    for (QAction* action : recentMenu()->actions()) {
      if (action->isVisible() && !action->isSeparator()) {
        texts << action->text();
      }
    }
    return texts;
  }
  // The kept setup's entry as the interface language writes it, dated when its file was written.
  QString unsavedEntry(bool english = false) const
  {
    const QString date = QLocale().toString(QFileInfo(kept()).lastModified(), QLocale::ShortFormat);
    return QString(english ? "Unsaved setup (%1)" : "未保存のセットアップ (%1)").arg(date);
  }
  QString title() const { return form->windowHandle()->title(); }

  QTemporaryDir files;
  QTimer* pause = nullptr;
  int pauseMs = 0;
  bool singleShot = false;
  bool opened = false;
};

}  // namespace

class UnsavedSetupTest : public QObject {
  Q_OBJECT

 private slots:
  void editsWithoutAFileComeBackAtTheNextStart_data()
  {
    QTest::addColumn<bool>("waited");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("recording");
    QTest::newRow("kept after the pause") << true << false << false;
    QTest::newRow("still waiting as the program ends") << false << false << false;
    QTest::newRow("in English") << true << true << false;
    QTest::newRow("edits of an opened recording") << false << false << true;
  }

  void editsWithoutAFileComeBackAtTheNextStart()
  {
    QFETCH(bool, waited);
    QFETCH(bool, english);
    QFETCH(bool, recording);
    Session s;
    QVERIFY(s.opened);
    QCOMPARE(s.pauseMs, 2000);
    QVERIFY(s.singleShot);
    Setup expected = s.edited();
    const QString prt = s.file("rec.prt");
    if (recording) {
      // A recorded Tone of channel 02: the open leaves the setup without a file.
      RecList recorded;
      ParaMsgBytes tone = kParaMsgStart;
      fillParaMsg(tone, 1, 5);
      recorded.record(16, tone);
      QVERIFY(writeBytes(prt, encodePrt(recorded)));
      s.form->openSetupFile(prt);
      QCOMPARE(child<SetupDocument>(*s.form)->filePath(), QString());
      expected.parts.set(1, 0, 5);
    }
    if (english) {
      child<QAction>(*s.form, "LangEn1")->trigger();
    }
    QVERIFY(s.edit());
    QCOMPARE(s.setup(), expected);
    // Nothing written on the way: the pause starts again with every change.
    QVERIFY(s.pause->isActive());
    QVERIFY(!QFileInfo::exists(s.kept()));
    if (waited) {
      QVERIFY(s.pauseEnds());
      QCOMPARE(setupIn(s.kept()), expected);
      QCOMPARE(s.recentEntries(), QStringList{s.unsavedEntry(english)});
      QVERIFY(s.recentMenu()->menuAction()->isEnabled());
    }

    ModalAnswers answers;
    QVERIFY(s.exit());
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(setupIn(s.kept()), expected);
    QCOMPARE(QDir(s.dataFolder()).entryList(QDir::Files), QStringList{"unsaved-setup.syx"});

    s.restart();
    QCOMPARE(s.setup(), Setup{});
    const QStringList recent = recording ? QStringList{"&1 " + native(prt)} : QStringList{};
    QCOMPARE(s.recentEntries(), QStringList{s.unsavedEntry(english)} + recent);
    QVERIFY(s.recentMenu()->menuAction()->isEnabled());
    child<QAction>(*s.form, "UnsavedSetup1")->trigger();
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(s.setup(), expected);
    QCOMPARE(s.sent(), setupOrder(expected, 0));
    // An open like any other, but the kept file is never the setup's file nor a recent one.
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), QString());
    QCOMPARE(s.form->windowTitle(), QString("Quillmere"));
    QCOMPARE(s.recentEntries(), QStringList{s.unsavedEntry(english)} + recent);
    QVERIFY(child<QAction>(*s.form, "Undo1")->isEnabled());
  }

  void theDefaultsKeepNothing_data()
  {
    QTest::addColumn<QString>("done");  // nothing, paging, undone, kept then undone, kept then Init
    QTest::addColumn<bool>("earlier");  // a setup kept by an earlier run lies in the data folder
    QTest::newRow("nothing done") << "nothing" << false;
    QTest::newRow("paging, the other page and Send all") << "paging" << false;
    QTest::newRow("an edit undone before the pause") << "undone" << false;
    QTest::newRow("an edit kept, then undone") << "kept then undone" << false;
    QTest::newRow("an edit kept, then Init") << "kept then Init" << false;
    QTest::newRow("an earlier run's setup, paging") << "paging" << true;
    QTest::newRow("an earlier run's setup, an edit undone before the pause") << "undone" << true;
  }

  // A setup at the defaults is never kept; one that this run kept goes once the setup is back
  // at them. An earlier run's stays until this run keeps a setup of its own.
  void theDefaultsKeepNothing()
  {
    QFETCH(QString, done);
    QFETCH(bool, earlier);
    Session s;
    QVERIFY(s.opened);
    const Setup extreme = samples::extremeSetup();
    if (earlier) {
      QVERIFY(QDir().mkpath(s.dataFolder()));
      QVERIFY(writeSetupSyx(s.kept(), extreme));
      s.restart();
    }
    const QByteArray before = fileBytes(s.kept());
    if (done == "paging") {
      s.page(3);
      QVERIFY(clickTab(child<QTabWidget>(*s.form, "PC"), 1));
      s.key(Qt::Key_T);
      QVERIFY(clickTab(child<QTabWidget>(*s.form, "PC"), 0));
    } else if (done != "nothing") {
      QVERIFY(moveTo(s.bar(1), 90));
      if (done.startsWith("kept")) {
        QVERIFY(s.pauseEnds());
        QCOMPARE(setupIn(s.kept()), s.setup());
      }
      if (done.endsWith("Init")) {
        QTest::mouseClick(child<QPushButton>(*s.form, "PInit"), Qt::LeftButton);
      } else {
        s.key(Qt::Key_Z);
      }
      QCOMPARE(s.setup(), Setup{});
      if (done.startsWith("kept")) {
        QVERIFY(s.pauseEnds());
        QVERIFY(!QFileInfo::exists(s.kept()));
        QCOMPARE(s.recentEntries(), QStringList{});
      }
    }
    QVERIFY(s.exit());
    QCOMPARE(fileBytes(s.kept()), before);
    if (!earlier) {
      QCOMPARE(QDir(s.dataFolder()).entryList(QDir::Files), QStringList{});
    }

    s.restart();
    QCOMPARE(s.recentEntries(), earlier ? QStringList{s.unsavedEntry()} : QStringList{});
    QCOMPARE(s.recentMenu()->menuAction()->isEnabled(), earlier);
  }

  void savingTheSetupRemovesIt_data()
  {
    QTest::addColumn<bool>("waited");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("earlier");  // a setup kept by an earlier run lies in the data folder
    QTest::newRow("kept, Save") << true << false << false;
    QTest::newRow("kept, Save As") << true << true << false;
    QTest::newRow("still waiting, Save") << false << false << false;
    QTest::newRow("kept over an earlier run's, Save") << true << false << true;
    QTest::newRow("an earlier run's stays, Save") << false << false << true;
  }

  // What this run kept goes with a save; an earlier run's, which this run has not replaced,
  // holds another setup and stays.
  void savingTheSetupRemovesIt()
  {
    QFETCH(bool, waited);
    QFETCH(bool, saveAs);
    QFETCH(bool, earlier);
    Session s;
    QVERIFY(s.opened);
    if (earlier) {
      QVERIFY(QDir().mkpath(s.dataFolder()));
      QVERIFY(writeSetupSyx(s.kept(), samples::extremeSetup()));
      s.restart();
    }
    const bool stays = earlier && !waited;
    const QByteArray before = fileBytes(s.kept());
    QVERIFY(s.edit());
    if (waited) {
      QVERIFY(s.pauseEnds());
      QVERIFY(QFileInfo::exists(s.kept()));
    }
    const QString path = s.file("mine.syx");
    {
      ModalAnswers answers({chooseFile(path)});
      s.key(Qt::Key_S, saveAs ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
      QCOMPARE(answers.boxes, QStringList{});
    }
    QCOMPARE(setupIn(path), s.edited());
    QCOMPARE(QFileInfo::exists(s.kept()), stays);
    QVERIFY(!s.pause->isActive());
    const QStringList kept = stays ? QStringList{s.unsavedEntry()} : QStringList{};
    QCOMPARE(s.recentEntries(), kept + QStringList{"&1 " + native(path)});

    // The setup has its file now: its changes are that file's business.
    QVERIFY(moveTo(s.bar(2), 20));
    QVERIFY(!s.pause->isActive());
    ModalAnswers answers({}, {Button::Discard});
    QVERIFY(s.exit());
    QCOMPARE(answers.boxes.size(), 1);
    QCOMPARE(fileBytes(s.kept()), stays ? before : QByteArray("(missing)"));
    s.restart();
    QCOMPARE(s.recentEntries(), kept + QStringList{"&1 " + native(path)});
  }

  // Opening a file asks nothing while the setup has none: what waits is kept first, and a file
  // that becomes the setup's own is not kept over it.
  void anOpenKeepsTheWaitingEditsFirst()
  {
    Session s;
    QVERIFY(s.opened);
    const QString path = s.file("whole.syx");
    QVERIFY(writeSetupSyx(path, samples::extremeSetup()));
    QVERIFY(s.edit());
    QVERIFY(!QFileInfo::exists(s.kept()));
    s.form->openSetupFile(path);
    QCOMPARE(child<SetupDocument>(*s.form)->filePath(), path);
    QCOMPARE(s.setup(), samples::extremeSetup());
    QCOMPARE(setupIn(s.kept()), s.edited());
    QVERIFY(!s.pause->isActive());

    QVERIFY(moveTo(s.bar(2), 20));
    QVERIFY(!s.pause->isActive());
    ModalAnswers answers({}, {Button::Discard});
    QVERIFY(s.exit());
    QCOMPARE(setupIn(s.kept()), s.edited());
    s.restart();
    QCOMPARE(s.recentEntries(), (QStringList{s.unsavedEntry(), "&1 " + native(path)}));
    child<QAction>(*s.form, "UnsavedSetup1")->trigger();
    QCOMPARE(s.setup(), s.edited());
  }

  // Opened, the kept setup is what the window holds: it is not written again (its date stays)
  // until it changes, and a save removes it.
  void anOpenedUnsavedSetupStaysAsItWasUntilSaved()
  {
    Session s;
    QVERIFY(s.opened);
    QVERIFY(QDir().mkpath(s.dataFolder()));
    QVERIFY(writeSetupSyx(s.kept(), samples::extremeSetup()));
    {
      QFile kept(s.kept());
      QVERIFY(kept.open(QIODevice::ReadWrite) &&
              kept.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(12, 34)),
                               QFileDevice::FileModificationTime));
    }
    const QByteArray before = fileBytes(s.kept());
    s.restart();
    QCOMPARE(s.recentEntries(), QStringList{"未保存のセットアップ (2024/05/01 12:34)"});
    child<QAction>(*s.form, "LangEn1")->trigger();
    // The window follows the switch through posted events.
    QCoreApplication::processEvents();
    QCOMPARE(s.recentEntries(),
             QStringList{
                 "Unsaved setup (" +
                 QLocale(QLocale::English)
                     .toString(QDateTime(QDate(2024, 5, 1), QTime(12, 34)), QLocale::ShortFormat) +
                 ")"});
    child<QAction>(*s.form, "LangJa1")->trigger();
    QCoreApplication::processEvents();

    child<QAction>(*s.form, "UnsavedSetup1")->trigger();
    QCOMPARE(s.setup(), samples::extremeSetup());
    QVERIFY(s.pauseEnds());
    QCOMPARE(fileBytes(s.kept()), before);
    QCOMPARE(s.recentEntries(), QStringList{"未保存のセットアップ (2024/05/01 12:34)"});

    const QString path = s.file("mine.syx");
    ModalAnswers answers({chooseFile(path)});
    s.key(Qt::Key_S);
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(setupIn(path), samples::extremeSetup());
    QVERIFY(!QFileInfo::exists(s.kept()));
    QCOMPARE(s.recentEntries(), QStringList{"&1 " + native(path)});
  }

  void anUnwritableDataFolderNeitherDelaysNorStopsTheProgram_data()
  {
    QTest::addColumn<bool>("folderIsAFile");
    QTest::newRow("a file where the data folder should be") << true;
    QTest::newRow("a folder where the kept file should be") << false;
  }

  // The failure is said once on standard error; no box, the title and the menu as before, and
  // the exit goes on at once.
  void anUnwritableDataFolderNeitherDelaysNorStopsTheProgram()
  {
    QFETCH(bool, folderIsAFile);
    Session s;
    QVERIFY(s.opened);
    if (folderIsAFile) {
      QVERIFY(QDir().mkpath(s.settings->dataHome() + "/Ostrelle"));
      QVERIFY(writeBytes(s.dataFolder(), {0x00}));
    } else {
      QVERIFY(QDir().mkpath(s.kept()));
    }
    StandardError err;
    ModalAnswers answers;
    QVERIFY(s.edit());
    QVERIFY(s.pauseEnds());
    QVERIFY(moveTo(s.bar(2), 20));
    QVERIFY(s.pauseEnds());
    QVERIFY(moveTo(s.bar(2), 21));
    QCOMPARE(s.recentEntries(), QStringList{});
    QVERIFY(!s.recentMenu()->menuAction()->isEnabled());
    QCOMPARE(s.title(), QString("Quillmere"));
    QVERIFY(s.exit());
    const QStringList said = err.aboutTheUnsavedSetup();
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(said.size(), 1);
    const QString start =
        "quillmere: could not keep the unsaved setup in '" + native(s.kept()) + "': ";
    QVERIFY2(said[0].startsWith(start) && said[0].size() > start.size(), qPrintable(said[0]));
  }
};

QTEST_MAIN(UnsavedSetupTest)
#include "test_unsaved_setup.moc"
