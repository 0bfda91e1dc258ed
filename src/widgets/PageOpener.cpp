/*
 * Tries the opener first and builds the message box only when it answers false; exec() then holds
 * the caller until the user closes the box.
 */
#include "widgets/PageOpener.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace qm {

void openPageOrSay(const std::function<bool(const QUrl&)>& opener, const QUrl& url, QWidget* parent)
{
  if (opener(url)) {
    return;
  }
  QMessageBox box(
      QMessageBox::Warning, QCoreApplication::applicationName(),
      QCoreApplication::translate(
          "qm::PageOpener", "ページを開けません。\nブラウザでこのアドレスを開いてください:\n%1")
          .arg(url.toString()),
      QMessageBox::Ok, parent);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box.exec();
}

}  // namespace qm
