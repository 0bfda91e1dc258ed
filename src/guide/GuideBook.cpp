/*
 * Parses the guide's HTML once, in the constructor, into the list and maps that the accessors
 * read. If the resource does not open, html_ stays empty, no heading matches and lookups find
 * nothing.
 */
#include "guide/GuideBook.h"

#include <QFile>
#include <QRegularExpression>

namespace qm {

namespace {

QString plain(QString html)
{
  static const QRegularExpression tag("<[^>]*>");
  // Tags go first: a < decoded from an entity could otherwise be taken for the start of one.
  html.remove(tag);
  return html.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").simplified();
}

}  // namespace

QUrl GuideBook::urlOf(Language language)
{
  return QUrl(language == Language::English ? "qrc:/guide/en/index.html"
                                            : "qrc:/guide/ja/index.html");
}

// Headings are written <hN><a name="..."></a>...Title</hN>, optionally followed by
// <p class="short">: every anchor of the heading shares that paragraph.
GuideBook::GuideBook(Language language) : language_(language)
{
  // Turns qrc:/guide/en/index.html into :/guide/en/index.html, the form QFile opens.
  QFile file(":" + url().path());
  if (file.open(QIODevice::ReadOnly)) {
    html_ = QString::fromUtf8(file.readAll());
  }
  static const QRegularExpression heading(
      R"re(<h([23])>(.*?)</h\1>\s*(?:<p class="short">(.*?)</p>)?)re",
      QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression name(R"re(<a name="([^"]+)"></a>)re");
  for (auto it = heading.globalMatch(html_); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString inner = match.captured(2);
    QString heading;
    for (auto names = name.globalMatch(inner); names.hasNext();) {
      const QString anchor = names.next().captured(1);
      // With anchors A and B in one h2, A becomes the section and both map to A.
      if (heading.isEmpty()) {
        heading = anchor;
        if (match.captured(1) == "2") {
          sections_.push_back({anchor, plain(inner)});
        }
      }
      headings_.insert(anchor, heading);
      // Stored even when empty: has() asks this map whether a heading carries the anchor.
      shortTexts_.insert(anchor, match.captured(3).simplified());
    }
  }
}

}  // namespace qm
