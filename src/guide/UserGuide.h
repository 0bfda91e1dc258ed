// Help > User Guide: a window of its own with the guide in the interface's language, its
// chapters beside it and a find line; links inside the guide move in it, links out open in the
// desktop's browser. Its place and size are kept between runs.
#pragma once

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "guide/GuideBook.h"
#include "settings/StoredSettings.h"
#include "widgets/FocusFrame.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace qm {

inline constexpr double kLeastContrast = 4.5;
// A link colour that reads on the palette's page.
QColor readableLink(const QPalette& palette);

class TUserGuide : public QWidget {
  Q_OBJECT

 public:
  using OpenStore = std::function<std::unique_ptr<SettingsBackend>()>;

  // The guide in the language `language` names (asked again on every switch); its place and
  // size kept in the store openStore opens. A window of its own over parent.
  TUserGuide(std::function<Language()> language, OpenStore openStore, QWidget* parent);

  // Opens a page in the desktop's browser; false when the desktop cannot.
  std::function<bool(const QUrl&)> openPage;

  // Shows the window, raised, at the heading that carries the anchor (the top without one).
  void showSection(const QString& anchor);
  // The anchor last gone to.
  QString section() const { return section_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void retranslate();
  void fitLinks();
  void load();
  void scrollTo(const QString& anchor);
  void GuideContentsClick();
  void GuideTextLink(const QUrl& url);
  void find(bool backward);
  void storeGeometry();

  // The controls, by their objectNames.
  QListWidget* GuideContents = nullptr;
  QTextBrowser* GuideText = nullptr;
  QLineEdit* GuideFind = nullptr;
  QPushButton* GuideFindNext = nullptr;
  QPushButton* GuideFindPrevious = nullptr;
  QLabel* GuideFindLine = nullptr;

  std::function<Language()> language_;
  OpenStore openStore_;
  std::unique_ptr<GuideBook> book_;
  QString section_;
  QByteArray storedGeometry_;
  bool placed_ = false;
};

// The guide's short paragraphs as the "What's This?" texts (Shift+F1) of the controls whose
// objectNames its headings carry, in the language chosen, and the section F1 goes to.
class TGuideTexts {
 public:
  // Sets the texts on every named control of window, now and on each later retranslate().
  void cover(QWidget* window, Language language);
  void retranslate(Language language);
  // The anchor of the nearest control, from widget outwards, that has a section; a page
  // control stands for its shown page. Empty when none has.
  QString sectionOf(const QWidget* widget, Language language);

 private:
  const GuideBook& book(Language language);
  void describe(QWidget* window);

  std::unique_ptr<GuideBook> book_;
  std::vector<QPointer<QWidget>> windows_;
};

}  // namespace qm
