// A web page opened in the desktop's browser, or, where the desktop cannot, its address shown
// selectable in a message box, so the user can copy it.
#pragma once

#include <QUrl>
#include <functional>

class QWidget;

namespace qm {

// opener answers false when the desktop says it cannot open the page.
void openPageOrSay(const std::function<bool(const QUrl&)>& opener, const QUrl& url,
                   QWidget* parent);

}  // namespace qm
