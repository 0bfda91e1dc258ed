// The English interface: every text of the window, its menus and dialogs in English, fitting
// its control in both languages; switching live from the View menu changes the texts and
// nothing else; the start-up language from the stored choice or the system's locale.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "about/About.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "language/Language.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"
#include "multi/TonePicker.h"
#include "record/RecordPanel.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

// Kana, CJK ideographs and the full-width forms: what no English text holds.
bool hasJapanese(const QString& text)
{
  static const QRegularExpression japanese(
      QStringLiteral("[\\x{3000}-\\x{30FF}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
  return japanese.match(text).hasMatch();
}

// The two texts that are the same in both languages by design.
// (An action's hint is its text without the shortcut's "&".)
bool meantForBoth(QString text)
{
  text.remove('&');
  return text == QStringLiteral("日本語") || text == QStringLiteral("言語 / Language(L)");
}

QString nameOf(const QObject* object)
{
  return QString("%1 %2").arg(object->metaObject()->className(), object->objectName());
}

// Runs `answer` on the next modal window to open (a dialog or a message box), from a timer
// armed before the code that opens it; the window is closed afterwards if still open.
class NextModal {
 public:
  explicit NextModal(std::function<void(QWidget*)> answer) : answer_(std::move(answer))
  {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || done_) {
        return;
      }
      done_ = true;
      answer_(modal);
      if (auto* dialog = qobject_cast<QDialog*>(modal); dialog != nullptr && dialog->isVisible()) {
        dialog->reject();
      }
    });
    timer_.start(20);
  }
  bool done() const { return done_; }

 private:
  std::function<void(QWidget*)> answer_;
  QTimer timer_;
  bool done_ = false;
};

// Opens View > "言語 / Language" with the mouse and clicks `item`, then lets the windows
// follow the change.
void chooseLanguage(TForm1& form, QAction* item)
{
  QMenuBar* bar = form.menuBar();
  pointAndClick(bar, bar->actionGeometry(child<QMenu>(form, "View1")->menuAction()).center());
  QTRY_VERIFY(child<QMenu>(form, "View1")->isVisible());
  pointAndClick(child<QMenu>(form, "View1"),
                child<QMenu>(form, "View1")
                    ->actionGeometry(child<QMenu>(form, "Language1")->menuAction())
                    .center());
  QTRY_VERIFY(child<QMenu>(form, "Language1")->isVisible());
  pointAndClick(child<QMenu>(form, "Language1"),
                child<QMenu>(form, "Language1")->actionGeometry(item).center());
  QTRY_VERIFY(!child<QMenu>(form, "View1")->isVisible());
  QCoreApplication::processEvents();
}

QStringList textsOf(QObject* object);

// Every text and value the window shows, by control in the order they were made: its texts,
// hints, accessible names, titles, entries, positions, checks and their face and size. Inside
// Qt's file dialogs only the title and the filters: their file lists fill themselves in the
// background.
QStringList snapshot(QWidget* window)
{
  QStringList lines;
  QList<QObject*> objects{window};
  for (QObject* child : window->findChildren<QObject*>()) {
    bool inFileDialog = false;
    for (QObject* up = child->parent(); up != nullptr; up = up->parent()) {
      inFileDialog = inFileDialog || qobject_cast<QFileDialog*>(up) != nullptr;
    }
    if (!inFileDialog && (child->isWidgetType() || qobject_cast<QAction*>(child) != nullptr)) {
      objects << child;
    }
  }
  for (QObject* object : objects) {
    QStringList parts{nameOf(object)};
    if (auto* action = qobject_cast<QAction*>(object)) {
      parts << action->text() << action->toolTip() << QString::number(action->isChecked());
    }
    if (auto* widget = qobject_cast<QWidget*>(object)) {
      parts << widget->toolTip() << widget->accessibleName()
            << QString::number(widget->isEnabled());
      if (!textsOf(widget).join(QString()).isEmpty()) {
        const QFontInfo face(widget->font());
        parts << face.family() << QString::number(face.pixelSize());
      }
      if (widget->isWindow()) {
        parts << widget->windowTitle();
      }
    }
    if (auto* label = qobject_cast<QLabel*>(object)) {
      parts << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
      parts << button->text() << QString::number(button->isChecked());
    } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
      parts << box->title();
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
      parts << menu->title();
    } else if (auto* list = qobject_cast<QComboBox*>(object)) {
      for (int i = 0; i < list->count(); ++i) {
        parts << list->itemText(i);
      }
      parts << QString::number(list->currentIndex());
    } else if (auto* bar = qobject_cast<QAbstractSlider*>(object)) {
      parts << QString::number(bar->value());
    } else if (auto* arrows = qobject_cast<TUpDown*>(object)) {
      parts << QString::number(arrows->Position());
    } else if (auto* progress = qobject_cast<QProgressBar*>(object)) {
      parts << QString::number(progress->value());
    } else if (auto* tabs = qobject_cast<QTabBar*>(object)) {
      for (int i = 0; i < tabs->count(); ++i) {
        parts << tabs->tabText(i);
      }
      parts << QString::number(tabs->currentIndex());
    } else if (auto* dialog = qobject_cast<QFileDialog*>(object)) {
      parts << dialog->nameFilters();
    }
    lines << parts.join(" | ");
  }
  return lines;
}

// The texts of one control that a user reads or a screen reader announces.
QStringList textsOf(QObject* object)
{
  QStringList texts;
  if (auto* action = qobject_cast<QAction*>(object)) {
    texts << action->text() << action->toolTip() << action->statusTip();
  }
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    texts << widget->toolTip() << widget->accessibleName() << widget->statusTip();
    if (widget->isWindow()) {
      texts << widget->windowTitle();
    }
  }
  if (auto* label = qobject_cast<QLabel*>(object)) {
    texts << label->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    texts << button->text();
  } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
    texts << box->title();
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    texts << menu->title();
  } else if (auto* list = qobject_cast<QComboBox*>(object)) {
    for (int i = 0; i < list->count(); ++i) {
      texts << list->itemText(i);
    }
  } else if (auto* tabs = qobject_cast<QTabBar*>(object)) {
    for (int i = 0; i < tabs->count(); ++i) {
      texts << tabs->tabText(i);
    }
  } else if (auto* dialog = qobject_cast<QFileDialog*>(object)) {
    texts << dialog->nameFilters();
  }
  return texts;
}

// The Japanese texts still shown under root (root included), "control: text" each.
QStringList japaneseUnder(QObject* root)
{
  QStringList found;
  QList<QObject*> objects{root};
  objects += root->findChildren<QObject*>();
  for (QObject* object : objects) {
    for (const QString& text : textsOf(object)) {
      if (hasJapanese(text) && !meantForBoth(text)) {
        found << nameOf(object) + ": " + text;
      }
    }
  }
  return found;
}

// The faces a font draws `text` in, one entry per glyph run: the family, whether the face has
// Japanese or gives "i" and "m" one width, and whether the run's characters are Japanese.
struct Face {
  QString family;
  bool forJapanese = false;
  bool fixedPitch = false;
  bool japaneseText = false;
};

QList<Face> facesOf(const QString& text, const QFont& font)
{
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QList<Face> faces;
  for (int from = 0; from < text.size();) {
    const bool japanese = hasJapanese(text.mid(from, 1));
    int to = from + 1;
    while (to < text.size() && hasJapanese(text.mid(to, 1)) == japanese) {
      ++to;
    }
    for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) {
      const QRawFont face = run.rawFont();
      const QList<QPointF> im = face.advancesForGlyphIndexes(face.glyphIndexesForString("im"));
      faces << Face{face.familyName(),
                    face.supportedWritingSystems().contains(QFontDatabase::Japanese),
                    im.size() == 2 && qFuzzyCompare(im[0].x(), im[1].x()), japanese};
    }
    from = to;
  }
  return faces;
}

// The texts under root drawn in a face that is not the language's, "control: text (faces)"
// each, as a start in the language on a system of that language shows them, none in a
// fixed-pitch face. In Japanese a text is drawn in one face made for Japanese, its Latin
// letters included. In English the letters that are not Japanese are drawn in a Latin face,
// but for the main window's and the About dialog's own controls, which keep the editor's face
// in both languages. Each text is taken in the font it is drawn in: a control's own, the
// tooltips', a menu's for its items. Window titles are the window manager's to draw.
QStringList foreignFacesUnder(QObject* root, bool english)
{
  QStringList found;
  const auto check = [&](const QString& owner, const QString& text, const QFont& font,
                         bool editorWindow) {
    if (text.isEmpty()) {
      return;
    }
    const QList<Face> faces = facesOf(text, font);
    QStringList families;
    bool wrong = false;
    for (const Face& face : faces) {
      families << face.family;
      wrong = wrong || (face.fixedPitch && !face.japaneseText);
      if (english) {
        wrong = wrong || (!face.japaneseText && face.forJapanese && !editorWindow);
      } else if (hasJapanese(text)) {
        wrong = wrong || !face.forJapanese || face.family != faces.constFirst().family;
      }
    }
    if (wrong) {
      families.removeDuplicates();
      found << QString("%1: %2 (%3)").arg(owner, text, families.join(" + "));
    }
  };
  QList<QObject*> objects{root};
  objects += root->findChildren<QObject*>();
  for (QObject* object : objects) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
      continue;
    }
    const bool editorWindow = qobject_cast<TForm1*>(widget->window()) != nullptr ||
                              qobject_cast<TOKRightDlg*>(widget->window()) != nullptr;
    QStringList texts = textsOf(widget);
    for (const QString& notDrawnHere : {widget->toolTip(), widget->accessibleName(),
                                        widget->statusTip(), widget->windowTitle()}) {
      texts.removeOne(notDrawnHere);
    }
    for (const QString& text : texts) {
      check(nameOf(widget), text, widget->font(), editorWindow);
    }
    check(nameOf(widget) + " tooltip", widget->toolTip(), QToolTip::font(), false);
    if (qobject_cast<QMenu*>(widget) != nullptr || qobject_cast<QMenuBar*>(widget) != nullptr) {
      for (QAction* action : widget->actions()) {
        check(nameOf(action), action->text(), widget->font(), editorWindow);
      }
    }
  }
  return found;
}

// Whether `text` drawn in `font` fits `room`, width and height.
bool fits(const QFont& font, const QString& text, const QRect& room, bool mnemonic)
{
  const QSize need = QFontMetrics(font).size(mnemonic ? Qt::TextShowMnemonic : 0, text);
  return need.width() <= room.width() && need.height() <= room.height();
}

// The visible texts under root that do not fit their control, "control: text" each.
QStringList clippedUnder(QWidget* root)
{
  QStringList found;
  QList<QWidget*> widgets{root};
  widgets += root->findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    if (!widget->isVisible()) {
      continue;
    }
    const auto report = [&](const QString& text) { found << nameOf(widget) + ": " + text; };
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                        -label->margin(), -label->margin());
      if (!label->text().isEmpty() && !label->wordWrap() &&
          !fits(label->font(), label->text(), room, label->buddy() != nullptr)) {
        report(label->text());
      }
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      QStyleOptionButton option;
      option.initFrom(button);
      const QRect room =
          button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
      if (!fits(button->font(), button->text(), room, true)) {
        report(button->text());
      }
    } else if (auto* check = qobject_cast<QAbstractButton*>(widget);
               check != nullptr && !check->text().isEmpty()) {
      // The effect page's two radio buttons show only the button: the names beside them
      // carry their texts.
      if (check->objectName() == "EF1" || check->objectName() == "EF2") {
        continue;
      }
      QStyleOptionButton option;
      option.initFrom(check);
      option.text = check->text();
      const auto part = qobject_cast<QRadioButton*>(check) != nullptr
                            ? QStyle::SE_RadioButtonContents
                            : QStyle::SE_CheckBoxContents;
      const QRect room = check->style()->subElementRect(part, &option, check);
      if (!fits(check->font(), check->text(), room, true)) {
        report(check->text());
      }
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      if (!fits(box->font(), box->title(), box->rect(), true)) {
        report(box->title());
      }
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        if (!fits(tabs->font(), tabs->tabText(i), tabs->tabRect(i), true)) {
          report(tabs->tabText(i));
        }
      }
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, list);
      for (int i = 0; i < list->count(); ++i) {
        if (!fits(list->font(), list->itemText(i), room, false)) {
          report(list->itemText(i));
        }
      }
    }
  }
  return found;
}

// Every action of the menu bar, submenus included.
QList<QAction*> menuActions(QMenuBar* bar)
{
  QList<QAction*> all;
  QList<QAction*> todo = bar->actions();
  while (!todo.isEmpty()) {
    QAction* action = todo.takeFirst();
    all << action;
    if (action->menu() != nullptr) {
      todo += action->menu()->actions();
    }
  }
  return all;
}

// The lines that differ between two snapshots, each side's, for a readable failure.
QString difference(const QStringList& got, const QStringList& expected)
{
  QStringList lines;
  for (const QString& line : got) {
    if (!expected.contains(line)) {
      lines << "+ " + line;
    }
  }
  for (const QString& line : expected) {
    if (!got.contains(line)) {
      lines << "- " + line;
    }
  }
  if (lines.isEmpty() && got != expected) {
    lines << "the same lines in another order";
  }
  return lines.join('\n');
}

QByteArray withLanguage(const QByteArray& settings, const QByteArray& code)
{
  return settings + "Language=" + code + "\n";
}

}  // namespace

class LanguageTest : public QObject, private EditorSession {
  Q_OBJECT

 private:
  // One session's edits, the same in either language: a bar on each page, the effect's
  // source, one press of "Rec", the About dialog and both save dialogs opened once.
  void edit()
  {
    QVERIFY(moveTo(child<QScrollBar>(*form, "SC2"), 100));
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    clickArrow(child<TUpDown>(*form, "Source"), QStyle::SC_SpinBoxUp);
    QVERIFY(moveTo(child<QScrollBar>(*form, "Bal1"), 70));
    QTest::mouseClick(child<QPushButton>(*form, "Rec1"), Qt::LeftButton);
    for (QAction* opens : {child<QAction>(*form, "About1"), child<QAction>(*form, "SMF1"),
                           child<QAction>(*form, "prt_out")}) {
      NextModal close([](QWidget*) {});
      opens->trigger();
      QVERIFY(close.done());
    }
  }

  // The stored values as a fresh run reads them, "Language" left out.
  QString storedValuesButLanguage() const
  {
    QStringList lines = settings->readBack({"--values"}).split('\n');
    lines.removeIf([](const QString& line) { return line.startsWith("Language:"); });
    return settings->readBack() + "\n" + lines.join('\n');
  }

  QString storedLanguage() const
  {
    for (const QString& line : settings->readBack({"--values"}).split('\n')) {
      if (line.startsWith("Language: ")) {
        return line.mid(10);
      }
    }
    return {};
  }

  // The start-up language, and whether the other one is then chosen from the View menu.
  void startAndSwitch_data()
  {
    QTest::addColumn<bool>("startEnglish");
    QTest::addColumn<bool>("switched");
    QTest::newRow("Japanese") << false << false;
    QTest::newRow("English, switched live") << false << true;
    QTest::newRow("English") << true << false;
    QTest::newRow("Japanese, switched live") << true << true;
  }

  // Starts the editor on `stored` in one language and switches to the other when the row says
  // so, the About dialog and the setup's open dialog made before the switch; `english` tells
  // whether the editor then shows English.
  void startAndSwitch(bool& english, const QByteArray& stored = storedDevice(1))
  {
    QFETCH(bool, startEnglish);
    QFETCH(bool, switched);
    english = startEnglish != switched;
    startEditor({"Port A"}, startEnglish ? withLanguage(stored, "en") : stored);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (switched) {
      // The dialogs made before the switch follow it too.
      for (QAction* opens :
           {child<QAction>(*form, "About1"), child<QAction>(*form, "OpenSetup1")}) {
        NextModal close([](QWidget*) {});
        opens->trigger();
        QVERIFY(close.done());
      }
      chooseLanguage(*form, child<QAction>(*form, startEnglish ? "LangJa1" : "LangEn1"));
    }
  }

 private slots:
  void cleanup() { stopEditor(); }

  // Walks both pages, the menus, the About dialog, a message box and both save dialogs in
  // each language, started in it or switched to it: in English no Japanese is left; in both
  // every text fits its control.
  void everyTextIsEnglishAndFits_data() { startAndSwitch_data(); }

  void everyTextIsEnglishAndFits()
  {
    bool english = false;
    startAndSwitch(english);
    if (QTest::currentTestFailed()) {
      return;
    }
    QStringList japanese;
    QStringList clipped;
    const auto walk = [&](QWidget* root) {
      japanese += japaneseUnder(root);
      clipped += clippedUnder(root);
    };

    walk(form.get());
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    walk(form.get());
    for (QAction* action : menuActions(form->menuBar())) {
      japanese += japaneseUnder(action);
    }
    // A menu that does not fit the bar would hide behind its overflow button.
    const QMenuBar* bar = form->menuBar();
    for (QAction* menu : bar->actions()) {
      const QRect place = bar->actionGeometry(menu);
      if (place.isEmpty() || !bar->rect().contains(place)) {
        clipped << "menu bar: " + menu->text();
      }
    }

    QStringList boxes;
    {
      NextModal answer([&](QWidget* box) {
        walk(box);
        boxes << static_cast<QMessageBox*>(box)->text();
      });
      child<QAction>(*form, "SMF1")->trigger();
    }
    QCOMPARE(boxes.size(), 1);
    {
      NextModal answer([&](QWidget* about) { walk(about); });
      child<QAction>(*form, "About1")->trigger();
      QVERIFY(answer.done());
    }
    QTest::mouseClick(child<QPushButton>(*form, "Rec1"), Qt::LeftButton);
    QStringList qtTitles;
    for (QAction* exports : {child<QAction>(*form, "SMF1"), child<QAction>(*form, "prt_out")}) {
      NextModal answer([&](QWidget* dialog) {
        japanese += japaneseUnder(dialog);
        qtTitles << dialog->windowTitle();
      });
      exports->trigger();
      QVERIFY(answer.done());
    }

    if (english) {
      QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join('\n')));
      QCOMPARE(qtTitles, (QStringList{"Save As", "Save As"}));
    } else {
      // Qt's own texts are Japanese too, the dialogs' titles among them.
      QVERIFY2(hasJapanese(qtTitles.join("")), qPrintable(qtTitles.join(", ")));
      QVERIFY(hasJapanese(boxes.join("")));
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
  }

  // Every window in the faces of the language shown, started in it or switched to it: the
  // window on both pages, its menus, the monitor, the tone picker, the About dialog, a message
  // box and a save dialog. The monitor's lists of bytes are in a Latin fixed-pitch face in both.
  void facesFollowTheLanguage_data() { startAndSwitch_data(); }

  void facesFollowTheLanguage()
  {
    bool english = false;
    startAndSwitch(english);
    if (QTest::currentTestFailed()) {
      return;
    }
    QStringList foreign;
    foreign += foreignFacesUnder(form.get(), english);
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 0));

    child<QAction>(*form, "Monitor1")->trigger();
    auto* monitor = child<MidiMonitor>(*form);
    foreign += foreignFacesUnder(monitor, english);
    for (const char* name : {"MonitorView", "RecordView"}) {
      const QFont bytes = child<QTableView>(*monitor, name)->font();
      const Face face = facesOf("F0 42 30 36", bytes).constFirst();
      if (face.forJapanese || !face.fixedPitch) {
        foreign << QString("%1: %2").arg(name, face.family);
      }
    }
    {
      NextModal answer([&](QWidget* picker) {
        QVERIFY(qobject_cast<TTonePicker*>(picker) != nullptr);
        foreign += foreignFacesUnder(picker, english);
      });
      QTest::mouseDClick(child<QLabel>(*form, "ToneName"), Qt::LeftButton);
      QVERIFY(answer.done());
    }
    for (QAction* opens : {child<QAction>(*form, "About1"), child<QAction>(*form, "SMF1")}) {
      NextModal answer([&](QWidget* dialog) { foreign += foreignFacesUnder(dialog, english); });
      opens->trigger();
      QVERIFY(answer.done());
    }
    QTest::mouseClick(child<QPushButton>(*form, "Rec1"), Qt::LeftButton);
    {
      NextModal answer([&](QWidget* dialog) {
        QVERIFY(qobject_cast<QFileDialog*>(dialog) != nullptr);
        foreign += foreignFacesUnder(dialog, english);
      });
      child<QAction>(*form, "SMF1")->trigger();
      QVERIFY(answer.done());
    }
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
  }

  // Qt's file dialog in the language shown, started in it or switched to it: its own texts, the
  // column heads, the sizes, types and dates of the files and the places beside them. In
  // English nothing is Japanese, on a Japanese system too; in Japanese the sizes and the heads
  // are, on an English one too.
  void fileDialogFollowsTheLanguage_data() { startAndSwitch_data(); }

  void fileDialogFollowsTheLanguage()
  {
    QTemporaryDir folder;
    // One seven-byte message: a file of a type the system knows no name for.
    QFile file(folder.filePath("seven.syx"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("F04230364E00F7"));
    file.close();
    QVERIFY(QDir(folder.path()).mkdir("setups"));
    bool english = false;
    startAndSwitch(english, storedDevice(1) + "SetupFolder=" + folder.path().toUtf8() + "\n");
    if (QTest::currentTestFailed()) {
      return;
    }

    QStringList shown;
    QString size;
    QString date;
    QStringList heads;
    NextModal answer([&](QWidget* dialog) {
      QTest::mouseClick(dialog->findChild<QToolButton*>("detailModeButton"), Qt::LeftButton);
      auto* files = dialog->findChild<QTreeView*>("treeView");
      const auto row = [files](const QString& name) {
        const QAbstractItemModel* model = files->model();
        for (int i = 0; i < model->rowCount(files->rootIndex()); ++i) {
          if (model->index(i, 0, files->rootIndex()).data().toString() == name) {
            return i;
          }
        }
        return -1;
      };
      // The list fills itself in the background, the sizes last.
      QVERIFY(QTest::qWaitFor([&] {
        const int at = row("seven.syx");
        return at >= 0 && row("setups") >= 0 &&
               files->model()->index(at, 1, files->rootIndex()).data().toString().startsWith('7');
      }));
      const QAbstractItemModel* model = files->model();
      for (int column = 0; column < model->columnCount(files->rootIndex()); ++column) {
        heads << model->headerData(column, Qt::Horizontal).toString();
        for (int i = 0; i < model->rowCount(files->rootIndex()); ++i) {
          shown << model->index(i, column, files->rootIndex()).data().toString();
        }
      }
      size = model->index(row("seven.syx"), 1, files->rootIndex()).data().toString();
      date = model->index(row("seven.syx"), 3, files->rootIndex()).data().toString();
      const QAbstractItemModel* places = dialog->findChild<QListView*>("sidebar")->model();
      for (int i = 0; i < places->rowCount(); ++i) {
        shown << places->index(i, 0).data().toString();
      }
      shown += japaneseUnder(dialog);
    });
    child<QAction>(*form, "OpenSetup1")->trigger();
    QVERIFY(answer.done());
    shown += heads;
    // Dates are written as the language writes them: the hour with AM or PM, or the year first.
    if (english) {
      shown.removeIf([](const QString& text) { return !hasJapanese(text); });
      QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
      QVERIFY2(date.contains("AM") || date.contains("PM"), qPrintable(date));
    } else {
      QVERIFY2(hasJapanese(size), qPrintable(size));
      QVERIFY2(hasJapanese(heads.join("")), qPrintable(heads.join(", ")));
      const int year = QFileInfo(file).lastModified().date().year();
      QVERIFY2(date.startsWith(QString::number(year) + '/'), qPrintable(date));
    }
  }

  // Japanese to English and back with values changed on both pages and dialogs made: the
  // texts and faces are those of an editor started in that language with the same edits; the
  // values, the stored settings but "Language" and the instrument are untouched.
  void switchingChangesTheTextsAndNothingElse()
  {
    startEditor();
    form->show();
    edit();
    const QStringList japaneseBefore = snapshot(form.get());
    const QString storedBefore = storedValuesButLanguage();
    const auto sentBefore = midi->received().size();
    const auto callsBefore = midi->calls().size();

    chooseLanguage(*form, child<QAction>(*form, "LangEn1"));
    const QStringList english = snapshot(form.get());
    QCOMPARE(storedLanguage(), QString("en"));
    chooseLanguage(*form, child<QAction>(*form, "LangJa1"));
    QCOMPARE(difference(snapshot(form.get()), japaneseBefore), QString());
    QCOMPARE(storedLanguage(), QString("ja"));
    QCOMPARE(storedValuesButLanguage(), storedBefore);
    QCOMPARE(midi->received().size(), sentBefore);
    QCOMPARE(midi->calls().size(), callsBefore);
    QVERIFY(english != japaneseBefore);

    startEditor({"Port A"}, withLanguage(storedDevice(1), "en"));
    form->show();
    edit();
    QCOMPARE(difference(english, snapshot(form.get())), QString());
  }

  // The item already chosen changes nothing, and stores nothing.
  void choosingTheCurrentLanguageStoresNothing()
  {
    startEditor();
    form->show();
    chooseLanguage(*form, child<QAction>(*form, "LangJa1"));
    QVERIFY(child<QAction>(*form, "LangJa1")->isChecked());
    QCOMPARE(storedLanguage(), QString("-"));
  }

  // Messages say what happened in the language chosen.
  void messagesFollowTheLanguage_data()
  {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong type at start")
        << QByteArray("[General]\nLanguage=en\n05X5=3\n") << "start"
        << "Quillmere: Stored value '05X5' has the wrong type";
    QTest::newRow("nothing to export") << withLanguage(storedDevice(1), "en") << "export"
                                       << "Quillmere: Nothing has been recorded yet";
    QTest::newRow("language cannot be stored") << storedDevice(1) << "switch"
                                               << "Quillmere: Could not store 'Language'";
  }

  void messagesFollowTheLanguage()
  {
    QFETCH(QByteArray, stored);
    QFETCH(QString, gesture);
    QFETCH(QString, message);
    MessageBoxWatcher boxes;
    startEditor({"Port A"}, stored);
    form->show();
    if (gesture == "export") {
      child<QAction>(*form, "SMF1")->trigger();
    } else if (gesture == "switch") {
      QFile::remove(settings->file());
      QDir().mkpath(settings->file());  // a folder where the file should be
      chooseLanguage(*form, child<QAction>(*form, "LangEn1"));
      // The switch holds although it could not be stored.
      QCOMPARE(child<QMenu>(*form, "File1")->title(), QString("&File"));
    }
    QTRY_COMPARE(boxes.texts, QStringList{message});
  }

  // A count in English takes its plural form; the Japanese text has none.
  void countsTakeTheirPluralForm_data()
  {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QString>("message");
    QTest::newRow("one, English") << QByteArray("en") << 1 << "1 message was skipped";
    QTest::newRow("two, English") << QByteArray("en") << 2 << "2 messages were skipped";
    QTest::newRow("two, Japanese") << QByteArray("ja") << 2 << "2 件のメッセージを読み飛ばしました";
  }

  void countsTakeTheirPluralForm()
  {
    QFETCH(QByteArray, language);
    QFETCH(int, skipped);
    QFETCH(QString, message);
    startEditor({"Port A"}, withLanguage(storedDevice(1), language));
    form->show();
    // One change the editor reads, then another maker's messages, which it skips.
    QByteArray bytes = QByteArray::fromHex("F0 42 30 36 41 12 00 64 00 F7");
    for (int i = 0; i < skipped; ++i) {
      bytes += QByteArray::fromHex("F0 43 10 4C 00 00 7E 00 F7");
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("other.syx");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    ModalAnswers answers({chooseFile(path)});
    QVERIFY(bringToFront(*form));
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(answers.dialogs.size(), 1);
    QCOMPARE(answers.boxes, QStringList{"Information Quillmere: " + message});
  }

  // Without Qt's own Japanese texts the editor starts as usual, in its own Japanese.
  void missingQtTranslationsFallBackQuietly()
  {
    ScratchSettings scratch;
    QTemporaryDir empty;
    MessageBoxWatcher boxes;
    QWidget window;
    TLanguage language(&window, empty.path());
    QCOMPARE(language.current(), Language::Japanese);
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(dialog.windowTitle(), QString("Save As"));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.texts, QStringList{});
  }

  // A fresh run of the program in each environment: the stored choice wins; without a usable
  // one the system's locale decides. Nothing is stored at start.
  void startUpLanguage_data()
  {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("english");
    QTest::newRow("stored ja") << QByteArray("ja") << "en_US.UTF-8" << false;
    QTest::newRow("stored en") << QByteArray("en") << "C" << true;
    QTest::newRow("missing, LANG=C") << QByteArray() << "C" << false;
    QTest::newRow("missing, ja_JP") << QByteArray() << "ja_JP.UTF-8" << false;
    QTest::newRow("missing, en_US") << QByteArray() << "en_US.UTF-8" << true;
    QTest::newRow("missing, de_DE") << QByteArray() << "de_DE.UTF-8" << true;
    QTest::newRow("garbage, ja_JP") << QByteArray("english") << "ja_JP.UTF-8" << false;
    QTest::newRow("garbage, de_DE") << QByteArray("@ByteArray(\\x1)") << "de_DE.UTF-8" << true;
  }

  void startUpLanguage()
  {
    QFETCH(QByteArray, stored);
    QFETCH(QString, lang);
    QFETCH(bool, english);
    ScratchSettings scratch;
    if (!stored.isNull()) {
      scratch.writeFile("[General]\nLanguage=" + stored + "\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
      env.remove(name);
    }
    env.insert("LANG", lang);
    env.insert("XDG_CONFIG_HOME", scratch.folder());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QUILLMERE_LANGUAGE_PROBE, {});
    QVERIFY(probe.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], english ? "LangEn1" : "LangJa1");
    QCOMPARE(lines[1], english ? "&File" : "ファイル(&F)");
    // Qt's own texts follow: English as Qt writes them, or Japanese.
    QCOMPARE(lines[2] == "Save As", english);
    QCOMPARE(hasJapanese(lines[2]), !english);
    const QString storedText = stored.isNull() ? "-" : QString::fromUtf8(stored);
    QCOMPARE(lines[3], stored.startsWith('@') ? "-" : storedText);
  }
};

QTEST_MAIN(LanguageTest)
#include "test_language.moc"
