#include "about/About.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "about/Version.h"
#include "widgets/ClickLabel.h"
#include "widgets/EditorFont.h"
#include "widgets/ErrorBox.h"
#include "widgets/PageOpener.h"

namespace qm {

namespace {

// Every text and address the dialog shows or opens; the caption and the two lines about the
// program are translated.
constexpr char kCaption[] = QT_TRANSLATE_NOOP("qm::TOKRightDlg", "バージョン情報");
constexpr char kVersionFormat[] = "Ver %1 (%2)";
constexpr char kMakerPage[] = "https://github.com/ostrelle/quillmere";
constexpr char kAuthorPage[] = "https://github.com/ostrelle";
constexpr char kInstruments[] =
    QT_TRANSLATE_NOOP("qm::TOKRightDlg", "対応機種: KORG 05R/W, X5/X5DR");
constexpr char kLicence[] = QT_TRANSLATE_NOOP("qm::TOKRightDlg", "MIT ライセンスで配布しています");

// The dialog's client area; it grows past it only where a font needs more.
constexpr QSize kClientSize{231, 112};

QFont pixelFont(QFont font, int pixels)
{
  font.setPixelSize(pixels);
  return font;
}

QLabel* line(const char* name, const QString& text, int pixels, QWidget* parent)
{
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(pixelFont(parent->font(), pixels));
  return label;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
  auto* push = new QPushButton(caption, parent);
  push->setObjectName(name);
  return push;
}

}  // namespace

TOKRightDlg::TOKRightDlg(QWidget* parent)
    : QDialog(parent), openPage([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
  setObjectName("OKRightDlg");
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  setFont(editorFont(12));

  QLabel* name = line("Label1", QCoreApplication::applicationName(), 16, this);
  verinfo = line("verinfo", "verinfo", 12, this);
  QFont versionFont;
  // Black weight keeps the look where Arial Black itself is missing.
  versionFont.setFamilies({"Arial Black", "Arial", "Liberation Sans", "DejaVu Sans"});
  versionFont.setWeight(QFont::Black);
  verinfo->setFont(pixelFont(versionFont, 12));
  verinfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* address = new TClickLabel(kAuthorPage, this);
  address->setObjectName("Label4");
  address->setFont(pixelFont(font(), 13));
  QFont linkFont = address->font();
  linkFont.setUnderline(true);
  address->setFont(linkFont);
  address->setForegroundRole(QPalette::Link);
  address->setCursor(Qt::PointingHandCursor);
  Label3 = line("Label3", QString(), 13, this);
  Label2 = line("Label2", QString(), 13, this);

  OKBtn = button("OKBtn", "OK", this);
  OKBtn->setDefault(true);
  CancelBtn = button("CancelBtn", "WWW", this);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* lines = new QVBoxLayout(this);
  // The style's usual dialog margins, so no text touches the edge.
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  lines->setContentsMargins(margin, margin, margin, margin);
  lines->setSpacing(1);
  lines->addWidget(name);
  lines->addWidget(verinfo);
  // As wide as its text, so only the address itself reacts to a click.
  lines->addWidget(address, 0, Qt::AlignLeft);
  lines->addWidget(Label3);
  lines->addWidget(Label2);
  lines->addStretch();
  lines->addSpacing(6);
  lines->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connectGuarded(address, &TClickLabel::Click, this, &TOKRightDlg::Label4Click);
  // "WWW" closes the dialog like "OK" does, after asking for the maker's page.
  connectGuarded(CancelBtn, &QPushButton::clicked, this, &TOKRightDlg::CancelBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::accept);

  FormCreate();
  retranslate();
}

void TOKRightDlg::FormCreate()
{
  verinfo->setText(QString(kVersionFormat)
                       .arg(QString::fromUtf8(kVersionNumber), QString::fromUtf8(kReleaseDate)));
}

void TOKRightDlg::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  QDialog::changeEvent(event);
}

// The translated texts, once built and on every switch.
void TOKRightDlg::retranslate()
{
  setWindowTitle(tr(kCaption));
  Label3->setText(tr(kInstruments));
  Label2->setText(tr(kLicence));
  // The dialog's size follows its longest line in the new language.
  setFixedSize(sizeHint().expandedTo(kClientSize));
}

void TOKRightDlg::setVisible(bool visible)
{
  if (visible && !isVisible()) {
    // The dialog is smaller than the main window, so centred on it it stays as much on the
    // screen as the main window is.
    const QRect area = parentWidget() != nullptr ? parentWidget()->window()->geometry()
                                                 : screen()->availableGeometry();
    QRect placed({}, size());
    placed.moveCenter(area.center());
    setGeometry(placed);
  }
  QDialog::setVisible(visible);
  if (visible) {
    // Every opening starts on "OK", whatever was pressed the time before: a click on "WWW"
    // would otherwise leave it the default button, and Enter would open the page again.
    CancelBtn->setDefault(false);
    OKBtn->setDefault(true);
    OKBtn->setFocus();
  }
}

void TOKRightDlg::CancelBtnClick()
{
  open(kMakerPage);
}

void TOKRightDlg::Label4Click()
{
  open(kAuthorPage);
}

void TOKRightDlg::open(const char* address)
{
  openPageOrSay(openPage, QUrl(address), this);
}

}  // namespace qm
