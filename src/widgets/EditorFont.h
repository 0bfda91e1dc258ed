// The program's faces, all named rather than left to the generic families ("Sans Serif",
// "monospace"): fontconfig resolves those by the system's locale, whatever language was chosen,
// and for Japanese to the monospaced IPAGothic, whose Latin letters fill their half-width cells
// and run together at 12 px ("mm" drawn as one block).
//
// The editor face, for the main window and the About dialog in both languages, whose fixed
// places are measured for it: "ＭＳ Ｐゴシック" where it is installed, else its metric twin
// IPAPGothic (Debian's fonts-ipafont-gothic), else IPAGothic.
// The interface face of each language, for every other window (the monitor, the tone picker,
// menus, message boxes, Qt's dialogs): in Japanese the editor face; in English Arial, else its
// metric twin Liberation Sans, else DejaVu Sans, with the Japanese faces after them for the
// Japanese names an English window may show (devices, files).
#pragma once

#include <QFont>
#include <QStringList>

#include "language/LanguageRule.h"

namespace qm {

// The editor face at a pixel size.
QFont editorFont(int pixelSize);

// The application's font in `language`: the desktop's size and style in the language's
// interface face. Every window and control without a face of its own takes it, and follows
// when it is set again on a switch.
QFont interfaceFont(Language language);

// Latin captions that read the same in both languages ("Tr.Multi"): Arial or its twins.
QFont latinFont(int pixelSize);

// Lists of bytes and times: a Latin fixed-pitch face at the desktop's size, the Japanese
// monospaced faces after it for the Japanese names in them; the same in both languages.
QFont fixedFont();

}  // namespace qm
