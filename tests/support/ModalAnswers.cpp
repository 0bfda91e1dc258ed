#include "ModalAnswers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

#include "WidgetTestKit.h"

namespace qm::test {

namespace {

QString iconName(const QMessageBox& box)
{
  switch (box.icon()) {
    case QMessageBox::Information:
      return "Information";
    case QMessageBox::Question:
      return "Question";
    case QMessageBox::Warning:
      return "Warning";
    case QMessageBox::Critical:
      return "Critical";
    case QMessageBox::NoIcon:
      break;
  }
  return "Plain";
}

}  // namespace

bool bringToFront(QWidget& window)
{
  window.activateWindow();
  return QTest::qWaitFor(
      [&window] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 2000);
}

DialogAnswer chooseFile(const QString& name)
{
  return [name](QFileDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    if (field == nullptr || buttons == nullptr) {
      return;
    }
    // The user's typing goes to the dialog in front, and to its name field.
    if (!bringToFront(dialog)) {
      return;
    }
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, name);
    // The completer's list of names like the one typed would take the click on the button.
    if (QCompleter* completer = field->completer()) {
      completer->popup()->hide();
    }
    for (QAbstractButton* button : buttons->buttons()) {
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
  };
}

DialogAnswer chooseFile(const QString& filter, const QString& name)
{
  return [filter, name](QFileDialog& dialog) {
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    if (types == nullptr || !pickEntry(types, filter)) {
      return;
    }
    // The list takes in the files of the new filter in the background, and the dialog accepts
    // an existing file only once it is listed: the name is typed when the file shows, as a user
    // sees it there.
    const QFileInfo file(QDir(dialog.directory()).absoluteFilePath(name));
    auto* list = dialog.findChild<QListView*>("listView");
    if (file.exists() && list != nullptr) {
      // A file that never shows is typed all the same: the dialog then refuses it, which the
      // test sees.
      (void)QTest::qWaitFor(
          [list, shown = file.fileName()] {
            const QAbstractItemModel* model = list->model();
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
              if (model->index(row, 0, list->rootIndex()).data().toString() == shown) {
                return true;
              }
            }
            return false;
          },
          2000);
    }
    chooseFile(name)(dialog);
  };
}

ModalAnswers::ModalAnswers(std::deque<DialogAnswer> dialogs,
                           std::deque<QMessageBox::StandardButton> buttons)
    : answers_(std::move(dialogs)), buttons_(std::move(buttons))
{
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { poll(); });
  timer_.start(20);
}

void ModalAnswers::poll()
{
  QWidget* modal = QApplication::activeModalWidget();
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    if (!box->isVisible()) {
      return;
    }
    boxes << QString("%1 %2: %3").arg(iconName(*box), box->windowTitle(), box->text());
    QAbstractButton* button = box->defaultButton();
    if (!buttons_.empty()) {
      button = box->button(buttons_.front());
      buttons_.pop_front();
    }
    if (button == nullptr) {
      button = box->escapeButton();
    }
    if (button != nullptr) {
      button->click();
    } else {
      box->reject();
    }
    return;
  }
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  // While an answer runs, only the boxes it brings up are answered.
  if (answering_ || dialog == nullptr || !dialog->isVisible()) {
    return;
  }
  answering_ = true;
  auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
  dialogs << QString("%1 %2 [%3] %4")
                 .arg(dialog->objectName(), dialog->directory().absolutePath(),
                      field != nullptr ? field->text() : QString("?"),
                      dialog->selectedNameFilter());
  DialogAnswer answer;
  if (!answers_.empty()) {
    answer = std::move(answers_.front());
    answers_.pop_front();
  }
  // Answered from a timer of its own: a timer does not fire again while its slot runs, and this
  // one has to stay free for the boxes that come up during the answer.
  QTimer::singleShot(0, dialog, [this, dialog, answer] {
    if (answer) {
      answer(*dialog);
    }
    if (dialog->isVisible()) {
      dialog->reject();
    }
    answering_ = false;
  });
}

}  // namespace qm::test
