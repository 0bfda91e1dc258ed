// MIDI > Controller Assignments: the bindings of MIDI Learn as a table (controller, channel and
// the target in words), with buttons to forget the selected ones or all of them.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "learn/Bindings.h"

class QPushButton;
class QTableWidget;

namespace qm {

class TControllerList : public QDialog {
  Q_OBJECT

 public:
  // `list` gives the bindings whenever the table is made; `forget` removes some of them.
  TControllerList(std::function<std::vector<Binding>()> list,
                  std::function<void(const std::vector<Controller>&)> forget, QWidget* parent);

  // The table made again from the bindings now.
  void refresh();

  // The target in words: "Level (shown part)", "CH05 Panpot", "FX1 Balance 1".
  static QString targetText(const LearnTarget& target);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  void ForgetControllerClick();
  void ForgetAllControllersClick();
  void showButtons();

  QTableWidget* ControllerTable = nullptr;
  QPushButton* ForgetController = nullptr;
  QPushButton* ForgetAllControllers = nullptr;
  QPushButton* close_ = nullptr;

  std::function<std::vector<Binding>()> list_;
  std::function<void(const std::vector<Controller>&)> forget_;
  std::vector<Binding> shown_;  // by row
};

}  // namespace qm
