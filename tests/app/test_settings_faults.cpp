// Damaged or unusable settings, and a machine without any MIDI: the editor starts with its
// defaults, says what the user must know, and loses nothing.
#include <unistd.h>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"
#include "multi/MultiPage.h"

using namespace qm;
using namespace qm::test;

namespace {

// Points the JACK client at a server that does not exist while it lives, so that no running
// server is found; the variable is put back as it was however the test ends.
class NoJackServer {
 public:
  NoJackServer() : wasSet_(qEnvironmentVariableIsSet(kName)), before_(qgetenv(kName))
  {
    qputenv(kName, "quillmere-no-such-server");
  }
  ~NoJackServer()
  {
    if (wasSet_) {
      qputenv(kName, before_);
    } else {
      qunsetenv(kName);
    }
  }
  NoJackServer(const NoJackServer&) = delete;
  NoJackServer& operator=(const NoJackServer&) = delete;

 private:
  static constexpr const char* kName = "JACK_DEFAULT_SERVER";
  bool wasSet_;
  QByteArray before_;
};

QByteArray garbage(int size)
{
  QRandomGenerator random(20261220);
  QByteArray bytes(size, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random.bounded(256));
  }
  return bytes;
}

}  // namespace

class SettingsFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void damagedFilesStartWithTheDefaults_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("garbage bytes") << garbage(64 * 1024);
    QTest::newRow("huge file") << QByteArray("[General]\n") +
                                      QByteArray("padding=0123456789\n").repeated(1 << 20);
    QTest::newRow("empty values") << QByteArray(
        "[General]\n05X5=@ByteArray()\n05X5MAP=@ByteArray()\n");
  }

  void damagedFilesStartWithTheDefaults()
  {
    QFETCH(QByteArray, text);
    ScratchSettings settings;
    settings.writeFile(text);
    MessageBoxWatcher boxes;
    RecordingBackend midi({"Port A"});
    QElapsedTimer timer;
    timer.start();
    MidiOutPort formPort(midi);
    TForm1 form(formPort);
    QVERIFY2(timer.elapsed() < 10000, "start-up must not stall on a damaged file");
    QVERIFY(boxes.texts.isEmpty());
    QCOMPARE(child<QComboBox>(form, "Midi_out")->currentIndex(), 0);
    QCOMPARE(child<QLabel>(form, "MapName")->text(), QString("05R/W Map"));
    QVERIFY(!child<QCheckBox>(form, "EXC_SW")->isEnabled());
  }

  void anEmptyValueCopiesNothingAndTheOtherStillCounts()
  {
    ScratchSettings settings;
    settings.writeFile("[General]\n05X5=@ByteArray()\n05X5MAP=@ByteArray(\\x1)\n");
    RecordingBackend midi({"Port A"});
    MidiOutPort formPort(midi);
    TForm1 form(formPort);
    QCOMPARE(child<QComboBox>(form, "Midi_out")->currentIndex(), 0);
    QCOMPARE(child<QLabel>(form, "MapName")->text(), QString("X5DR Map"));
  }

  // The settings cannot be written: a folder where the file should be, or a plain file where
  // the settings folder belongs (which no user, root included, can create). The first write
  // reports it, and so does each after; the editor goes on.
  void anUnwritableSettingsPlaceIsReportedAndTheEditorGoesOn_data()
  {
    QTest::addColumn<bool>("folderForFile");
    QTest::newRow("a folder where the file should be") << true;
    QTest::newRow("a file where the folder should be") << false;
  }

  void anUnwritableSettingsPlaceIsReportedAndTheEditorGoesOn()
  {
    QFETCH(bool, folderForFile);
    ScratchSettings settings;
    if (folderForFile) {
      QVERIFY(QDir().mkpath(settings.file()));
    } else {
      QFile blocker(settings.folder() + "/Ostrelle");
      QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    MessageBoxWatcher boxes;
    RecordingBackend midi({"Port A"});
    MidiOutPort formPort(midi);
    TForm1 form(formPort);
    QVERIFY(boxes.texts.isEmpty());
    QTest::mouseClick(child<QLabel>(form, "MapName"), Qt::LeftButton);
    const QString failed = "Quillmere: '05X5' の設定に失敗しました";
    QTRY_COMPARE(boxes.texts, QStringList{failed});
    QCOMPARE(child<QLabel>(form, "MapName")->text(), QString("X5DR Map"));
    // Picking a device cannot be stored either, and still takes effect.
    QVERIFY(pickEntry(child<QComboBox>(form, "Midi_out"), QString("Port A")));
    QTRY_COMPARE(boxes.texts, (QStringList{failed, failed}));
    QCOMPARE(child<QComboBox>(form, "Midi_out")->currentIndex(), 1);
    QVERIFY(child<QCheckBox>(form, "EXC_SW")->isChecked());
    QVERIFY(child<QCheckBox>(form, "EXC_SW")->isEnabled());
    QVERIFY(midi.isOpen());
    QCOMPARE(midi.received(), (std::vector<Message>{kModeChange, kGmOn, kModeChange}));
  }

  void anUnreadableFileReadsAsEmpty()
  {
    ScratchSettings settings;
    settings.writeFile("[General]\n05X5=@ByteArray(\\x2)\n");
    QFile::setPermissions(settings.file(), QFileDevice::Permissions{});
    QFile::setPermissions(settings.folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther);
    QFile::setPermissions(settings.folder() + "/Ostrelle",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    // Root reads any file, so the reading is done by an unprivileged user then.
    QStringList runAs;
    if (geteuid() == 0) {
      runAs = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    QCOMPARE(settings.readBack({}, runAs), QString("0 0 -"));
  }

  void noMidiAtAllLeavesOnlyNoneAndStartsAtOnce()
  {
    if (QFile::exists("/dev/snd/seq")) {
      QSKIP("this machine has an ALSA sequencer, whose ports would be listed");
    }
    const NoJackServer noJack;
    ScratchSettings settings;
    settings.writeFile(storedDevice(1));
    QElapsedTimer timer;
    timer.start();
    RtMidiBackend backend;
    MidiOutPort formPort(backend);
    TForm1 form(formPort);
    // The list comes once the MIDI services have answered, which may be after the window.
    QTRY_VERIFY(child<QComboBox>(form, "Midi_out")->isEnabled());
    QVERIFY2(timer.elapsed() < 3000, "no MIDI API may stall the start");
    QCOMPARE(child<QComboBox>(form, "Midi_out")->count(), 1);
    QCOMPARE(child<QComboBox>(form, "Midi_out")->itemText(0), QString("(None)"));
    QVERIFY(!child<QCheckBox>(form, "EXC_SW")->isChecked());
    QVERIFY(!child<QCheckBox>(form, "EXC_SW")->isEnabled());
    // With nothing to send to, a change is still built for the record list.
    hostOf(form).ParaOut(18, 100);
    QCOMPARE(Message(hostOf(form).ParaMsg().begin(), hostOf(form).ParaMsg().end()),
             hex("F0 42 30 36 41 12 00 64 00 F7"));
  }
};

QTEST_MAIN(SettingsFaultsTest)
#include "test_settings_faults.moc"
