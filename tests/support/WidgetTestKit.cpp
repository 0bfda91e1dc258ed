/*
 * Drives real widgets with synthetic mouse, key and context-menu events, and reads back what they
 * did. Positions come from the widget's own view, tab bar or style, so a click lands where the
 * part is drawn in the current style. The remaining helpers turn messages into comparable text and
 * give the settings a scratch folder, which a separate probe process can read. A control that is
 * missing or ambiguous ends the program, while a step that does not take effect is mostly reported
 * as false.
 */
#include "WidgetTestKit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "RecordingBackend.h"
#include "app/Mainform.h"

namespace qm::test {

void noSuchChild(const QObject& owner, const char* type, const QString& name, qsizetype found)
{
  // qFatal() ends the process, which lets child() go on without a null check. The count tells the
  // cases apart: 0 is a missing object, 2 or more an ambiguous name.
  qFatal("%lld objects of class %s named '%s' under %s '%s'", static_cast<long long>(found), type,
         qPrintable(name), owner.metaObject()->className(), qPrintable(owner.objectName()));
}

// The conversion needs the full definition of TForm1, which the header merely declares, so tests
// can call this without including the main window.
EditorHost& hostOf(TForm1& form)
{
  return form;
}

SetupState& setupOf(TForm1& form)
{
  return form;
}

void pointAndClick(QWidget* widget, QPoint place)
{
  QTest::mouseMove(widget, place);
  QTest::mouseClick(widget, Qt::LeftButton, {}, place);
}

QMenu* openContextMenu(QWidget* widget)
{
  const QPoint at = widget->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  // sendEvent() returns once the handler has, so the menu must be open by then without blocking: a
  // handler that ran it with exec() would keep this call waiting until the menu closed.
  QCoreApplication::sendEvent(widget, &event);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void pickInMenu(QMenu& menu, QAction* action)
{
  menu.setActiveAction(action);
  QTest::keyClick(&menu, Qt::Key_Return);
}

bool chooseInContextMenu(QWidget* widget, const QString& entry)
{
  QMenu* menu = openContextMenu(widget);
  if (menu == nullptr) {
    return false;
  }
  // An entry that does not exist stops the program in child(); false is kept for a greyed one or a
  // menu that stays open.
  QAction* action = child<QAction>(*menu, entry);
  if (!action->isEnabled()) {
    menu->close();
    return false;
  }
  pickInMenu(*menu, action);
  return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; });
}

void pickEntry(QComboBox* list, int index)
{
  list->showPopup();
  QAbstractItemView* view = list->view();
  const QModelIndex item = view->model()->index(index, 0);
  // In the middle of the list, clear of the scroll arrows of a long list.
  view->scrollTo(item, QAbstractItemView::PositionAtCenter);
  // visualRect() is in viewport coordinates and depends on the scroll position, so it has to be
  // read after scrollTo(), and the click goes to the viewport rather than the view.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

bool pickEntry(QComboBox* list, const QString& text)
{
  // Matches the whole text, case included; of duplicates the first is taken.
  const int index = list->findText(text);
  if (index < 0) {
    return false;
  }
  pickEntry(list, index);
  return true;
}

QRect barPart(QScrollBar* bar, QStyle::SubControl part)
{
  // QScrollBar fills this option in a protected method, so the fields are copied here. The style
  // works out the thumb from range, page step and position; leaving one out would give a rectangle
  // that differs from the one drawn. The result is in the bar's own coordinates.
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  if (bar->orientation() == Qt::Horizontal) {
    option.state |= QStyle::State_Horizontal;
  }
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.subControls = QStyle::SC_All;
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

void clickArrow(QAbstractSpinBox* arrows, QStyle::SubControl part, int times)
{
  QStyleOptionSpinBox option;
  option.initFrom(arrows);
  option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
  option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
  option.frame = true;
  // Measured once, before the first click, and reused for all of them.
  const QRect rect = arrows->style()->subControlRect(QStyle::CC_SpinBox, &option, part, arrows);
  for (int i = 0; i < times; ++i) {
    QTest::mouseClick(arrows, Qt::LeftButton, {}, rect.center());
  }
}

bool moveTo(QScrollBar* bar, int position)
{
  bar->setFocus();
  // The limit ends the loop when the bar cannot reach the position, for example one beyond its
  // maximum or one its single step jumps over. Starting at 3, a target of 5 takes two presses of
  // Right with a step of 1.
  for (int press = 0; press < 300 && bar->value() != position; ++press) {
    QTest::keyClick(bar, bar->value() < position ? Qt::Key_Right : Qt::Key_Left);
  }
  return bar->value() == position;
}

bool clickTab(QTabWidget* pages, int index)
{
  QTabBar* tabs = pages->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  return pages->currentIndex() == index;
}

bool waitForDeviceList(QComboBox* list)
{
  // The list being enabled is the sign that it is ready; the events that lead to it are processed
  // while waiting.
  return QTest::qWaitFor([list] { return list->isEnabled(); }, 30000);
}

QPalette darkPalette()
{
  // setColor() without a colour group sets the active, inactive and disabled groups alike, so
  // disabled text has the same colour as enabled text here.
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
  dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
  dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Light, QColor(80, 80, 80));
  dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
  dark.setColor(QPalette::Mid, QColor(40, 40, 40));
  dark.setColor(QPalette::Dark, QColor(25, 25, 25));
  dark.setColor(QPalette::Shadow, QColor(10, 10, 10));
  return dark;
}

long residentKiB()
{
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) {
    return -1;
  }
  const QList<QByteArray> fields = statm.readAll().split(' ');
  // The second field counts resident pages, taken as 4 KiB each: 2500 pages give 10000.
  return fields.size() > 1 ? fields[1].toLong() * 4 : -1;
}

QStringList parameterChanges(const QStringList& middles)
{
  QStringList messages;
  for (const QString& middle : middles) {
    // "12 00 64 00" becomes "F0 42 30 36 41 12 00 64 00 F7". Tests compare this as text with
    // receivedHex(), so the middle needs upper-case digits and single spaces.
    messages << "F0 42 30 36 41 " + middle + " F7";
  }
  return messages;
}

QStringList receivedHex(const RecordingBackend& midi)
{
  QStringList messages;
  for (const Message& message : midi.received()) {
    messages << QString::fromStdString(toHex(message));
  }
  return messages;
}

QByteArray storedDevice(int index, const QByteArray& name)
{
  // The index is stored as one escaped byte in hexadecimal: 1 is written as \x1, 10 as \xa.
  QByteArray text = "[General]\n05X5=@ByteArray(\\x" + QByteArray::number(index, 16) + ")\n";
  if (!name.isEmpty()) {
    text += "05X5NAME=" + name + "\n";
  }
  return text;
}

ScratchSettings::ScratchSettings()
{
  // The names the program sets in main(), from which its store is named.
  QCoreApplication::setOrganizationName("Ostrelle");
  QCoreApplication::setApplicationName("Quillmere");
  // QSettings objects that already exist keep their old path, so this object has to be made before
  // the code under test opens its settings.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
}

void ScratchSettings::writeFile(const QByteArray& text) const
{
  // QFile does not create folders, and the organization's folder is absent until something has
  // been stored.
  QDir().mkpath(dir_.path() + "/Ostrelle");
  QFile out(file());
  if (out.open(QIODevice::WriteOnly)) {
    out.write(text);
  }
}

QString ScratchSettings::readBack(const QStringList& arguments, const QStringList& runAs) const
{
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The path set with QSettings::setPath() holds for this process alone; the probe finds the same
  // folder through its environment.
  env.insert("XDG_CONFIG_HOME", folder());
  env.insert("HOME", folder());
  process.setProcessEnvironment(env);
  QStringList command = runAs + QStringList{QUILLMERE_SETTINGS_PROBE} + arguments;
  // The first word is the program, the rest its arguments: with runAs given, that command is
  // started and the probe's path becomes one of its arguments. The list is passed by reference, so
  // start() sees it without the word taken off.
  process.start(command.takeFirst(), command);
  process.waitForFinished(10000);
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

MessageBoxWatcher::MessageBoxWatcher()
{
  connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::poll);
  // A box's exec() runs an event loop of its own, in which this timer still fires; that is how a
  // box gets closed while the code that opened it is blocked.
  timer_.start(20);
}

void MessageBoxWatcher::poll()
{
  // Takes at most one box per tick, the active one; a box beneath it is met on a later tick. Other
  // modal windows fail the cast and stay open.
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) {
    return;
  }
  texts << box->windowTitle() + ": " + box->text();
  box->done(QMessageBox::Ok);
}

}  // namespace qm::test
