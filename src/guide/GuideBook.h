// The user guide as the program reads it: its HTML in one language from the resources, its
// sections for the contents, and the short paragraph under each heading, which is also the
// "What's This?" text of the controls the heading names.
#pragma once

#include <QHash>
#include <QString>
#include <QUrl>
#include <vector>

#include "language/LanguageRule.h"

namespace qm {

struct GuideSection {
  QString anchor;
  QString title;
};

class GuideBook {
 public:
  explicit GuideBook(Language language);

  static QUrl urlOf(Language language);

  Language language() const { return language_; }
  QUrl url() const { return urlOf(language_); }
  const QString& html() const { return html_; }
  // The chapters, in their order.
  const std::vector<GuideSection>& sections() const { return sections_; }
  // Whether a heading carries the anchor (a control's objectName or a chapter's name).
  bool has(const QString& anchor) const { return shortTexts_.contains(anchor); }
  // The paragraph under the heading that carries the anchor, as rich text; empty without one.
  QString shortText(const QString& anchor) const { return shortTexts_.value(anchor); }
  // The first anchor of the heading that carries this one: the name of its section.
  QString headingOf(const QString& anchor) const { return headings_.value(anchor); }

 private:
  Language language_;
  QString html_;
  std::vector<GuideSection> sections_;
  QHash<QString, QString> shortTexts_;
  QHash<QString, QString> headings_;
};

}  // namespace qm
