#include "guide/UserGuide.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "widgets/ErrorBox.h"
#include "widgets/PageOpener.h"

namespace qm {

namespace {

// The first size: room for a paragraph and a picture of the main window beside the contents.
constexpr QSize kFirstSize{820, 620};

// The first link after the cursor (before it, backward), selected as the text selects a link that
// Tab reaches; none when no link is left that way.
std::optional<QTextCursor> linkFrom(const QTextCursor& from, bool backward)
{
  std::optional<QTextCursor> found;
  const QTextDocument* document = from.document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto part = block.begin(); !part.atEnd(); ++part) {
      const QTextFragment fragment = part.fragment();
      const QTextCharFormat format = fragment.charFormat();
      if (!format.isAnchor() || format.anchorHref().isEmpty()) {
        continue;
      }
      const int start = fragment.position();
      const int end = start + fragment.length();
      if (backward ? end > from.position() : start < from.position()) {
        continue;
      }
      QTextCursor link(from.document());
      link.setPosition(start);
      link.setPosition(end, QTextCursor::KeepAnchor);
      if (!backward) {
        return link;
      }
      found = link;
    }
  }
  return found;
}

}  // namespace

// The palette's link colour where it reads on the page; a dark page with a light theme's blue
// gets a light blue instead, and failing that the text's own colour.
QColor readableLink(const QPalette& palette)
{
  const QColor page = palette.color(QPalette::Base);
  for (const QColor& link :
       {palette.color(QPalette::Link), QColor(0x0B, 0x57, 0xD0), QColor(0x8A, 0xB4, 0xF8)}) {
    if (contrast(link, page) >= kLeastContrast) {
      return link;
    }
  }
  return palette.color(QPalette::Text);
}

TUserGuide::TUserGuide(std::function<Language()> language, OpenStore openStore, QWidget* parent)
    : QWidget(parent, Qt::Window),
      openPage([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      language_(std::move(language)),
      openStore_(std::move(openStore))
{
  setObjectName("UserGuide");
  GuideContents = new QListWidget(this);
  GuideContents->setObjectName("GuideContents");
  GuideText = new QTextBrowser(this);
  GuideText->setObjectName("GuideText");
  // Every link goes through GuideTextLink: inside the guide, or out to the browser.
  GuideText->setOpenLinks(false);
  // Read by the caret from the keyboard (a screen reader follows it), its links reached by Tab.
  GuideText->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
  GuideText->installEventFilter(this);
  GuideFind = new QLineEdit(this);
  GuideFind->setObjectName("GuideFind");
  GuideFind->setClearButtonEnabled(true);
  GuideFindPrevious = new QPushButton(this);
  GuideFindPrevious->setObjectName("GuideFindPrevious");
  GuideFindNext = new QPushButton(this);
  GuideFindNext->setObjectName("GuideFindNext");
  GuideFindLine = new QLabel(this);
  GuideFindLine->setObjectName("GuideFindLine");
  GuideFindLine->setTextFormat(Qt::PlainText);

  auto* split = new QSplitter(this);
  split->addWidget(GuideContents);
  split->addWidget(GuideText);
  split->setStretchFactor(1, 1);
  split->setSizes({200, 620});
  auto* findRow = new QHBoxLayout;
  findRow->addWidget(GuideFind, 1);
  findRow->addWidget(GuideFindPrevious);
  findRow->addWidget(GuideFindNext);
  findRow->addWidget(GuideFindLine, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addLayout(findRow);

  auto* findKey = new QShortcut(QKeySequence::Find, this);
  connect(findKey, &QShortcut::activated, this, [this] {
    GuideFind->setFocus(Qt::ShortcutFocusReason);
    GuideFind->selectAll();
  });
  connect(new QShortcut(QKeySequence::FindNext, this), &QShortcut::activated, this,
          [this] { find(false); });
  connect(new QShortcut(QKeySequence::FindPrevious, this), &QShortcut::activated, this,
          [this] { find(true); });
  connectGuarded(GuideFind, &QLineEdit::returnPressed, this, [this] { find(false); });
  connectGuarded(GuideFindNext, &QPushButton::clicked, this, [this] { find(false); });
  connectGuarded(GuideFindPrevious, &QPushButton::clicked, this, [this] { find(true); });
  connect(GuideFind, &QLineEdit::textEdited, GuideFindLine, &QLabel::clear);
  connectGuarded(GuideContents, &QListWidget::itemActivated, this, &TUserGuide::GuideContentsClick);
  connectGuarded(GuideContents, &QListWidget::itemClicked, this, &TUserGuide::GuideContentsClick);
  connectGuarded(GuideText, &QTextBrowser::anchorClicked, this, &TUserGuide::GuideTextLink);

  fitLinks();
  retranslate();
  load();
  resize(kFirstSize);
  if (auto stored = readValue(*openStore_(), kGuideGeometryValue)) {
    storedGeometry_ = QByteArray(reinterpret_cast<const char*>(stored->data()),
                                 static_cast<qsizetype>(stored->size()));
    placed_ = restoreGeometry(storedGeometry_);
  }
}

void TUserGuide::retranslate()
{
  setWindowTitle(tr("ユーザーガイド"));
  GuideFind->setPlaceholderText(tr("検索 (Ctrl+F)"));
  GuideFind->setAccessibleName(tr("ガイドの中を検索"));
  GuideFindPrevious->setText(tr("前へ"));
  GuideFindNext->setText(tr("次へ"));
  GuideContents->setAccessibleName(tr("目次"));
  GuideText->setAccessibleName(tr("ユーザーガイド"));
  GuideFindLine->clear();
}

// The guide in the language now chosen, at the section shown before.
void TUserGuide::load()
{
  book_ = std::make_unique<GuideBook>(language_());
  GuideText->setSource(book_->url());
  GuideContents->clear();
  for (const GuideSection& section : book_->sections()) {
    auto* entry = new QListWidgetItem(section.title, GuideContents);
    entry->setData(Qt::UserRole, section.anchor);
  }
  // Every chapter's name whole, in either language.
  GuideContents->setMinimumWidth(GuideContents->sizeHintForColumn(0) +
                                 2 * GuideContents->frameWidth() +
                                 GuideContents->verticalScrollBar()->sizeHint().width());
  if (!section_.isEmpty()) {
    scrollTo(section_);
  }
}

// The caret goes with the view, to the top of what it shows: reading and Tab go on from the
// section shown, not from the guide's start.
void TUserGuide::scrollTo(const QString& anchor)
{
  GuideText->scrollToAnchor(anchor);
  GuideText->setTextCursor(GuideText->cursorForPosition(QPoint(0, 0)));
}

void TUserGuide::showSection(const QString& anchor)
{
  show();
  raise();
  activateWindow();
  section_ = anchor;
  if (anchor.isEmpty() || !book_->has(anchor)) {
    GuideText->verticalScrollBar()->setValue(0);
    GuideText->moveCursor(QTextCursor::Start);
  } else {
    scrollTo(anchor);
  }
  for (int row = 0; row < GuideContents->count(); ++row) {
    if (GuideContents->item(row)->data(Qt::UserRole).toString() == anchor) {
      GuideContents->setCurrentRow(row);
    }
  }
}

void TUserGuide::GuideContentsClick()
{
  if (const QListWidgetItem* entry = GuideContents->currentItem()) {
    section_ = entry->data(Qt::UserRole).toString();
    scrollTo(section_);
  }
}

// A link to a heading of the guide goes there; any other goes to the desktop's browser.
void TUserGuide::GuideTextLink(const QUrl& url)
{
  if (url.scheme() == "http" || url.scheme() == "https" || url.scheme() == "mailto") {
    openPageOrSay(openPage, url, this);
    return;
  }
  if (url.hasFragment()) {
    section_ = url.fragment();
    scrollTo(section_);
  }
}

// From the selection onwards (backwards), round past the end (the start) once; says plainly
// when the text is nowhere in the guide.
void TUserGuide::find(bool backward)
{
  const QString text = GuideFind->text();
  if (text.isEmpty()) {
    GuideFind->setFocus();
    return;
  }
  const QTextDocument::FindFlags flags =
      backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  GuideFindLine->clear();
  if (GuideText->find(text, flags)) {
    return;
  }
  // The first search found nothing from the cursor on. Moving the cursor to the far end lets the
  // second one cover the whole text, including a match that lies across the old position.
  QTextCursor from = GuideText->textCursor();
  from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
  GuideText->setTextCursor(from);
  if (GuideText->find(text, flags)) {
    GuideFindLine->setText(backward ? tr("末尾から続けて検索しました")
                                    : tr("先頭から続けて検索しました"));
    return;
  }
  GuideFindLine->setText(tr("「%1」は見つかりません").arg(text));
}

// Tab from the caret goes to the next link after it, Shift+Tab to the one before, and past the
// last one out of the text: Qt's own Tab goes from the guide's start while no link is selected.
bool TUserGuide::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != GuideText || event->type() != QEvent::KeyPress) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
  if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ||
      GuideText->textCursor().hasSelection()) {
    return QWidget::eventFilter(watched, event);
  }
  const bool backward = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
  if (const auto link = linkFrom(GuideText->textCursor(), backward)) {
    GuideText->setTextCursor(*link);
  } else {
    focusNextPrevChild(!backward);
  }
  return true;
}

void TUserGuide::fitLinks()
{
  // The colour is judged against the window's palette but set on GuideText alone, so the change
  // does not come back to this window's changeEvent() and start a loop.
  QPalette page = GuideText->palette();
  page.setColor(QPalette::Link, readableLink(palette()));
  GuideText->setPalette(page);
}

void TUserGuide::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::PaletteChange) {
    fitLinks();
    // The links' colour is taken when the page is laid out.
    GuideText->reload();
  }
  if (event->type() == QEvent::LanguageChange) {
    guarded(this, [this] {
      retranslate();
      load();
    });
  }
  QWidget::changeEvent(event);
}

void TUserGuide::showEvent(QShowEvent* event)
{
  // The first opening without a stored place: centred on the main window's screen.
  if (!std::exchange(placed_, true)) {
    QWidget* main = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (const QScreen* screen = (main != nullptr ? main : this)->screen()) {
      const QRect area = screen->availableGeometry();
      // At most 90 % of the free area each way: on 800 x 600 the window gets 720 x 540, on 1920 x
      // 1080 it keeps 820 x 620.
      resize(kFirstSize.boundedTo(area.size() * 9 / 10));
      // Uses size() rather than the size asked for, as the layout's minimum can make the window
      // larger.
      QRect placed({}, size());
      placed.moveCenter(area.center());
      move(placed.topLeft());
    }
  }
  QWidget::showEvent(event);
}

void TUserGuide::hideEvent(QHideEvent* event)
{
  QWidget::hideEvent(event);
  guarded(this, [this] { storeGeometry(); });
}

// Written when the user is done with it: each time the window goes away, if it moved.
void TUserGuide::storeGeometry()
{
  const QByteArray geometry = saveGeometry();
  if (geometry == storedGeometry_) {
    return;
  }
  storeValue(*openStore_(), kGuideGeometryValue, Blob(geometry.begin(), geometry.end()));
  // Remembered only after storeValue() has returned, so a write that throws is tried again at the
  // next hide.
  storedGeometry_ = geometry;
}

// Keeps one parsed book and builds another only when the language differs; a reference from an
// earlier call dies with that switch.
const GuideBook& TGuideTexts::book(Language language)
{
  if (!book_ || book_->language() != language) {
    book_ = std::make_unique<GuideBook>(language);
  }
  return *book_;
}

void TGuideTexts::cover(QWidget* window, Language language)
{
  windows_.emplace_back(window);
  // Called for its effect: describe() reads book_ without checking it.
  book(language);
  describe(window);
}

void TGuideTexts::retranslate(Language language)
{
  book(language);
  // A window destroyed since cover() has left a null pointer here, which is skipped.
  for (const QPointer<QWidget>& window : windows_) {
    if (window) {
      describe(window);
    }
  }
}

void TGuideTexts::describe(QWidget* window)
{
  // findChildren() searches all levels but leaves out window itself, hence the prepend.
  QList<QWidget*> controls = window->findChildren<QWidget*>();
  controls.prepend(window);
  for (QWidget* control : controls) {
    if (!control->objectName().isEmpty() && book_->has(control->objectName())) {
      control->setWhatsThis(book_->shortText(control->objectName()));
    }
  }
}

QString TGuideTexts::sectionOf(const QWidget* widget, Language language)
{
  const GuideBook& guide = book(language);
  // A button with no section, on a page that has one, gets the page's; started from the tab row,
  // the walk takes the page now shown. With a null widget the loop does not run and the result is
  // empty.
  for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    const QWidget* shown = at;
    // The page control and its tab row stand for the page it shows.
    if (const auto* pages = qobject_cast<const QTabWidget*>(at->parentWidget());
        pages != nullptr && at == pages->tabBar()) {
      shown = pages->currentWidget();
    } else if (const auto* pages = qobject_cast<const QTabWidget*>(at)) {
      shown = pages->currentWidget();
    }
    if (shown != nullptr && guide.has(shown->objectName())) {
      return guide.headingOf(shown->objectName());
    }
  }
  return {};
}

}  // namespace qm
