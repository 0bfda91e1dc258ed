// The undo history of the setup: one step for each value the user changes on the pages or in the
// parts overview, one for "Init", one for each paste or reset of the overview and one for each
// opened setup, the newest 1,000 kept for the whole run. Edit > Undo and
// Redo put a step's values back through the pages' own controls, after going where the user
// would have gone to change them, so that the instrument ends up with what the window shows.
#pragma once

#include <QObject>
#include <QUndoStack>
#include <optional>

#include "contracts/EditListener.h"
#include "setup/Setup.h"

class QAction;

namespace qm {

class PageActions;
class SetupState;

class EditHistory : public QObject, public EditListener {
  Q_OBJECT

 public:
  static constexpr int kLimit = 1000;

  // Told of the user's actions by the pages, panels and document it listens to; puts a step
  // back through the pages (a value, "Init") or on the setup (an open). Keeps undo and redo
  // enabled while there is a step for them, and named after it.
  EditHistory(SetupState& setup, PageActions& pages, QAction* undo, QAction* redo, QObject* parent);
  ~EditHistory() override;

  void valueEdited(int param, int before, int after) override;
  void partReset(int part, const PartValues& before, const PartValues& after) override;
  void partsSet(PartsEdit edit, const std::vector<int>& parts, const PartPara& before,
                const PartPara& after) override;
  void setupOpened(const Setup& before, const Setup& after) override;
  void otherAction() override;

  // The input changed the parameter's value, shown as followed: no step of its own. It ends the
  // run only when the step being built (the newest, still merging) is of that parameter, whose
  // next change then starts from the value the input set.
  void valueFollowed(int param);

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
  class PartsStep;
  class SetupStep;

  void step(void (QUndoStack::*move)());
  void showSteps();

  // Each goes where the user would go to reach the step's controls first.
  void putValue(int param, int v);
  void putPart(int part, const PartValues& values);
  void putParts(const std::vector<int>& parts, const PartPara& values);
  void putSetup(const Setup& setup);

  SetupState& setup_;
  PageActions& pages_;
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
  // Changes of one parameter merge only within a run; any other action starts the next one.
  int run_ = 0;
  // While undo or redo puts values back, the pages' reports of them are no new steps.
  bool applying_ = false;
};

}  // namespace qm
