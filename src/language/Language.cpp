#include "language/Language.h"

#include <QActionGroup>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <utility>

#include "platform/SettingsStore.h"
#include "widgets/EditorFont.h"
#include "widgets/ErrorBox.h"

namespace qm {

namespace {

// The locale of Qt's texts that are not translations (sizes, dates, file types): the system's
// when it is of the language chosen, else the language's own.
QLocale localeOf(Language language)
{
  const QLocale::Language wanted =
      language == Language::English ? QLocale::English : QLocale::Japanese;
  const QLocale system = QLocale::system();
  return system.language() == wanted ? system : QLocale(wanted);
}

}  // namespace

TLanguage::TLanguage(QWidget* window, QString qtFolder)
    : QObject(window), qtFolder_(std::move(qtFolder))
{
  const QStringList system = QLocale::system().uiLanguages();
  current_ = startupLanguage(SettingsStore::load(kLanguageValue),
                             system.isEmpty() ? std::string() : system.constFirst().toStdString());
  install(current_);
  // The window is being built and sets its texts once it is: the notice of the install, posted
  // to it, would only set them a second time.
  QCoreApplication::removePostedEvents(window, QEvent::LanguageChange);
}

QString TLanguage::defaultQtFolder()
{
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void TLanguage::addMenu(QMenu* view)
{
  // Both captions are the same in every language, so that either reader finds the way back.
  Language1 = view->addMenu(QStringLiteral("言語 / Language(&L)"));
  Language1->setObjectName("Language1");
  auto* group = new QActionGroup(Language1);
  LangJa1 = group->addAction(QStringLiteral("日本語"));
  LangJa1->setObjectName("LangJa1");
  LangEn1 = group->addAction(QStringLiteral("English"));
  LangEn1->setObjectName("LangEn1");
  for (QAction* item : {LangJa1, LangEn1}) {
    item->setCheckable(true);
    Language1->addAction(item);
  }
  (current_ == Language::English ? LangEn1 : LangJa1)->setChecked(true);

  connectGuarded(LangJa1, &QAction::triggered, this, [this] { choose(Language::Japanese); });
  connectGuarded(LangEn1, &QAction::triggered, this, [this] { choose(Language::English); });
}

void TLanguage::choose(Language language)
{
  if (language == current_) {
    return;
  }
  current_ = language;
  install(language);
  SettingsStore::store(kLanguageValue, languageCode(language));
}

void TLanguage::install(Language language)
{
  // Every window without faces of its own follows at once, as it would start in the language;
  // the locale is in place before the windows hear of the change.
  QApplication::setFont(interfaceFont(language));
  QLocale::setDefault(localeOf(language));
  QCoreApplication::removeTranslator(&program_);
  QCoreApplication::removeTranslator(&qt_);
  if (language == Language::English) {
    // Built into the program; Qt's own texts are English without a translation.
    if (!program_.isEmpty() || program_.load(QStringLiteral(":/i18n/quillmere_en.qm"))) {
      QCoreApplication::installTranslator(&program_);
    }
  } else if (!qt_.isEmpty() || qt_.load(QStringLiteral("qtbase_ja"), qtFolder_)) {
    QCoreApplication::installTranslator(&qt_);
  }
}

}  // namespace qm
