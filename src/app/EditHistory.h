// The undo history of the setup: one step for each value the user changes on the pages, one for
// "Init" and one for each opened setup, the newest 1,000 kept for the whole run. Edit > Undo and
// Redo put a step's values back through the pages' own controls, after going where the user
// would have gone to change them, so that the instrument ends up with what the window shows.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <optional>

#include "setup/Setup.h"
#include "widgets/EditListener.h"

class QAction;

namespace qm {

class TForm1;

class EditHistory : public QObject, public EditListener {
  Q_OBJECT

 public:
  static constexpr int kLimit = 1000;

  // Listens to the window's pages and to the user's other actions; keeps undo and redo
  // enabled while there is a step for them, and named after it.
  // Made after the pages, which it outlives as a later child of the window.
  EditHistory(TForm1& window, QAction* undo, QAction* redo);
  ~EditHistory() override;

  void valueEdited(int param, int before, int after) override;
  void partReset(int part, const PartValues& before, const PartValues& after) override;
  // An opened setup replaced before with after.
  void setupOpened(const Setup& before, const Setup& after);

  // Any user action but a change of the parameter being changed: the next change is a step of
  // its own.
  void endMerge();

  // Edit > Undo and Edit > Redo.
  void Undo1Click();
  void Redo1Click();

  // The two items' texts in the language now chosen.
  void retranslate();

  // The steps, oldest first.
  const QUndoStack& steps() const { return stack_; }

 private:
  class Step;
  class ValueStep;
  class ResetStep;
  class SetupStep;

  void step(void (QUndoStack::*move)());
  void showSteps();
  void listenForOtherActions();

  // What the user would do to reach a step's control: the page, then the part or the effect.
  void showPart(int part);
  void showEffect(std::optional<int> effect);
  void putValue(int param, int v);
  void putPart(int part, const PartValues& values);
  void putSetup(const Setup& setup);

  TForm1& window_;
  QAction* undo_;
  QAction* redo_;
  QUndoStack stack_;
  // Where the stack stood when the texts were made: its index, its size and the newest step
  // before the index.
  struct Ends {
    int index;
    int count;
    const QUndoCommand* newest;
    bool operator==(const Ends&) const = default;
  };
  Ends ends() const;
  Ends shown_{-1, -1, nullptr};
  // Changes of one parameter merge only within a run; endMerge starts the next one.
  int run_ = 0;
  // While undo or redo puts values back, the pages' reports of them are no new steps.
  bool applying_ = false;
};

}  // namespace qm
