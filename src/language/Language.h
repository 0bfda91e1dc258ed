// The interface language of the whole program: the translations it installs, the start-up
// choice, and View > "言語 / Language" with its two items.
#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

#include "language/LanguageRule.h"

class QAction;
class QMenu;

namespace qm {

class TLanguage : public QObject {
  Q_OBJECT

 public:
  // Installs the start-up language's translations (see startupLanguage()) before `window`
  // sets its texts. Qt's own Japanese texts are read from qtFolder; without them Qt's texts
  // stay English.
  explicit TLanguage(QWidget* window, QString qtFolder = defaultQtFolder());

  static QString defaultQtFolder();

  Language current() const { return current_; }

  // Builds the "言語 / Language" submenu into view: "日本語" and "English", each in its own
  // language, the current one checked.
  void addMenu(QMenu* view);

  // Switches every text of the program at once (windows follow through LanguageChange) and
  // stores the choice. Nothing else changes and nothing is sent.
  void choose(Language language);

 private:
  void install(Language language);

  // The menu and its items, by their objectNames.
  QMenu* Language1 = nullptr;
  QAction* LangJa1 = nullptr;
  QAction* LangEn1 = nullptr;

  QString qtFolder_;
  QTranslator program_;
  QTranslator qt_;
  Language current_ = Language::Japanese;
};

}  // namespace qm
