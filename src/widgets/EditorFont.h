// The editor's font: "ＭＳ Ｐゴシック" where it is installed, else its metric twin IPAPGothic
// (Debian's fonts-ipafont-gothic), else IPAGothic.
#pragma once

#include <QFont>

namespace qm {

inline QFont editorFont(int pixelSize)
{
  QFont font;
  font.setFamilies({"ＭＳ Ｐゴシック", "IPAPGothic", "IPAGothic"});
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace qm
