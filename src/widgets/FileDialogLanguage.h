// Qt's own file dialog in the language chosen. Its texts follow Qt's translation and the file
// types the default locale, which the language sets; the file list formats sizes and dates with
// the system's locale, which a program cannot change, and its places keep the names they were
// given. Made to follow here: the sizes and dates shown in the default locale, the places named
// again on a switch, and the program's own texts given again.
#pragma once

#include <functional>

class QFileDialog;

namespace qm {

// For a dialog of Qt's own (QFileDialog::DontUseNativeDialog set). `retranslate` gives the
// dialog its title and filters, now and after every switch.
void followLanguage(QFileDialog& dialog, std::function<void()> retranslate = {});

}  // namespace qm
