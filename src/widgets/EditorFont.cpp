#include "widgets/EditorFont.h"

#include <QFontDatabase>

namespace qm {

namespace {

QStringList japaneseFaces()
{
  return {"ＭＳ Ｐゴシック", "IPAPGothic", "IPAGothic"};
}

QStringList latinFaces()
{
  return {"Arial", "Liberation Sans", "DejaVu Sans"};
}

// Debian's and Windows' fixed-pitch faces, then the Japanese ones for kana and kanji.
QStringList fixedFaces()
{
  return {"DejaVu Sans Mono", "Liberation Mono", "Consolas",
          "Courier New",      "ＭＳ ゴシック",   "IPAGothic"};
}

}  // namespace

QFont editorFont(int pixelSize)
{
  QFont font;
  font.setFamilies(japaneseFaces());
  font.setPixelSize(pixelSize);
  return font;
}

// No style hint: it would go into every control's font, the main window's too, and have each
// of them matched once more at start-up (a tenth of it).
QFont interfaceFont(Language language)
{
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies(language == Language::English ? latinFaces() + japaneseFaces()
                                                 : japaneseFaces());
  return font;
}

QFont latinFont(int pixelSize)
{
  QFont font;
  font.setFamilies(latinFaces());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

QFont fixedFont()
{
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setFamilies(fixedFaces());
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace qm
