// What a screen reader learns of the program's controls: a name that says what each one edits,
// its role, its current value as the window shows it, the changes of it as they come, and what
// the keyboard alone reaches.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QtPlugin>
#include <QtTest>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "guide/UserGuide.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"
#include "multi/TonePicker.h"
#include "overview/PartsOverview.h"
#include "record/RecordPanel.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

// What a screen reader announces as the control's name. On Linux a list is named by the label
// it is the buddy of, and its own name is its current entry.
QString nameOf(QAccessibleInterface* info)
{
  if (info->role() == QAccessible::ComboBox) {
    const auto labels = info->relations(QAccessible::Label);
    // A list without a label gives an empty name, which fails the comparison in the test instead
    // of reading from an empty list.
    return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
  }
  return info->text(QAccessible::Name);
}

QAccessibleInterface* infoOf(QObject* object)
{
  QAccessibleInterface* info = QAccessible::queryAccessibleInterface(object);
  if (info == nullptr) {
    qFatal("no accessible interface");
  }
  return info;
}

// The notices the program gives screen readers, as a platform's bridge gets them: the interface
// each is for (a control, or a cell of a table) and its kind.
struct Notice {
  QAccessible::Id id;
  QAccessible::Event type;
  QString shown;  // what a notification that showed says
};
std::vector<Notice>& notices()
{
  static std::vector<Notice> heard;
  return heard;
}

// A bridge like the one that takes the notices to a screen reader's service (AT-SPI on Linux),
// built into the test: Qt hands every notice to the bridges it finds, with or without a reader.
class NoticeBridge : public QAccessibleBridge {
 public:
  void setRootObject(QAccessibleInterface*) override {}
  void notifyAccessibilityUpdate(QAccessibleEvent* event) override
  {
    if (QAccessibleInterface* info = event->accessibleInterface()) {
      const bool notification =
          info->role() == QAccessible::Notification && event->type() == QAccessible::ObjectShow;
      notices().push_back({QAccessible::uniqueId(info), event->type(),
                           notification ? info->text(QAccessible::Name) : QString()});
    }
  }
};

}  // namespace

class NoticeBridgePlugin : public QAccessibleBridgePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "notice_bridge.json")

 public:
  QAccessibleBridge* create(const QString&) override { return new NoticeBridge; }
};
Q_IMPORT_PLUGIN(NoticeBridgePlugin)

namespace {

// What the program had a reader speak, in order.
QStringList announced()
{
  QStringList lines;
  for (const Notice& notice : notices()) {
    if (!notice.shown.isEmpty()) {
      lines << notice.shown;
    }
  }
  return lines;
}

bool noticed(QAccessibleInterface* info, QAccessible::Event type)
{
  const QAccessible::Id id = QAccessible::uniqueId(info);
  return std::any_of(notices().begin(), notices().end(),
                     [&](const Notice& n) { return n.id == id && n.type == type; });
}

}  // namespace

class AccessibilityTest : public QObject, private EditorSession {
  Q_OBJECT

  // The window on "Port A" with the settings' further lines, shown, in English when asked, on
  // the page asked.
  void start(bool english = false, int page = 0, const QByteArray& more = {})
  {
    startEditor({"Port A"}, storedDevice(1) + more);
    if (english) {
      child<QAction>(*form, "LangEn1")->trigger();
      // The windows follow the switch through posted events.
      QCoreApplication::processEvents();
    }
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), page));
    notices().clear();
  }

  template <typename T = QWidget>
  T* control(const QString& name)
  {
    return child<T>(*form, name);
  }

  TPartsOverview* openOverview()
  {
    child<QAction>(*form, "PartsOverview1")->trigger();
    auto* overview = form->findChild<TPartsOverview*>();
    if (overview == nullptr || !QTest::qWaitForWindowActive(overview)) {
      qFatal("no parts overview");
    }
    return overview;
  }

  MidiMonitor* openMonitor()
  {
    child<QAction>(*form, "Monitor1")->trigger();
    auto* monitor = form->findChild<MidiMonitor*>();
    if (monitor == nullptr || !QTest::qWaitForWindowActive(monitor)) {
      qFatal("no monitor");
    }
    return monitor;
  }

 private slots:
  void cleanup()
  {
    stopEditor();
    notices().clear();
  }

  // Each bar and pair of arrows gives the text its label shows as its value text and its
  // description, and a step from the keyboard announces the new value and the new text.
  void valuesAreToldAsTheirLabelsShowThem_data()
  {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Announced besides: a reader speaks a bar's new number, a spin button's new text.
    QTest::addColumn<bool>("announcedToo");
    const int bar = QAccessible::ScrollBar;
    const int spin = QAccessible::SpinBox;
    QTest::newRow("Tone") << 0 << "SC1"
                          << "ToneName" << int(Qt::Key_Right) << bar << "G01:Piano"
                          << "G02:BritePiano" << true;
    QTest::newRow("Panpot") << 0 << "SC3"
                            << "Pan" << int(Qt::Key_Right) << bar << "Center"
                            << "B1" << true;
    QTest::newRow("Send C") << 0 << "SC4"
                            << "SendC" << int(Qt::Key_Left) << bar << "2"
                            << "1" << false;
    QTest::newRow("FX1 balance") << 1 << "Bal1"
                                 << "DF_1" << int(Qt::Key_Right) << bar << "50:50"
                                 << "51:49" << true;
    QTest::newRow("FX2 balance") << 1 << "Bal2"
                                 << "DF_2" << int(Qt::Key_Home) << bar << "50:50"
                                 << "DRY" << true;
    QTest::newRow("modulation source") << 1 << "Source"
                                       << "Src" << int(Qt::Key_Up) << spin << "NONE"
                                       << "JS(+Y) CC#01" << false;
    QTest::newRow("modulation amount") << 1 << "Amount"
                                       << "Src2" << int(Qt::Key_Down) << spin << "0"
                                       << "-1" << false;
  }

  void valuesAreToldAsTheirLabelsShowThem()
  {
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(int, key);
    QFETCH(int, role);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, announcedToo);
    start(false, page);
    QWidget* moved = this->control(control);
    QLabel* shown = this->control<QLabel>(label);
    QAccessibleInterface* info = infoOf(moved);
    QCOMPARE(int(info->role()), role);
    QCOMPARE(shown->text().trimmed(), before);
    QCOMPARE(info->text(QAccessible::Value), before);
    // A spin button's text is the value text; it says nothing more as its description.
    const auto said = [&] {
      QAccessibleTextInterface* text = info->textInterface();
      return role == QAccessible::SpinBox ? text->text(0, text->characterCount())
                                          : info->text(QAccessible::Description);
    };
    QCOMPARE(said(), before);
    if (role == QAccessible::SpinBox) {
      QCOMPARE(info->text(QAccessible::Description), QString());
    }
    // The number stays the value a reader can set.
    QVERIFY(info->valueInterface() != nullptr);
    const int number = info->valueInterface()->currentValue().toInt();

    moved->setFocus();
    QTest::keyClick(moved, Qt::Key(key));
    QCOMPARE(shown->text().trimmed(), after);
    QCOMPARE(info->text(QAccessible::Value), after);
    QCOMPARE(said(), after);
    QVERIFY(info->valueInterface()->currentValue().toInt() != number);
    QVERIFY(noticed(info, QAccessible::ValueChanged));
    QVERIFY(noticed(info, QAccessible::DescriptionChanged));
    QCOMPARE(announced(), announcedToo ? QStringList{after} : QStringList{});
  }

  // A reader that sets a value (its "increase" action does) moves the control as the user does:
  // the label and the instrument follow.
  void aValueSetByAReaderIsTheUsersMove_data()
  {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    QTest::newRow("Panpot") << 0 << "SC3"
                            << "Pan" << 17 << "B2"
                            << "20 00 11 00";
    QTest::newRow("modulation source") << 1 << "Source"
                                       << "Src" << 2 << "JS(-Y) CC#02"
                                       << "1B 01 02 00";
  }

  void aValueSetByAReaderIsTheUsersMove()
  {
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(int, to);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    start(false, page);
    midi->clear();
    infoOf(this->control(control))->valueInterface()->setCurrentValue(to);
    QCOMPARE(this->control<QLabel>(label)->text(), shown);
    QVERIFY2(receivedHex(*midi).contains(parameterChanges({sent}).constFirst()),
             qPrintable(receivedHex(*midi).join(", ")));
  }

  // Each list is named by its caption and tells its entry; a change from the keyboard is
  // announced.
  void listsTellTheirEntry_data()
  {
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("device") << 0 << "Midi_out"
                            << "MIDI 出力デバイス" << int(Qt::Key_Up) << "Port A"
                            << "(None)";
    QTest::newRow("effect") << 1 << "EfctBox"
                            << "Effect" << int(Qt::Key_Down) << "01:Hall"
                            << "02:Ensemble Hall";
    QTest::newRow("placement") << 1 << "Place"
                               << "Place" << int(Qt::Key_Up) << "Parallel3"
                               << "Parallel2";
  }

  void listsTellTheirEntry()
  {
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(int, key);
    QFETCH(QString, before);
    QFETCH(QString, after);
    start(false, page);
    auto* list = this->control<QComboBox>(control);
    QAccessibleInterface* info = infoOf(list);
    QCOMPARE(nameOf(info), caption);
    QCOMPARE(info->text(QAccessible::Value), before);
    QCOMPARE(info->text(QAccessible::Description), before);
    list->setFocus();
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->currentText(), after);
    QCOMPARE(info->text(QAccessible::Description), after);
    QVERIFY(noticed(info, QAccessible::DescriptionChanged));
    QCOMPARE(announced(), QStringList{after});
  }

  // The controls whose look names them by a sign, or not at all, have names and descriptions
  // in words, in both languages; the labels that act as buttons are buttons.
  void controlsAreNamedInWords_data()
  {
    QTest::addColumn<bool>("english");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const int button = QAccessible::Button;
    for (const bool english : {false, true}) {
      const char* language = english ? "English" : "Japanese";
      const auto row = [&](const char* what) {
        return &QTest::newRow(qPrintable(QString("%1, %2").arg(what, language)));
      };
      *row("next part") << english << 0 << "PageP" << button
                        << (english ? "Next part" : "次のパート")
                        << (english ? "Part shown: CH01" : "表示中のパート: CH01");
      *row("previous part") << english << 0 << "PageM" << button
                            << (english ? "Previous part" : "前のパート")
                            << (english ? "Part shown: CH01" : "表示中のパート: CH01");
      *row("entries left") << english << 0 << "Rest_Bar" << int(QAccessible::ProgressBar)
                           << (english ? "Entries left" : "残り記録数") << "";
      *row("Rec") << english << 0 << "Rec1" << button << "Rec"
                  << (english ? "Entries left: 99. Record the parameter shown under Select"
                              : "残り記録数 99。項目名に表示されたデータを記録します");
      *row("map") << english << 0 << "MapName" << button << "05R/W Map"
                  << (english ? "Switches the tone name map" : "音色名の表を切り替えます");
      *row("Level's button") << english << 0 << "r2" << int(QAccessible::RadioButton) << "Level"
                             << (english
                                     ? "Chooses the parameter shown in Select, which Rec "
                                       "records"
                                     : "「Select」に出して「Rec」で記録するパラメータを選びます");
      *row("placement's caption") << english << 1 << "Label11" << button << "Place"
                                  << (english ? "Sets the placement to Parallel3"
                                              : "配置を Parallel3 にします");
      *row("FX1") << english << 1 << "EF1" << int(QAccessible::RadioButton) << "EF1"
                  << "FX1:01:Hall";
      *row("FX2") << english << 1 << "EF2" << int(QAccessible::RadioButton) << "EF2"
                  << "FX2:19:Stereo Chorus 1";
    }
  }

  void controlsAreNamedInWords()
  {
    QFETCH(bool, english);
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    start(english, page);
    QAccessibleInterface* info = infoOf(this->control(control));
    QCOMPARE(int(info->role()), role);
    QCOMPARE(info->text(QAccessible::Name), name);
    QCOMPARE(info->text(QAccessible::Description), description);
  }

  // The value labels are named by their captions.
  void valueLabelsAreLabelledByTheirCaptions_data()
  {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value");
    QTest::newRow("channel") << "CH"
                             << "CH"
                             << "01";
    QTest::newRow("entries left") << "REST"
                                  << "Rest"
                                  << "99";
  }

  void valueLabelsAreLabelledByTheirCaptions()
  {
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    start();
    QAccessibleInterface* info = infoOf(this->control(control));
    const auto labels = info->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.constFirst().first->text(QAccessible::Name), caption);
    QCOMPARE(info->text(QAccessible::Name), value);
  }

  // What a press changes is told on the button pressed: the part now shown, the entries left,
  // the map now used; a reader's press of a label that acts as a button clicks it.
  void aPressIsTold()
  {
    start();
    const auto press = [this](const char* name) {
      control(name)->setFocus();
      QTest::keyClick(control(name), Qt::Key_Space);
    };
    QAccessibleInterface* next = infoOf(control("PageP"));
    press("PageP");
    QCOMPARE(next->text(QAccessible::Description), QString("表示中のパート: CH02"));
    QVERIFY(noticed(next, QAccessible::DescriptionChanged));

    QAccessibleInterface* rec = infoOf(control("Rec1"));
    QAccessibleInterface* left = infoOf(control("Rest_Bar"));
    press("Rec1");
    QCOMPARE(rec->text(QAccessible::Description),
             QString("残り記録数 98。項目名に表示されたデータを記録します"));
    QVERIFY(noticed(rec, QAccessible::DescriptionChanged));
    QCOMPARE(left->valueInterface()->currentValue().toInt(), 98);

    QAccessibleInterface* map = infoOf(control("MapName"));
    control("MapName")->setFocus();
    QVERIFY(
        map->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    map->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(map->text(QAccessible::Name), QString("X5DR Map"));
    QVERIFY(noticed(map, QAccessible::NameChanged));

    QVERIFY(clickTab(control<QTabWidget>("PC"), 1));
    control<QComboBox>("Place")->setCurrentIndex(0);
    infoOf(control("Label11"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(control<QComboBox>("Place")->currentText(), QString("Parallel3"));
    QCOMPARE(announced(), QStringList({"表示中のパート: CH02", "残り記録数 98", "X5DR Map"}));
  }

  // Learning cancelled with Escape is told.
  void aCancelledLearningIsTold()
  {
    start();
    midi->inputPorts = {"Keys"};
    child<QAction>(*form, "RefreshPorts1")->trigger();
    child<QMenu>(*form, "MidiIn1")->actions().at(1)->trigger();
    QWidget* level = control("SC2");
    level->setFocus();
    QVERIFY(chooseInContextMenu(level, "MidiLearn"));
    notices().clear();
    QTest::keyClick(level, Qt::Key_Escape);
    QCOMPARE(announced(), QStringList{"MIDIラーンを取り消しました"});
  }

  // The program's own windows are windows to a reader, and their lists and fields are named.
  void windowsAndTheirListsAreNamed()
  {
    start();
    MidiMonitor* monitor = openMonitor();
    QCOMPARE(int(infoOf(monitor)->role()), int(QAccessible::Window));
    QCOMPARE(infoOf(monitor)->text(QAccessible::Name), QString("MIDIモニタ"));
    QCOMPARE(infoOf(child<QTableView>(*monitor, "MonitorView"))->text(QAccessible::Name),
             QString("メッセージの一覧"));
    QCOMPARE(infoOf(child<QTableView>(*monitor, "RecordView"))->text(QAccessible::Name),
             QString("記録の一覧"));
    TPartsOverview* overview = openOverview();
    QCOMPARE(int(infoOf(overview)->role()), int(QAccessible::Window));
    QCOMPARE(infoOf(overview)->text(QAccessible::Name), QString("全パート一覧"));
    child<QAction>(*form, "UserGuide1")->trigger();
    auto* guide = form->findChild<TUserGuide*>();
    QVERIFY(guide != nullptr);
    QCOMPARE(int(infoOf(guide)->role()), int(QAccessible::Window));
    QCOMPARE(infoOf(guide)->text(QAccessible::Name), QString("ユーザーガイド"));
  }

  void theTonePickerTellsTheEntryItIsAt()
  {
    start();
    QStringList heard;
    QTimer::singleShot(0, this, [&] {
      auto* picker = qobject_cast<TTonePicker*>(QApplication::activeModalWidget());
      if (picker == nullptr) {
        return;
      }
      auto* filter = child<QLineEdit>(*picker, "ToneFilter");
      heard << infoOf(filter)->text(QAccessible::Name)
            << infoOf(child<QListWidget>(*picker, "ToneList"))->text(QAccessible::Name)
            << infoOf(filter)->text(QAccessible::Description);
      QTest::keyClick(filter, Qt::Key_Down);
      heard << infoOf(filter)->text(QAccessible::Description);
      heard << (noticed(infoOf(filter), QAccessible::DescriptionChanged) ? "told" : "silent");
      picker->reject();
    });
    control("SC1")->setFocus();
    QTest::keyClick(control("SC1"), Qt::Key_F2);
    QCOMPARE(heard,
             QStringList({"音色の絞り込み", "音色の一覧", "G01:Piano", "G02:BritePiano", "told"}));
  }

  // Tab leaves each list of rows for the buttons after it.
  void tabLeavesTheTables_data()
  {
    QTest::addColumn<QString>("table");
    QTest::newRow("monitor") << "MonitorView";
    QTest::newRow("records") << "RecordView";
    QTest::newRow("controllers") << "ControllerTable";
  }

  void tabLeavesTheTables()
  {
    QFETCH(QString, table);
    start(false, 0, "Controllers=7 1 bar level\n");
    QWidget* window = nullptr;
    if (table == "ControllerTable") {
      child<QAction>(*form, "Controllers1")->trigger();
      window = form->findChild<QDialog*>("ControllerList");
      QVERIFY(window != nullptr && QTest::qWaitForWindowActive(window));
    } else {
      window = openMonitor();
      QVERIFY(moveTo(control<QScrollBar>("SC2"), 120));
      if (table == "RecordView") {
        QTest::mouseClick(control("Rec1"), Qt::LeftButton);
        QTest::mouseClick(control("Rec1"), Qt::LeftButton);
        child<QTabWidget>(*window, "MonitorTabs")->setCurrentIndex(1);
      }
      QVERIFY(QTest::qWaitForWindowActive(window));
    }
    auto* rows = child<QTableView>(*window, table);
    // The view moves between its cells by Tab only when it has some.
    QTRY_VERIFY(rows->model()->rowCount() > 0);
    rows->setCurrentIndex(rows->model()->index(0, 0));
    rows->setFocus();
    QTRY_VERIFY(rows->hasFocus());
    QTest::keyClick(rows, Qt::Key_Tab);
    QVERIFY2(!rows->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
    QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr);
  }

  // A change in the overview reaches a reader holding the cell: its name anew, and the cell in
  // use tells the change (the new value, the typed number, a refusal) as its description.
  void theOverviewTellsItsChanges()
  {
    start();
    TPartsOverview* overview = openOverview();
    auto* table = child<QTableView>(*overview, "PartsTable");
    auto* tableInfo = infoOf(table);
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    table->setCurrentIndex(table->model()->index(2, 1));
    QAccessibleInterface* cell = tableInfo->tableInterface()->cellAt(2, 1);
    QCOMPARE(cell->text(QAccessible::Name), QString("CH03 Level 127"));
    notices().clear();

    QTest::keyClick(table, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(cell->text(QAccessible::Name), QString("CH03 Level 126"));
    QVERIFY(noticed(cell, QAccessible::NameChanged));
    QCOMPARE(cell->text(QAccessible::Description), QString("126"));
    QVERIFY(noticed(cell, QAccessible::DescriptionChanged));
    QCOMPARE(announced(), QStringList{"126"});

    notices().clear();
    QTest::keyClicks(table, "12");
    QCOMPARE(cell->text(QAccessible::Description), QString("入力: 12"));
    QVERIFY(noticed(cell, QAccessible::DescriptionChanged));
    QCOMPARE(announced(), QStringList({"入力: 1", "入力: 12"}));
    QTest::keyClick(table, Qt::Key_Return);
    // Changes that follow one another closely are shown together, at the end of a short gap.
    QTRY_COMPARE(cell->text(QAccessible::Name), QString("CH03 Level 12"));
    QTRY_COMPARE(cell->text(QAccessible::Description), QString("12"));

    QTest::keyClicks(table, "500");
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(cell->text(QAccessible::Description), child<QLabel>(*overview, "PartsLine")->text());
    QVERIFY(cell->text(QAccessible::Description).contains("範囲外"));
    QCOMPARE(announced().constLast(), cell->text(QAccessible::Description));

    // Another cell says nothing of what was said of this one.
    table->setCurrentIndex(table->model()->index(3, 1));
    QCOMPARE(tableInfo->tableInterface()->cellAt(3, 1)->text(QAccessible::Description), QString());
    QCOMPARE(cell->text(QAccessible::Description), QString());
  }

  // A cell waiting for MIDI Learn, asked for from the keyboard, says so in its name; the prompt
  // and the cancelling are announced.
  void aCellWaitingToLearnSaysSo()
  {
    start();
    midi->inputPorts = {"Keys"};
    child<QAction>(*form, "RefreshPorts1")->trigger();
    child<QMenu>(*form, "MidiIn1")->actions().at(1)->trigger();
    TPartsOverview* overview = openOverview();
    auto* table = child<QTableView>(*overview, "PartsTable");
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    table->setCurrentIndex(table->model()->index(4, 2));
    QAccessibleInterface* cell = infoOf(table)->tableInterface()->cellAt(4, 2);
    notices().clear();
    // The overview's menu runs until it closes: its entry is picked from inside.
    bool picked = false;
    QTimer::singleShot(0, this, [&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        pickInMenu(*menu, child<QAction>(*menu, "MidiLearn"));
        picked = true;
      }
    });
    QTest::keyClick(table, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(picked);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(cell->text(QAccessible::Name), QString("CH05 Panpot Center (MIDIラーン待ち)"));
    QVERIFY(noticed(cell, QAccessible::NameChanged));
    QCOMPARE(announced().constLast(),
             QString("MIDIラーン: 割り当てるコントローラを動かしてください (Escで取り消し)"));
    // The focus back on the cell, as the menu leaves it on a desktop.
    overview->activateWindow();
    table->setFocus();
    QTRY_VERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Escape);
    QCOMPARE(cell->text(QAccessible::Name), QString("CH05 Panpot Center"));
    QCOMPARE(announced().constLast(), QString("MIDIラーンを取り消しました"));
  }

  // Shift+F10 opens a control's context menu as the Menu key does.
  void shiftF10OpensTheContextMenu()
  {
    start();
    QWidget* level = control("SC2");
    level->setFocus();
    QTest::keyClick(level, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QVERIFY(menu->findChild<QAction*>("MidiLearn") != nullptr);
    menu->close();
  }

  // The guide's caret goes with the section shown, so reading and Tab go on from there.
  void theGuidesCaretIsAtTheSectionShown()
  {
    start();
    control("SC2")->setFocus();
    child<QAction>(*form, "UserGuide1")->trigger();
    auto* guide = form->findChild<TUserGuide*>();
    QVERIFY(guide != nullptr && QTest::qWaitForWindowExposed(guide));
    auto* text = child<QTextBrowser>(*guide, "GuideText");
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(text->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
    QVERIFY(text->verticalScrollBar()->value() > 0);
    const int shownAt = text->cursorForPosition(QPoint(0, 0)).position();
    QCOMPARE(text->textCursor().position(), shownAt);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    QVERIFY(text->hasFocus());
    QVERIFY(text->textCursor().hasSelection());
    QVERIFY(text->textCursor().selectionStart() >= shownAt);
    QVERIFY(text->verticalScrollBar()->value() > 0);
    // Past the last link, Tab leaves the text.
    for (int i = 0; i < 60 && text->hasFocus(); ++i) {
      QTest::keyClick(text, Qt::Key_Tab);
    }
    QVERIFY(!text->hasFocus());
  }

  // The value column is read according to the role: the checked state for a check box, the text of
  // the current entry for a list, and a number for bars and spin controls.
  void controlsReportNameRoleAndValue_data()
  {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Level bar") << "SC2"
                               << "Level" << int(QAccessible::ScrollBar) << QVariant(127);
    QTest::newRow("Detune bar") << "SC7"
                                << "Detune" << int(QAccessible::ScrollBar) << QVariant(0);
    QTest::newRow("FX balance") << "Bal1"
                                << "エフェクトバランス 1" << int(QAccessible::ScrollBar)
                                << QVariant(50);
    QTest::newRow("tick") << "UD1"
                          << "Tick" << int(QAccessible::SpinBox) << QVariant(16);
    QTest::newRow("modulation amount")
        << "Amount"
        << "モジュレーション量" << int(QAccessible::SpinBox) << QVariant(0);
    QTest::newRow("device list") << "Midi_out"
                                 << "MIDI 出力デバイス" << int(QAccessible::ComboBox)
                                 << QVariant("Port A");
    QTest::newRow("effect type") << "EfctBox"
                                 << "Effect" << int(QAccessible::ComboBox) << QVariant("");
    QTest::newRow("switch") << "EXC_SW"
                            << "MIDI 送信" << int(QAccessible::CheckBox) << QVariant(true);
  }

  void controlsReportNameRoleAndValue()
  {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    ScratchSettings settings;
    settings.writeFile(storedDevice(1));
    RecordingBackend midi({"Port A"});
    MidiSession formPort(midi);
    TForm1 form(formPort);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto* widget = form.findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QAccessibleInterface* info = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(info != nullptr);
    QCOMPARE(nameOf(info), name);
    QCOMPARE(int(info->role()), role);
    if (role == int(QAccessible::CheckBox)) {
      QCOMPARE(info->state().checked, value.toBool());
    } else if (role == int(QAccessible::ComboBox)) {
      QCOMPARE(info->text(QAccessible::Value), value.toString());
    } else {
      QVERIFY(info->valueInterface() != nullptr);
      QCOMPARE(info->valueInterface()->currentValue().toInt(), value.toInt());
    }
  }

  void aSpinControlsStepIsReadBackAsItsValue()
  {
    ScratchSettings settings;
    RecordingBackend midi;
    MidiSession formPort(midi);
    TForm1 form(formPort);
    TUpDown* tick = child<TUpDown>(form, "UD1");
    clickArrow(tick, QStyle::SC_SpinBoxUp, 3);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(tick)->valueInterface();
    QCOMPARE(value->currentValue().toInt(), 19);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 127);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
