// Help > User Guide in the real main window: its chapters reached from the contents, its links
// and pictures in both languages, the English guide free of Japanese, F1 from the pages and
// their controls landing on the control's section, the "What's This?" texts, find, a language
// switch while it is open, readable links on light and dark palettes, and its stored place.
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>
#include <set>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "WidgetTestKit.h"
#include "guide/GuideBook.h"
#include "guide/UserGuide.h"

using namespace qm;
using namespace qm::test;

namespace {

// Every anchor name the laid-out document holds, and every link and picture it names.
struct Links {
  std::set<QString> anchors;
  std::set<QString> hrefs;
  std::set<QString> images;
};

Links linksOf(const QTextDocument& document)
{
  Links links;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      for (const QString& name : format.anchorNames()) {
        links.anchors.insert(name);
      }
      if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        links.hrefs.insert(format.anchorHref());
      }
      if (format.isImageFormat()) {
        links.images.insert(format.toImageFormat().name());
      }
    }
  }
  return links;
}

// The top of the block whose text carries the anchor.
std::optional<int> anchorTop(const QTextBrowser& text, const QString& anchor)
{
  const QTextDocument& document = *text.document();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(anchor)) {
        return int(document.documentLayout()->blockBoundingRect(block).top());
      }
    }
  }
  return std::nullopt;
}

bool hasJapanese(const QString& text)
{
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
        (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F)) {
      return true;
    }
  }
  return false;
}

}  // namespace

class UserGuideTest : public QObject, private EditorSession {
  Q_OBJECT

  TUserGuide* guide = nullptr;
  QTextBrowser* text = nullptr;

  void start()
  {
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The pointer away from every window, so that F1 asks about the keyboard's control.
    QCursor::setPos(2000, 2000);
  }

  // F1 in the window that has the keyboard; the guide it opens.
  void pressF1(QWidget* in)
  {
    QTest::keyClick(in, Qt::Key_F1);
    guide = form->findChild<TUserGuide*>();
    QVERIFY(guide != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(guide));
    text = child<QTextBrowser>(*guide, "GuideText");
  }

  void english()
  {
    child<QAction>(*form, "LangEn1")->trigger();
    QTRY_COMPARE(child<QAction>(*form, "UserGuide1")->text(), QString("User &Guide"));
  }

  // Whether the guide shows the anchor's heading at its top (or is scrolled as far as it goes).
  bool showsAnchor(const QString& anchor) const
  {
    const std::optional<int> top = anchorTop(*text, anchor);
    const QScrollBar* bar = text->verticalScrollBar();
    return top &&
           (bar->value() == std::min(*top, bar->maximum()) || std::abs(bar->value() - *top) <= 2);
  }

 private slots:
  void cleanup() { stopEditor(); }

  void f1OpensTheGuideInTheInterfacesLanguage_data()
  {
    QTest::addColumn<bool>("inEnglish");
    QTest::newRow("Japanese") << false;
    QTest::newRow("English") << true;
  }
  void f1OpensTheGuideInTheInterfacesLanguage()
  {
    QFETCH(bool, inEnglish);
    start();
    if (inEnglish) {
      english();
    }
    QCOMPARE(child<QAction>(*form, "UserGuide1")->text(),
             inEnglish ? QString("User &Guide") : QString("ユーザーガイド(&G)"));
    pressF1(form.get());
    QCOMPARE(guide->windowTitle(), inEnglish ? QString("User Guide") : QString("ユーザーガイド"));
    QCOMPARE(text->source(), GuideBook::urlOf(inEnglish ? Language::English : Language::Japanese));
    QCOMPARE(text->documentTitle(),
             inEnglish ? QString("Quillmere User Guide") : QString("Quillmere ユーザーガイド"));
    QVERIFY(!guide->isModal());
    // The main window still takes the keys.
    QVERIFY(form->isEnabled());
  }

  // Each chapter of the contents, clicked, shows its heading at the top.
  void everyChapterIsReachedFromTheContents_data()
  {
    f1OpensTheGuideInTheInterfacesLanguage_data();
  }
  void everyChapterIsReachedFromTheContents()
  {
    QFETCH(bool, inEnglish);
    start();
    if (inEnglish) {
      english();
    }
    pressF1(form.get());
    auto* contents = child<QListWidget>(*guide, "GuideContents");
    const GuideBook book(inEnglish ? Language::English : Language::Japanese);
    QCOMPARE(contents->count(), int(book.sections().size()));
    QVERIFY(contents->count() >= 15);
    for (int row = contents->count() - 1; row >= 0; --row) {
      QListWidgetItem* entry = contents->item(row);
      QCOMPARE(entry->text(), book.sections()[std::size_t(row)].title);
      QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                        contents->visualItemRect(entry).center());
      const QString anchor = book.sections()[std::size_t(row)].anchor;
      QVERIFY2(showsAnchor(anchor), qPrintable(anchor));
      QCOMPARE(guide->section(), anchor);
    }
  }

  // Every link inside the guide names an anchor it has, every picture is in the resources,
  // and both languages have the same chapters and controls.
  void linksAndPicturesResolveInBothLanguages()
  {
    std::set<QString> anchorsBefore;
    for (const Language language : {Language::Japanese, Language::English}) {
      QTextBrowser browser;
      browser.setSource(GuideBook::urlOf(language));
      const Links links = linksOf(*browser.document());
      QVERIFY(links.anchors.size() > 60);
      QVERIFY(!links.hrefs.empty());
      for (const QString& href : links.hrefs) {
        const QUrl url(href);
        if (url.scheme() == "https") {
          continue;
        }
        QVERIFY2(url.scheme().isEmpty() && links.anchors.count(url.fragment()) == 1,
                 qPrintable(href));
      }
      QCOMPARE(links.images.size(), std::size_t(4));
      for (const QString& image : links.images) {
        const QUrl at = browser.source().resolved(QUrl(image));
        QVERIFY2(QFile::exists(":" + at.path()), qPrintable(at.toString()));
        QVERIFY2(!browser.document()->resource(QTextDocument::ImageResource, QUrl(image)).isNull(),
                 qPrintable(image));
      }
      if (!anchorsBefore.empty()) {
        QVERIFY(links.anchors == anchorsBefore);
      }
      anchorsBefore = links.anchors;
    }
    const GuideBook ja(Language::Japanese);
    const GuideBook en(Language::English);
    QCOMPARE(ja.sections().size(), en.sections().size());
    for (std::size_t i = 0; i < ja.sections().size(); ++i) {
      QCOMPARE(ja.sections()[i].anchor, en.sections()[i].anchor);
    }
  }

  // Only the names that stay Japanese in the English interface too.
  void theEnglishGuideHasNoJapanese()
  {
    QTextBrowser browser;
    browser.setSource(GuideBook::urlOf(Language::English));
    QString plain = browser.document()->toPlainText();
    QVERIFY(plain.contains("言語 / Language"));
    plain.remove("言語 / Language").remove("日本語");
    QVERIFY2(!hasJapanese(plain), qPrintable(plain));
    QTextBrowser japanese;
    japanese.setSource(GuideBook::urlOf(Language::Japanese));
    QVERIFY(hasJapanese(japanese.document()->toPlainText().remove("言語 / Language")));
  }

  // F1 with the keyboard on a control, or the pointer resting on one, lands on its section;
  // on a page's tab, on the page's.
  void f1LandsOnTheControlsSection_data()
  {
    QTest::addColumn<bool>("effectPage");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("pointed");
    QTest::addColumn<QString>("section");
    QTest::newRow("multi page tab") << false << "PC" << false << "Part";
    QTest::newRow("effect page tab") << true << "PC" << false << "Effect";
    QTest::newRow("Level bar") << false << "SC2" << false << "SC2";
    QTest::newRow("Detune radio") << false << "r7" << false << "SC7";
    QTest::newRow("map label, pointed") << false << "MapName" << true << "MapName";
    QTest::newRow("Balance row FX1") << true << "Bal1" << false << "Bal1";
    QTest::newRow("INT arrows") << true << "Amount" << false << "Amount";
    QTest::newRow("Place label, pointed") << true << "Label11" << true << "Place";
    QTest::newRow("blue bar, pointed") << false << "Rest_Bar" << true << "REST";
    QTest::newRow("MIDI switch") << false << "EXC_SW" << false << "EXC_SW";
    QTest::newRow("Rec") << true << "Rec1" << false << "Rec1";
  }
  void f1LandsOnTheControlsSection()
  {
    QFETCH(bool, effectPage);
    QFETCH(QString, control);
    QFETCH(bool, pointed);
    QFETCH(QString, section);
    start();
    auto* pages = child<QTabWidget>(*form, "PC");
    if (effectPage) {
      QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
      QCOMPARE(pages->currentIndex(), 1);
    }
    QWidget* target = control == "PC" ? pages->tabBar() : child<QWidget>(*form, control);
    if (pointed) {
      QCursor::setPos(target->mapToGlobal(target->rect().center()));
      // The keyboard elsewhere, so the pointer is what asks.
      child<QWidget>(*form, "Midi_out")->setFocus();
    } else {
      target->setFocus();
      QTRY_VERIFY(target->hasFocus());
    }
    pressF1(form.get());
    QCOMPARE(guide->section(), section);
    QVERIFY2(showsAnchor(section), qPrintable(section));
  }

  // From the overview and the monitor too, at their chapters.
  void f1InTheOtherWindows()
  {
    start();
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* overview = child<QWidget>(*form, "PartsOverview");
    QVERIFY(bringToFront(*overview));
    child<QWidget>(*overview, "PartsTable")->setFocus();
    QTRY_VERIFY(child<QWidget>(*overview, "PartsTable")->hasFocus());
    pressF1(overview);
    QCOMPARE(guide->section(), QString("PartsOverview"));
    QVERIFY(showsAnchor("PartsOverview"));
  }

  // Every control of the main window has a "What's This?" text, in the language shown; the
  // hover hints stay those the window had.
  void everyControlHasAWhatsThisText()
  {
    start();
    const QStringList controls{
        "CH",      "MapName", "r1",      "SC1",      "ToneName", "r8",       "SC8",     "Bend",
        "PageP",   "PageM",   "PInit",   "EF1",      "EF2",      "EF1_name", "EfctBox", "Place",
        "Label11", "Bal1",    "Label3",  "DF_1",     "Bal2",     "Label4",   "Source",  "Label63",
        "Src",     "Amount",  "Label65", "Src2",     "Select",   "Rec1",     "REST",    "Rest_Bar",
        "UD1",     "GTInput", "EXC_SW",  "Midi_out", "TestNote"};
    QStringList japanese;
    for (const QString& name : controls) {
      const QString says = child<QWidget>(*form, name)->whatsThis();
      QVERIFY2(hasJapanese(says), qPrintable(name));
      japanese << says;
    }
    QVERIFY(child<QWidget>(*form, "Rest_Bar")->whatsThis().contains("青いバー"));
    QVERIFY(child<QWidget>(*form, "EXC_SW")->whatsThis().contains("灰色"));
    QStringList hints;
    for (const QWidget* widget : form->findChildren<QWidget*>()) {
      if (!widget->toolTip().isEmpty()) {
        hints << widget->objectName();
      }
    }
    hints.sort();
    QCOMPARE(hints, QStringList({"PInit", "PageM", "PageP", "Rec1", "TestNote"}));
    english();
    for (const QString& name : controls) {
      const QString says = child<QWidget>(*form, name)->whatsThis();
      QVERIFY2(!says.isEmpty() && !hasJapanese(says), qPrintable(name));
    }
    QVERIFY(child<QWidget>(*form, "Rec1")->whatsThis().contains("full"));
    QVERIFY(child<QWidget>(*form, "Label11")->whatsThis().contains("click"));
  }

  // Shift+F1 on the control with the keyboard shows its text; the monitor's and the overview's
  // controls have theirs too.
  void shiftF1ShowsTheControlsText()
  {
    start();
    auto* list = child<QWidget>(*form, "Midi_out");
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_F1, Qt::ShiftModifier);
    QWidget* shown = nullptr;
    QTRY_VERIFY((shown = [] {
                  for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top->isVisible() && top->inherits("QWhatsThat")) {
                      return top;
                    }
                  }
                  return static_cast<QWidget*>(nullptr);
                }()) != nullptr);
    QTest::keyClick(shown, Qt::Key_Escape);
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    for (const char* name : {"MonitorView", "MonitorClear", "MonitorPause", "MonitorSave",
                             "DeleteLastRec", "PartsTable"}) {
      QVERIFY2(hasJapanese(child<QWidget>(*form, name)->whatsThis()), name);
    }
    english();
    QVERIFY(child<QWidget>(*form, "MonitorPause")->whatsThis().contains("Pause"));
  }

  // Next and previous from the selection, round the end once, and a plain word when nothing is
  // found.
  void findsNextPreviousAndSaysNotFound()
  {
    start();
    pressF1(form.get());
    // The caret stands at the section F1 shows, and a search goes on from it: from the top here.
    text->moveCursor(QTextCursor::Start);
    auto* find = child<QLineEdit>(*guide, "GuideFind");
    auto* line = child<QLabel>(*guide, "GuideFindLine");
    QTest::keyClick(guide, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(find->hasFocus());
    // Typed through an input method, which the test cannot drive: the text as it arrives.
    find->setText("グローバルチャンネル");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(text->textCursor().selectedText(), QString("グローバルチャンネル"));
    const int first = text->textCursor().position();
    QCOMPARE(line->text(), QString());
    QTest::mouseClick(child<QPushButton>(*guide, "GuideFindNext"), Qt::LeftButton);
    QVERIFY(text->textCursor().position() > first);
    QTest::mouseClick(child<QPushButton>(*guide, "GuideFindPrevious"), Qt::LeftButton);
    QCOMPARE(text->textCursor().position(), first);
    // Backwards past the first one: round to the last.
    QTest::mouseClick(child<QPushButton>(*guide, "GuideFindPrevious"), Qt::LeftButton);
    QCOMPARE(line->text(), QString("末尾から続けて検索しました"));
    const int last = text->textCursor().position();
    QVERIFY(last > first);
    QTest::mouseClick(child<QPushButton>(*guide, "GuideFindNext"), Qt::LeftButton);
    QCOMPARE(line->text(), QString("先頭から続けて検索しました"));
    QCOMPARE(text->textCursor().position(), first);

    find->selectAll();
    QTest::keyClicks(find, "Xylophone solo");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(line->text(), QString("「Xylophone solo」は見つかりません"));
    english();
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(line->text(), QString("\"Xylophone solo\" was not found"));
  }

  // A switch while the guide is open shows the other language's guide at the same section.
  void followsALanguageSwitchWhileOpen()
  {
    start();
    child<QWidget>(*form, "Midi_out")->setFocus();
    pressF1(form.get());
    QCOMPARE(guide->section(), QString("Midi_out"));
    english();
    QTRY_COMPARE(text->source(), GuideBook::urlOf(Language::English));
    QCOMPARE(child<QListWidget>(*guide, "GuideContents")->item(0)->text(),
             QString("Getting started"));
    QCOMPARE(child<QPushButton>(*guide, "GuideFindNext")->text(), QString("Next"));
    QVERIFY(showsAnchor("Midi_out"));
  }

  // Links read on the page, in a light palette and in a dark one with a light theme's blue.
  void linksAreReadableOnLightAndDarkPalettes()
  {
    start();
    pressF1(form.get());
    for (const QPalette& palette : {QPalette(Qt::white), darkPalette()}) {
      guide->setPalette(palette);
      const QPalette shown = text->palette();
      QVERIFY2(contrast(shown.color(QPalette::Link), shown.color(QPalette::Base)) >= 4.5,
               qPrintable(shown.color(QPalette::Link).name()));
      QVERIFY(contrast(shown.color(QPalette::Text), shown.color(QPalette::Base)) >= 4.5);
    }
    QCOMPARE(readableLink(darkPalette()).name(), QString("#8ab4f8"));
  }

  // Links out go to the desktop's browser; the window stays where it was.
  void externalLinksOpenInTheBrowser()
  {
    start();
    pressF1(form.get());
    QList<QUrl> opened;
    guide->openPage = [&](const QUrl& url) {
      opened << url;
      return true;
    };
    const int before = text->verticalScrollBar()->value();
    emit text->anchorClicked(QUrl("https://github.com/ostrelle/quillmere"));
    QCOMPARE(opened, QList<QUrl>{QUrl("https://github.com/ostrelle/quillmere")});
    QCOMPARE(text->source(), GuideBook::urlOf(Language::Japanese));
    QCOMPARE(text->verticalScrollBar()->value(), before);
    emit text->anchorClicked(QUrl("#trouble"));
    QVERIFY(showsAnchor("trouble"));
    QCOMPARE(opened.size(), 1);
  }

  // Its place and size are kept as "GuideGeometry" when it closes.
  void theWindowKeepsItsPlaceAndSize()
  {
    start();
    pressF1(form.get());
    guide->setGeometry(40, 60, 700, 500);
    const QRect placed = guide->geometry();
    guide->close();
    QVERIFY(settings->readBack({"--values"})
                .contains(QRegularExpression("GuideGeometry: [0-9A-F]{2} ")));
    restartEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    pressF1(form.get());
    QCOMPARE(guide->geometry(), placed);
  }
};

QTEST_MAIN(UserGuideTest)
#include "test_user_guide.moc"
