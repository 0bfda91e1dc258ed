// The QSettings store (the INI file on Linux): the first release's values keep their format,
// and every typed value comes back with its type in a fresh process, where the file holds
// nothing but text.
#include <QFile>
#include <QtTest>
#include <algorithm>

#include "WidgetTestKit.h"
#include "platform/SettingsStore.h"

using namespace qm;
using namespace qm::test;

namespace {

// The probe's line for one value.
QString probeLine(const ScratchSettings& settings, const QString& name)
{
  // The probe prints one line per value. The colon is part of the match, so a name that merely
  // begins with the wanted one is passed over, and the second test accepts a line with nothing
  // after the colon.
  const QStringList lines = settings.readBack({"--values"}).split('\n');
  for (const QString& line : lines) {
    if (line.startsWith(name + ": ") || line == name + ":") {
      return line;
    }
  }
  // A missing line comes back as text, so the comparison in the test fails and shows which name
  // was not found.
  return "no line for " + name;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs first and fills
// the table of rows for the slot of the same name, which then runs once per row.
class QSettingsStoreTest : public QObject {
  Q_OBJECT

 private slots:
  void theFirstReleaseValuesKeepTheirFileFormat()
  {
    // The scratch settings have to exist before the first store, because the file read back below
    // is the one they name.
    ScratchSettings settings;
    Settings stored;
    stored.OutDevIndex = 3;
    stored.MapX5 = 1;
    stored.deviceName = "Port B";
    SettingsStore::InitCfg(1, stored);
    QFile file(settings.file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared, so an extra key or another order of keys fails too. The two
    // numbers are stored as one raw byte each, 3 as \x3, while the name is plain text.
    QCOMPARE(file.readAll(),
             QByteArray("[General]\n05X5=@ByteArray(\\x3)\n05X5MAP=@ByteArray(\\x1)\n"
                        "05X5NAME=Port B\n"));
  }

  void valuesAsTheFileHoldsThem_data()
  {
    // Each row pairs a line of the INI file with the line the probe prints for it. A dash means
    // that the value was there but did not have the form its type needs.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("read");
    QTest::newRow("text") << QByteArray("Language=en") << "Language: en";
    // QSettings splits a value at an unquoted comma, so this arrives as a list of two and is
    // refused as text.
    QTest::newRow("text given as a list") << QByteArray("Language=en, ja") << "Language: -";
    QTest::newRow("text given as bytes") << QByteArray("Language=@ByteArray(en)") << "Language: -";
    // In an INI file a list of one entry looks the same as plain text, so a lone text has to be
    // accepted as a list.
    QTest::newRow("list of one") << QByteArray("RecentSetups=/a.syx") << "RecentSetups: [/a.syx]";
    QTest::newRow("list of two") << QByteArray("RecentSetups=/a.syx, /b.mid")
                                 << "RecentSetups: [/a.syx] [/b.mid]";
    // The quotes keep the first comma inside the entry; only the second one separates.
    QTest::newRow("quoted comma") << QByteArray(R"(RecentSetups="/a, b.syx", /c.syx)")
                                  << "RecentSetups: [/a, b.syx] [/c.syx]";
    QTest::newRow("list given as bytes")
        << QByteArray("RecentSetups=@ByteArray(/a)") << "RecentSetups: -";
    QTest::newRow("1") << QByteArray("Pacing=1") << "Pacing: true";
    QTest::newRow("0") << QByteArray("Pacing=0") << "Pacing: false";
    QTest::newRow("true") << QByteArray("Pacing=true") << "Pacing: true";
    QTest::newRow("false") << QByteArray("Pacing=false") << "Pacing: false";
    // Only 0, 1, true and false are shown to count as booleans; another number is not taken as
    // true.
    QTest::newRow("2") << QByteArray("Pacing=2") << "Pacing: -";
    QTest::newRow("yes") << QByteArray("Pacing=yes") << "Pacing: -";
    QTest::newRow("boolean given as bytes") << QByteArray("Pacing=@ByteArray(\\x1)") << "Pacing: -";
    QTest::newRow("bytes") << QByteArray("MonitorGeometry=@ByteArray(\\x1\\xd9\\0)")
                           << "MonitorGeometry: 01 D9 00";
    QTest::newRow("bytes given as text")
        << QByteArray("MonitorGeometry=01d9") << "MonitorGeometry: -";
  }

  void valuesAsTheFileHoldsThem()
  {
    QFETCH(QByteArray, line);
    QFETCH(QString, read);
    ScratchSettings settings;
    settings.writeFile("[General]\n" + line + "\n");
    // The name is the part of the expected line before its first colon, so "Pacing: -" looks up
    // Pacing.
    QCOMPARE(probeLine(settings, read.section(':', 0, 0)), read);
  }

  void everyValueComesBackInAFreshProcess_data()
  {
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pacing");
    QTest::addColumn<QByteArray>("bytes");
    // The length is given because the bytes contain a zero, at which a plain C string would end
    // after two.
    QTest::newRow("plain") << QStringList{"/home/u/a.syx", "/home/u/b.mid"} << "/home/u" << true
                           << QByteArray("\x01\xD9\x00\xCB", 4);
    QTest::newRow("one entry, false")
        << QStringList{"/home/u/a.syx"} << "en" << false << QByteArray(1, '\0');
    // Commas, quotes and semicolons have a meaning of their own in an INI file, so they come back
    // whole only if the store escapes them.
    QTest::newRow("commas, quotes, Japanese")
        << QStringList{"/tmp/a, b.syx", "/tmp/\"c\".mid", "/音色/セット.syx"} << "x, \"y\" ; z"
        << true << QByteArray("=,;\"\n", 5);
    // QSettings marks typed values such as @ByteArray with a leading @, so a text that merely
    // starts with one must not be mistaken for such a value.
    QTest::newRow("one entry with a comma")
        << QStringList{"/tmp/a, b.syx"} << "@at start" << false << QByteArray("@", 1);
  }

  void everyValueComesBackInAFreshProcess()
  {
    QFETCH(QStringList, recent);
    QFETCH(QString, text);
    QFETCH(bool, pacing);
    QFETCH(QByteArray, bytes);
    ScratchSettings settings;
    TextList list;
    QString listed;
    for (const QString& entry : recent) {
      list.push_back(entry.toStdString());
      // This builds the probe's form for a list, each entry in brackets with a space between:
      // "[/home/u/a.syx] [/home/u/b.mid]".
      listed += (listed.isEmpty() ? "[" : " [") + entry + "]";
    }
    SettingsStore::store(kRecentSetupsValue, list);
    SettingsStore::store(kSetupFolderValue, text.toStdString());
    SettingsStore::store(kLanguageValue, text.toStdString());
    SettingsStore::store(kPacingValue, pacing);
    SettingsStore::store(kMonitorGeometryValue, Blob(bytes.begin(), bytes.end()));
    // The overview's place in other bytes than the monitor's: each comes back as its own.
    QByteArray reversed = bytes;
    // Reversing detaches the copy and leaves bytes as it was. In the first row 01 D9 00 CB becomes
    // CB 00 D9 01, and the guide's value below becomes 47 01 D9 00 CB.
    std::reverse(reversed.begin(), reversed.end());
    SettingsStore::store(kOverviewGeometryValue, Blob(reversed.begin(), reversed.end()));
    // The guide's: the monitor's with a byte of its own in front.
    const QByteArray guided = "G" + bytes;
    SettingsStore::store(kGuideGeometryValue, Blob(guided.begin(), guided.end()));
    SettingsStore::store(kGlobalChannelValue, pacing ? 16 : 5);
    SettingsStore::store(kMidiInNameValue, text.toStdString());
    // The switches alternate between pacing and its opposite, so two neighbours stored under each
    // other's name would show up in the comparison.
    SettingsStore::store(kFollowInputValue, !pacing);
    SettingsStore::store(kMidiThruValue, pacing);
    SettingsStore::store(kThruToPartValue, !pacing);
    SettingsStore::store(kLearnPickupValue, pacing);
    SettingsStore::store(kControllersValue, list);

    const QString on = pacing ? "true" : "false";
    const QString off = pacing ? "false" : "true";
    // The probe's whole output is compared, so the lines here must follow the order in which it
    // prints them, and a new value there needs a line here.
    QCOMPARE(
        settings.readBack({"--values"}),
        QStringList({"RecentSetups: " + listed, "SetupFolder: " + text, "Language: " + text,
                     "Pacing: " + on, "MonitorGeometry: " + QString(bytes.toHex(' ').toUpper()),
                     "OverviewGeometry: " + QString(reversed.toHex(' ').toUpper()),
                     "GuideGeometry: " + QString(guided.toHex(' ').toUpper()),
                     QString("GlobalChannel: ") + (pacing ? "16" : "5"), "MidiInName: " + text,
                     "FollowInput: " + off, "MidiThru: " + on, "ThruToPart: " + off,
                     "LearnPickup: " + on, "Controllers: " + listed})
            .join('\n'));
    // The first release's values are untouched by the others.
    QCOMPARE(settings.readBack(), QString("0 0 -"));
  }
};

// No widgets are used, so the test runs without a display. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(QSettingsStoreTest)
#include "test_qsettings_store.moc"
