// Answering the modal windows a feature brings up, as a user does: file dialogs and message
// boxes, driven from a timer while their exec() runs.
#pragma once

#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QFileDialog;
class QWidget;

namespace qm::test {

using DialogAnswer = std::function<void(QFileDialog&)>;

// Activates the window and waits until it has the keyboard focus itself. Qt counts a window as
// active while a dialog of its own has the focus, and the offscreen platform can leave the focus
// with a dialog or box that has closed, where a desktop gives it back.
bool bringToFront(QWidget& window);

// Types the name (or a whole path) over the dialog's name field and presses its accept button.
DialogAnswer chooseFile(const QString& name);
// Picks the filter of that text in the file-type list first.
DialogAnswer chooseFile(const QString& filter, const QString& name);

// Answers every modal window that opens while it lives, and keeps what they showed: each file
// dialog with the next of `dialogs` (Cancel once they are used up, or when the answer left it
// open), each message box with the next of `buttons` (its default button once they are used up).
class ModalAnswers {
 public:
  explicit ModalAnswers(std::deque<DialogAnswer> dialogs = {},
                        std::deque<QMessageBox::StandardButton> buttons = {});

  // "Critical Quillmere: text"; the icon is Information, Question, Warning or Critical.
  QStringList boxes;
  // "SetupSaveDialog FOLDER [name field] FILTER" as each dialog opened.
  QStringList dialogs;

 private:
  void poll();

  std::deque<DialogAnswer> answers_;
  std::deque<QMessageBox::StandardButton> buttons_;
  QTimer timer_;
  bool answering_ = false;
};

}  // namespace qm::test
