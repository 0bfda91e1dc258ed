#include "app/EditHistory.h"

#include <QAction>
#include <QScopedValueRollback>

#include "contracts/PageActions.h"
#include "contracts/SetupState.h"
#include "monitor/MessageMeaning.h"

namespace qm {

namespace {

// QUndoStack merges a step only into the newest one with the same id.
constexpr int kValueStepId = 1;

}  // namespace

// A step is pushed after the user's edit has been made: the first redo, which QUndoStack::push
// runs, has nothing left to do.
class EditHistory::Step : public QUndoCommand {
 public:
  explicit Step(EditHistory& history) : history_(history) {}

  // What Edit > Undo and Redo call it.
  virtual QString name() const = 0;

  // True while it is a change of param that the run's next change of it would join.
  virtual bool builds(int /*param*/, int /*run*/) const { return false; }

  void undo() final { put(false); }
  void redo() final
  {
    if (pushed_) {
      put(true);
    }
    pushed_ = true;
  }

 protected:
  // Puts the values back: the newer ones, or those from before the step.
  virtual void put(bool newer) = 0;

  EditHistory& history_;

 private:
  bool pushed_ = false;
};

class EditHistory::ValueStep final : public Step {
 public:
  ValueStep(EditHistory& history, int param, int before, int after, int run)
      : Step(history), param_(param), before_(before), after_(after), run_(run)
  {
  }

  QString name() const override { return QString::fromStdString(parameterName(param_)); }
  int id() const override { return kValueStepId; }
  bool builds(int param, int run) const override { return param == param_ && run == run_; }

  // Within one run of the same parameter the newer change joins this step; a run that ends
  // where it started leaves no step.
  bool mergeWith(const QUndoCommand* other) override
  {
    const auto* next = static_cast<const ValueStep*>(other);
    if (next->param_ != param_ || next->run_ != run_) {
      return false;
    }
    after_ = next->after_;
    setObsolete(after_ == before_);
    return true;
  }

 protected:
  void put(bool newer) override { history_.putValue(param_, newer ? after_ : before_); }

 private:
  int param_;
  int before_;
  int after_;
  int run_;
};

class EditHistory::ResetStep final : public Step {
 public:
  ResetStep(EditHistory& history, int part, const PartValues& before, const PartValues& after)
      : Step(history), part_(part), before_(before), after_(after)
  {
  }

  // "Init" is the instrument's word, the same in both languages.
  QString name() const override
  {
    return QString::fromStdString("CH" + channelText(part_) + " Init");
  }

 protected:
  void put(bool newer) override { history_.putPart(part_, newer ? after_ : before_); }

 private:
  int part_;
  PartValues before_;
  PartValues after_;
};

// A paste or reset of the parts overview: put back as it was made, part after part, without
// going to any of them.
class EditHistory::PartsStep final : public Step {
 public:
  PartsStep(EditHistory& history, PartsEdit edit, const std::vector<int>& parts,
            const PartPara& before, const PartPara& after)
      : Step(history), edit_(edit), parts_(parts), before_(before), after_(after)
  {
  }

  // "CH05 Paste" for one part, "Paste to 4 parts" for more.
  QString name() const override
  {
    const int count = static_cast<int>(parts_.size());
    if (count == 1) {
      const QString channel = QString::fromStdString(channelText(parts_.front()));
      return edit_ == PartsEdit::Paste ? EditHistory::tr("CH%1 貼り付け").arg(channel)
                                       : EditHistory::tr("CH%1 初期値に戻す").arg(channel);
    }
    return edit_ == PartsEdit::Paste ? EditHistory::tr("%n パートに貼り付け", nullptr, count)
                                     : EditHistory::tr("%n パートを初期値に戻す", nullptr, count);
  }

 protected:
  void put(bool newer) override { history_.putParts(parts_, newer ? after_ : before_); }

 private:
  PartsEdit edit_;
  std::vector<int> parts_;
  PartPara before_;
  PartPara after_;
};

class EditHistory::SetupStep final : public Step {
 public:
  SetupStep(EditHistory& history, const Setup& before, const Setup& after)
      : Step(history), before_(before), after_(after)
  {
  }

  QString name() const override { return EditHistory::tr("セットアップを開く"); }

 protected:
  void put(bool newer) override { history_.putSetup(newer ? after_ : before_); }

 private:
  Setup before_;
  Setup after_;
};

EditHistory::EditHistory(SetupState& setup, PageActions& pages, QAction* undo, QAction* redo,
                         QObject* parent)
    : QObject(parent), setup_(setup), pages_(pages), undo_(undo), redo_(redo)
{
  // Set while the stack is empty: QUndoStack takes no limit later.
  stack_.setUndoLimit(kLimit);
  connect(&stack_, &QUndoStack::indexChanged, this, &EditHistory::showSteps);
  retranslate();
}

EditHistory::~EditHistory()
{
  // The stack reports its emptying as it goes, when the menu's actions have gone already.
  disconnect(&stack_, nullptr, this, nullptr);
}

void EditHistory::valueEdited(int param, int before, int after)
{
  if (!applying_ && before != after) {
    stack_.push(new ValueStep(*this, param, before, after, run_));
  }
}

void EditHistory::partReset(int part, const PartValues& before, const PartValues& after)
{
  if (!applying_ && before != after) {
    stack_.push(new ResetStep(*this, part, before, after));
  }
}

void EditHistory::partsSet(PartsEdit edit, const std::vector<int>& parts, const PartPara& before,
                           const PartPara& after)
{
  if (!applying_ && before != after) {
    stack_.push(new PartsStep(*this, edit, parts, before, after));
  }
}

void EditHistory::setupOpened(const Setup& before, const Setup& after)
{
  if (!applying_ && before != after) {
    stack_.push(new SetupStep(*this, before, after));
  }
}

void EditHistory::otherAction()
{
  ++run_;
}

void EditHistory::valueFollowed(int param)
{
  const int index = stack_.index();
  if (index > 0 && static_cast<const Step*>(stack_.command(index - 1))->builds(param, run_)) {
    otherAction();
  }
}

void EditHistory::Undo1Click()
{
  step(&QUndoStack::undo);
}

void EditHistory::Redo1Click()
{
  step(&QUndoStack::redo);
}

void EditHistory::step(void (QUndoStack::*move)())
{
  otherAction();
  const QScopedValueRollback quiet(applying_, true);
  (stack_.*move)();
}

void EditHistory::putValue(int param, int v)
{
  if (param < kParts * kKinds) {
    pages_.goToPart(param % kParts);
  } else {
    pages_.goToEffect(effectOfParam(param));
  }
  pages_.editValue(param, v);
}

// The bars move in the order "Init" moves them; each that moves sends.
void EditHistory::putPart(int part, const PartValues& values)
{
  pages_.goToPart(part);
  for (int kind = 0; kind < kKinds; ++kind) {
    pages_.editValue(partParam(kind, part), values[static_cast<std::size_t>(kind)]);
  }
}

void EditHistory::putParts(const std::vector<int>& parts, const PartPara& values)
{
  pages_.putParts(parts, values);
}

// As an opened setup: shown whole, then sent; the page, the part and the effect stay.
void EditHistory::putSetup(const Setup& setup)
{
  setup_.showSetup(setup);
  setup_.sendSetup();
}

// The stack reports every merge as a change of its index: the texts are made again only when
// another step stands next to undo or redo, not on each change of a drag.
void EditHistory::showSteps()
{
  if (ends() != shown_) {
    retranslate();
  }
}

EditHistory::Ends EditHistory::ends() const
{
  const int index = stack_.index();
  return {index, stack_.count(), index > 0 ? stack_.command(index - 1) : nullptr};
}

void EditHistory::retranslate()
{
  shown_ = ends();
  const auto nameAt = [this](int at) {
    // Every command on the stack is one of ours; '&' would mark a mnemonic.
    QString name = static_cast<const Step*>(stack_.command(at))->name();
    return name.replace('&', "&&");
  };
  const bool canUndo = stack_.canUndo();
  const bool canRedo = stack_.canRedo();
  undo_->setEnabled(canUndo);
  redo_->setEnabled(canRedo);
  undo_->setText(canUndo ? tr("元に戻す: %1(&U)").arg(nameAt(stack_.index() - 1))
                         : tr("元に戻す(&U)"));
  redo_->setText(canRedo ? tr("やり直し: %1(&R)").arg(nameAt(stack_.index())) : tr("やり直し(&R)"));
}

}  // namespace qm
