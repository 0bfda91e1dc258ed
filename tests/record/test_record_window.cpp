// "Rec", the tick, File > New and the two exports in the real main window: the record list filled
// by clicks on both pages, and the files written through the save dialogs as a user answers
// them, failed writes included. Device 0 of the recording backend is open, so every message the
// window sends shows in received().
#include <sys/resource.h>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include "EditorSession.h"
#include "RecordedExports.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "multi/MultiPage.h"
#include "record/RecordPanel.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

// The six data bytes one press on the effect page records with FX1 at its defaults: placement,
// the two balances, modulation source, modulation amount, effect type.
const QStringList kFx1Press{"1A 01 03 00", "24 01 32 00", "25 01 32 00",
                            "1B 01 00 00", "1C 01 00 00", "10 01 01 00"};

// Entries as "kind tick data", for data bytes recorded with one tick.
QStringList recorded(const char* tick, const QStringList& data)
{
  QStringList list;
  for (const QString& bytes : data) {
    list << QString("F6 %1 %2").arg(tick, bytes);
  }
  return list;
}

QByteArray fileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QStringList folderEntries(const QString& folder)
{
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The main window as a user starts it, with device 0 stored.
struct Session : EditorSession {
  Session()
  {
    startEditor();
    form->show();
    opened =
        QTest::qWaitForWindowActive(form.get()) && child<QCheckBox>(*form, "EXC_SW")->isChecked();
  }

  QStringList entries() const
  {
    QStringList list;
    for (const RecEntry& e : child<TRecordPanel>(*form)->list().entries()) {
      list << QString::asprintf("%02X %02X %02X %02X %02X %02X", e.kind, e.tick, e.paramLow,
                                e.paramHigh, e.valueLow, e.valueHigh);
    }
    return list;
  }

  void press(int times = 1) const
  {
    for (int i = 0; i < times; ++i) {
      QTest::mouseClick(child<QPushButton>(*form, "Rec1"), Qt::LeftButton);
    }
  }

  // A shortcut of the File menu; the window first takes the focus back from a closed dialog.
  void menuKey(int key) const
  {
    form->activateWindow();
    if (QTest::qWaitForWindowActive(form.get())) {
      QTest::keyClick(form.get(), Qt::Key(key), Qt::ControlModifier);
    }
  }

  void clickTickArrow(QStyle::SubControl part, int times) const
  {
    clickArrow(child<TUpDown>(*form, "UD1"), part, times);
  }

  // One press on the multi page at tick 16, then tick 24 and a press on the effect page: seven
  // entries.
  bool recordOnBothPages()
  {
    press();
    clickTickArrow(QStyle::SC_SpinBoxUp, 8);
    if (!clickTab(child<QTabWidget>(*form, "PC"), 1)) {
      return false;
    }
    press();
    return true;
  }

  bool opened = false;
};

QLineEdit* nameField(QFileDialog& dialog)
{
  return dialog.findChild<QLineEdit*>("fileNameEdit");
}

using Answer = std::function<void(QFileDialog&)>;

// Enter in the name field; once more when the completer's list took the first one.
void confirm(QFileDialog& dialog)
{
  for (int i = 0; i < 2 && dialog.isVisible(); ++i) {
    QTest::keyClick(nameField(dialog), Qt::Key_Return);
  }
}

// Types over what the name field holds.
void typeName(QFileDialog& dialog, const QString& name)
{
  QLineEdit* field = nameField(dialog);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, name);
}

Answer saveAs(const QString& name)
{
  return [name](QFileDialog& dialog) {
    typeName(dialog, name);
    confirm(dialog);
  };
}

Answer keepName()
{
  return confirm;
}

Answer cancelAfterTyping(const QString& name)
{
  return [name](QFileDialog& dialog) {
    typeName(dialog, name);
    QTest::keyClick(&dialog, Qt::Key_Escape);
  };
}

// Answers the modal windows that open while it lives, as a user does: a save dialog with the
// answer given (Cancel without one), a message box with OK. Keeps what they showed.
class ModalAnswers {
 public:
  explicit ModalAnswers(Answer answer = {}) : answer_(std::move(answer))
  {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
    timer_.start(20);
  }

  QStringList boxes;    // "Information Quillmere: text"
  QStringList dialogs;  // "SaveDialog2 [what the name field held when it opened]"

 private:
  void poll()
  {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const char* icon = box->icon() == QMessageBox::Information ? "Information"
                         : box->icon() == QMessageBox::Critical  ? "Critical"
                                                                 : "Other";
      boxes << QString("%1 %2: %3").arg(icon, box->windowTitle(), box->text());
      box->done(QMessageBox::Ok);
      return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    // While an answer runs, only the boxes it brings up are answered.
    if (answering_ || dialog == nullptr || nameField(*dialog) == nullptr) {
      return;
    }
    answering_ = true;
    dialogs << dialog->objectName() + " [" + nameField(*dialog)->text() + "]";
    // Answered from a timer of its own: a timer does not fire again while its slot runs, and
    // this one has to stay free for the boxes that come up during the answer.
    QTimer::singleShot(0, dialog, [this, dialog] {
      if (answer_) {
        answer_(*dialog);
      }
      // A dialog the answer did not close (a question in the way, a name refused) is
      // cancelled, as a user gives up, so that the test goes on and fails on what it finds.
      if (dialog->isVisible()) {
        dialog->reject();
      }
      answering_ = false;
    });
  }

  Answer answer_;
  QTimer timer_;
  bool answering_ = false;
};

// Files listed, and so offered for choosing, in the dialog's folder.
QStringList listedFiles(QFileDialog& dialog)
{
  auto* view = dialog.findChild<QListView*>("listView");
  QStringList names;
  if (view == nullptr) {
    return names;
  }
  const QAbstractItemModel* model = view->model();
  for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
    const QModelIndex item = model->index(row, 0, view->rootIndex());
    if (model->flags(item) & Qt::ItemIsEnabled) {
      names << item.data().toString();
    }
  }
  names.sort();
  return names;
}

constexpr char kTooLargeFlag[] = "--export-under-size-limit";
// Smaller than either export of a full list (1214 and 2384 bytes), larger than any other file
// the window writes.
constexpr rlim_t kSizeLimit = 1000;

// The child process of failedWriteLeavesTheEarlierFile: fills the list, limits every file it
// writes to kSizeLimit bytes, exports through the dialog to path and prints the boxes it met.
int exportUnderSizeLimit(const QString& format, const QString& path)
{
  Session session;
  if (!session.opened) {
    return 2;
  }
  session.press(99);
  // Past the limit write() then fails with EFBIG instead of the process being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{kSizeLimit, kSizeLimit};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    return 3;
  }
  ModalAnswers answers(saveAs(path));
  session.menuKey(format == "smf" ? Qt::Key_M : Qt::Key_P);
  std::fputs(answers.boxes.join('\n').toUtf8().constData(), stdout);
  return 0;
}

// What is done before the press.
enum class Before { None, LevelOfChannel3, Fx2, Balances, SwitchOff };

}  // namespace

Q_DECLARE_METATYPE(Before)

class RecordWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void onePress_data()
  {
    QTest::addColumn<int>("page");
    QTest::addColumn<Before>("before");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("rest");
    QTest::newRow("multi page, right after start")
        << 0 << Before::None << QStringList{"F6 10 00 00 65 00"} << QStringList{} << "Tone" << 98;
    QTest::newRow("multi page, Level of channel 03 at 100, tick 24")
        << 0 << Before::LevelOfChannel3 << QStringList{"F6 18 12 00 64 00"} << QStringList{}
        << "Level" << 98;
    QTest::newRow("effect page, FX1") << 1 << Before::None << recorded("10", kFx1Press)
                                      << parameterChanges(kFx1Press) << "Effect-1" << 93;
    const QStringList fx2{"1A 01 03 00", "2F 01 32 00", "30 01 32 00",
                          "26 01 00 00", "27 01 00 00", "11 01 13 00"};
    QTest::newRow("effect page, FX2")
        << 1 << Before::Fx2 << recorded("10", fx2) << parameterChanges(fx2) << "Effect-2" << 93;
    const QStringList balances{"1A 01 03 00", "24 01 1E 00", "25 01 50 00",
                               "1B 01 00 00", "1C 01 00 00", "10 01 01 00"};
    QTest::newRow("effect page, FX1 balances 30 and 80, tick 24")
        << 1 << Before::Balances << recorded("18", balances) << parameterChanges(balances)
        << "Effect-1" << 93;
    QTest::newRow("effect page, MIDI switch off")
        << 1 << Before::SwitchOff << recorded("10", kFx1Press) << QStringList{} << "Effect-1" << 93;
  }

  void onePress()
  {
    QFETCH(int, page);
    QFETCH(Before, before);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, sent);
    QFETCH(QString, select);
    QFETCH(int, rest);
    Session s;
    QVERIFY(s.opened);
    if (page == 1) {
      QVERIFY(clickTab(child<QTabWidget>(*s.form, "PC"), 1));
      QCOMPARE(child<QTabWidget>(*s.form, "PC")->currentWidget(),
               child<TEffectPage>(*s.form, "Effect"));
    }
    switch (before) {
      case Before::None:
        break;
      case Before::LevelOfChannel3:
        QTest::mouseClick(child<QPushButton>(*s.form, "PageP"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*s.form, "PageP"), Qt::LeftButton);
        QVERIFY(moveTo(child<TMultiPage>(*s.form, "Part")->findChild<QScrollBar*>("SC2"), 100));
        s.clickTickArrow(QStyle::SC_SpinBoxUp, 8);
        QCOMPARE(child<QLabel>(*s.form, "GTInput")->text(), QString("24"));
        break;
      case Before::Fx2:
        QTest::mouseClick(child<QRadioButton>(*s.form, "EF2"), Qt::LeftButton);
        QVERIFY(child<QRadioButton>(*s.form, "EF2")->isChecked());
        break;
      case Before::Balances:
        QVERIFY(moveTo(child<QScrollBar>(*s.form, "Bal1"), 30));
        QVERIFY(moveTo(child<QScrollBar>(*s.form, "Bal2"), 80));
        s.clickTickArrow(QStyle::SC_SpinBoxUp, 8);
        break;
      case Before::SwitchOff:
        QTest::mouseClick(child<QCheckBox>(*s.form, "EXC_SW"), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(*s.form, "EXC_SW")->isChecked());
        break;
    }
    s.midi->clear();
    s.press();
    QCOMPARE(s.entries(), entries);
    QCOMPARE(receivedHex(*s.midi), sent);
    QCOMPARE(child<QLabel>(*s.form, "Select")->text(), select);
    QCOMPARE(child<QLabel>(*s.form, "REST")->text(), QString::number(rest));
    QCOMPARE(child<QProgressBar>(*s.form, "Rest_Bar")->value(), rest);
    QVERIFY(child<QPushButton>(*s.form, "Rec1")->isEnabled());
  }

  void fillingTheList_data()
  {
    QTest::addColumn<int>("multiPresses");
    QTest::addColumn<int>("effectPresses");
    QTest::addColumn<QStringList>("lastStored");
    QTest::addColumn<int>("rest");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("99 on the multi page")
        << 99 << 0 << QStringList{"F6 10 00 00 65 00"} << 0 << true;
    QTest::newRow("100 on the multi page") << 100 << 0 << QStringList{} << 0 << false;
    QTest::newRow("16 on the effect page") << 0 << 16 << recorded("10", kFx1Press) << 3 << true;
    QTest::newRow("17 on the effect page")
        << 0 << 17 << recorded("10", kFx1Press.mid(0, 3)) << 0 << true;
    QTest::newRow("18 on the effect page") << 0 << 18 << QStringList{} << 0 << false;
    QTest::newRow("97 on the multi page, then the effect page")
        << 97 << 1 << recorded("10", kFx1Press.mid(0, 2)) << 0 << false;
    QTest::newRow("95 on the multi page, then the effect page")
        << 95 << 1 << recorded("10", kFx1Press.mid(0, 4)) << 0 << true;
  }

  // The last press is the one under test: what it stored, sent, and left on the button.
  void fillingTheList()
  {
    QFETCH(int, multiPresses);
    QFETCH(int, effectPresses);
    QFETCH(QStringList, lastStored);
    QFETCH(int, rest);
    QFETCH(bool, enabled);
    Session s;
    QVERIFY(s.opened);
    const bool lastOnEffect = effectPresses > 0;
    s.press(lastOnEffect ? multiPresses : multiPresses - 1);
    if (lastOnEffect) {
      QVERIFY(clickTab(child<QTabWidget>(*s.form, "PC"), 1));
      s.press(effectPresses - 1);
    }
    const qsizetype before = s.entries().size();
    s.midi->clear();
    s.press();
    QCOMPARE(s.entries().mid(before), lastStored);
    QCOMPARE(receivedHex(*s.midi), lastOnEffect ? parameterChanges(kFx1Press) : QStringList{});
    QCOMPARE(child<QLabel>(*s.form, "REST")->text(), QString::number(rest));
    QCOMPARE(child<QProgressBar>(*s.form, "Rest_Bar")->value(), rest);
    QCOMPARE(child<QPushButton>(*s.form, "Rec1")->isEnabled(), enabled);
    // Changing the page leaves the button as it is.
    QVERIFY(clickTab(child<QTabWidget>(*s.form, "PC"), lastOnEffect ? 0 : 1));
    QCOMPARE(child<QPushButton>(*s.form, "Rec1")->isEnabled(), enabled);
  }

  void newEmptiesTheListAndEnablesRec()
  {
    Session s;
    QVERIFY(s.opened);
    s.press(100);
    QVERIFY(!child<QPushButton>(*s.form, "Rec1")->isEnabled());
    s.clickTickArrow(QStyle::SC_SpinBoxDown, 2);
    ModalAnswers answers;
    s.menuKey(Qt::Key_N);
    QCOMPARE(s.entries(), QStringList{});
    QCOMPARE(child<QLabel>(*s.form, "REST")->text(), QString("99"));
    QCOMPARE(child<QProgressBar>(*s.form, "Rest_Bar")->value(), 99);
    QVERIFY(child<QPushButton>(*s.form, "Rec1")->isEnabled());
    QCOMPARE(child<QLabel>(*s.form, "GTInput")->text(), QString("14"));

    s.menuKey(Qt::Key_M);
    s.menuKey(Qt::Key_P);
    const QString noData = "Information Quillmere: エクスポートするデータがありません";
    QCOMPARE(answers.boxes, (QStringList{noData, noData}));
    QCOMPARE(answers.dialogs, QStringList{});

    s.press();
    QCOMPARE(s.entries(), QStringList{"F6 0E 00 00 65 00"});
    QCOMPARE(child<QLabel>(*s.form, "REST")->text(), QString("98"));
  }

  void exportWritesTheNameTyped_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QByteArray>("bytes");
    // One press right after start: tick 16, parameter 0, value 101.
    const QByteArray smf = recordedSmf(1, "00 00 00 10");
    const QByteArray prt = recordedPrt(1, "19 00");
    QTest::newRow("SMF, no extension typed") << int(Qt::Key_M) << "setup"
                                             << "setup.mid"
                                             << "SaveDialog2" << smf;
    QTest::newRow("PRT, no extension typed") << int(Qt::Key_P) << "setup"
                                             << "setup.prt"
                                             << "SaveDialog3" << prt;
    QTest::newRow("SMF, extension in capitals") << int(Qt::Key_M) << "SONG.MID"
                                                << "SONG.MID"
                                                << "SaveDialog2" << smf;
    QTest::newRow("PRT, extension in capitals") << int(Qt::Key_P) << "SONG.PRT"
                                                << "SONG.PRT"
                                                << "SaveDialog3" << prt;
  }

  void exportWritesTheNameTyped()
  {
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, dialog);
    QFETCH(QByteArray, bytes);
    Session s;
    QVERIFY(s.opened);
    s.press();
    QTemporaryDir folder;
    ModalAnswers answers(saveAs(folder.filePath(typed)));
    s.menuKey(key);
    QCOMPARE(answers.dialogs, QStringList{dialog + " []"});
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(folderEntries(folder.path()), QStringList{written});
    QCOMPARE(fileBytes(folder.filePath(written)).toHex(' '), bytes.toHex(' '));
    QCOMPARE(s.entries().size(), 1);
  }

  void exportingTwiceReplacesWithoutAQuestion_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // One press on the multi page at tick 16, then one on the effect page at tick 24: seven
    // entries.
    const QByteArray smf = recordedSmf(7, "00 00 00 58");
    const QByteArray prt = recordedPrt(7, "A9 00");
    QTest::newRow("SMF") << int(Qt::Key_M) << "twice.mid" << smf;
    QTest::newRow("PRT") << int(Qt::Key_P) << "twice.prt" << prt;
  }

  void exportingTwiceReplacesWithoutAQuestion()
  {
    QFETCH(int, key);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    Session s;
    QVERIFY(s.opened);
    QVERIFY(s.recordOnBothPages());
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    {
      ModalAnswers answers(saveAs(folder.filePath("twice")));
      s.menuKey(key);
      QCOMPARE(answers.boxes, QStringList{});
    }
    QCOMPARE(fileBytes(path).toHex(' '), bytes.toHex(' '));
    writeBytes(path, "not an export");

    ModalAnswers answers(keepName());
    s.menuKey(key);
    QCOMPARE(answers.dialogs.size(), 1);
    QVERIFY2(answers.dialogs[0].endsWith(" [" + name + "]"), qPrintable(answers.dialogs[0]));
    QCOMPARE(answers.boxes, QStringList{});
    QCOMPARE(fileBytes(path).toHex(' '), bytes.toHex(' '));
    QCOMPARE(folderEntries(folder.path()), QStringList{name});
  }

  void cancelWritesNothing_data()
  {
    QTest::addColumn<int>("key");
    QTest::newRow("SMF") << int(Qt::Key_M);
    QTest::newRow("PRT") << int(Qt::Key_P);
  }

  void cancelWritesNothing()
  {
    QFETCH(int, key);
    Session s;
    QVERIFY(s.opened);
    s.press();
    QTemporaryDir folder;
    for (int time = 0; time < 2; ++time) {
      ModalAnswers answers(cancelAfterTyping(folder.filePath("cancelled")));
      s.menuKey(key);
      // Nothing was chosen, so the name field opens empty again.
      QCOMPARE(answers.dialogs.size(), 1);
      QVERIFY2(answers.dialogs[0].endsWith(" []"), qPrintable(answers.dialogs[0]));
      QCOMPARE(answers.boxes, QStringList{});
    }
    QCOMPARE(folderEntries(folder.path()), QStringList{});
  }

  void saveDialogsOfferTheirFilesInEitherCase_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("SMF") << int(Qt::Key_M) << "SaveDialog2"
                         << "Standard MIDI File (*.MID)"
                         << "mid" << QStringList{"B.MID", "a.mid"};
    QTest::newRow("PRT") << int(Qt::Key_P) << "SaveDialog3"
                         << "RCM98 ver2.0 PRT形式 (*.PRT)"
                         << "prt" << QStringList{"D.PRT", "c.prt"};
  }

  void saveDialogsOfferTheirFilesInEitherCase()
  {
    QFETCH(int, key);
    QFETCH(QString, dialog);
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QFETCH(QStringList, offered);
    Session s;
    QVERIFY(s.opened);
    s.press();
    QTemporaryDir folder;
    for (const char* name : {"a.mid", "B.MID", "c.prt", "D.PRT", "e.txt"}) {
      writeBytes(folder.filePath(name), "x");
    }
    QStringList listed;
    ModalAnswers answers([&](QFileDialog& shown) {
      // Typing a folder's name and Enter opens the folder.
      typeName(shown, folder.path());
      QTest::keyClick(nameField(shown), Qt::Key_Return);
      // The folder is read in the background; a miss shows in the comparison below.
      static_cast<void>(
          QTest::qWaitFor([&] { return (listed = listedFiles(shown)) == offered; }, 5000));
      QTest::keyClick(&shown, Qt::Key_Escape);
    });
    s.menuKey(key);
    QCOMPARE(listed, offered);
    QCOMPARE(folderEntries(folder.path()).size(), 5);

    auto* saveDialog = s.form->findChild<QFileDialog*>(dialog);
    QVERIFY(saveDialog != nullptr);
    QCOMPARE(saveDialog->parent(), s.form.get());
    QCOMPARE(saveDialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(saveDialog->nameFilters(), QStringList{filter});
    QCOMPARE(saveDialog->defaultSuffix(), suffix);
    QVERIFY(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(saveDialog->testOption(QFileDialog::DontUseNativeDialog));
  }

  // A name no file can have: the error box names the file with the system's reason (in Qt's
  // words for the interface's language where Qt has them), and nothing is left behind.
  void exportThatCannotCreateItsFile_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("reason");
    QTest::newRow("SMF into a folder that does not exist") << int(Qt::Key_M) << "missing"
                                                           << "setup.mid"
                                                           << "No such file or directory";
    QTest::newRow("PRT into a folder that does not exist") << int(Qt::Key_P) << "missing"
                                                           << "setup.prt"
                                                           << "No such file or directory";
    // Below a regular file even root cannot create a file.
    QTest::newRow("SMF below a regular file") << int(Qt::Key_M) << "earlier.mid"
                                              << "setup.mid"
                                              << "Not a directory";
    QTest::newRow("PRT below a regular file") << int(Qt::Key_P) << "earlier.mid"
                                              << "setup.prt"
                                              << "Not a directory";
  }

  void exportThatCannotCreateItsFile()
  {
    QFETCH(int, key);
    QFETCH(QString, folder);
    QFETCH(QString, written);
    QFETCH(QString, reason);
    Session s;
    QVERIFY(s.opened);
    s.press();
    QTemporaryDir top;
    const QByteArray earlier = "an earlier export";
    writeBytes(top.filePath("earlier.mid"), earlier);
    ModalAnswers answers(saveAs(top.filePath(folder + "/setup")));
    s.menuKey(key);
    const QString path = top.filePath(folder + "/" + written);
    QCOMPARE(
        answers.boxes,
        QStringList{QString("Critical Quillmere: '%1' に書き込めません: %2")
                        .arg(path, QCoreApplication::translate("QIODevice", qPrintable(reason)))});
    QCOMPARE(folderEntries(top.path()), QStringList{"earlier.mid"});
    QCOMPARE(fileBytes(top.filePath("earlier.mid")), earlier);
    // The window goes on working.
    s.press();
    QCOMPARE(s.entries().size(), 2);
  }

  // The write fails part-way: a child process exports a full list under a file-size limit
  // smaller than the file, so write() fails with EFBIG after the first bytes.
  void failedWriteLeavesTheEarlierFile_data()
  {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("name");
    QTest::newRow("SMF") << "smf"
                         << "setup.mid";
    QTest::newRow("PRT") << "prt"
                         << "setup.prt";
  }

  void failedWriteLeavesTheEarlierFile()
  {
    QFETCH(QString, format);
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    const QByteArray earlier = "the earlier export, which must survive";
    writeBytes(path, earlier);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {kTooLargeFlag, format, path});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()),
             QString("Critical Quillmere: '%1' に書き込めません: File too large").arg(path));
    QCOMPARE(fileBytes(path), earlier);
    QCOMPARE(folderEntries(folder.path()), QStringList{name});
  }

  // An independent parser reads an export of a list recorded through the window.
  void smfExportReadsBackWithMido()
  {
    Session s;
    QVERIFY(s.opened);
    QVERIFY(s.recordOnBothPages());
    QTemporaryDir folder;
    const QString path = folder.filePath("readback.mid");
    {
      ModalAnswers answers(saveAs(folder.filePath("readback")));
      s.menuKey(Qt::Key_M);
      QCOMPARE(answers.boxes, QStringList{});
    }
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QUILL_MIDO_PYTHON,
                 {QUILL_SMF_CHECK, path, "16:00006500", "24:1A010300", "24:24013200", "24:25013200",
                  "24:1B010000", "24:1C010000", "24:10010100"});
    QVERIFY2(python.waitForFinished(30000), QUILL_MIDO_PYTHON);
    const QByteArray output = python.readAll();
    QVERIFY2(python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0,
             output.constData());
  }
};

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc == 4 && QByteArray(argv[1]) == kTooLargeFlag) {
    return exportUnderSizeLimit(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  RecordWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_record_window.moc"
