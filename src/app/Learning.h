// MIDI Learn in the window: the context entries "MIDI Learn" and "Forget MIDI Learn" of the
// controls, the control waiting for a controller, the bound controllers moving their controls
// as the user would, MIDI > Controller Assignments and Controller Pick-up, and the stored
// bindings.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "learn/Bindings.h"
#include "midi/Messages.h"

class QAction;
class QMenu;
class QWidget;

namespace qm {

class MidiInPort;
class TControllerList;

class TLearning : public QObject {
  Q_OBJECT

 public:
  // What the window does for a target: its value now, and a move of it as the user's own.
  class Targets {
   public:
    virtual ~Targets() = default;
    virtual int targetValue(const LearnTarget& target) const = 0;
    // Stores, sends, shows and reports the value as a move of the target's control would.
    virtual void moveTarget(const LearnTarget& target, int value) = 0;
    // The next change is an undo step of its own.
    virtual void endEditRun() = 0;
  };

  // Builds its items into the end of the MIDI menu and reads the stored bindings.
  TLearning(Targets& targets, MidiInPort& input, QMenu* midi, QWidget* window);
  ~TLearning() override;

  void retranslate();

  // A control that offers MIDI Learn in its context menu; `target` names what it moves at the
  // moment the user chooses an entry (an effect control: that of the selected effect).
  void addControl(QWidget* control, std::function<LearnTarget()> target);

  // The two entries for target, into a context menu; `mark` shows or clears the waiting state
  // of whatever stands for the target.
  void addEntries(QMenu& menu, const LearnTarget& target, std::function<void(bool)> mark);

  // Waits for the next learnable Control Change for target (or stops waiting, when it already
  // does for it); Escape cancels.
  void learn(const LearnTarget& target, std::function<void(bool)> mark);
  void cancel();
  bool waiting() const { return waitingFor_.has_value(); }
  void forget(const LearnTarget& target);

  // A message the input received, on the window's thread: true when it was a learnable Control
  // Change that was learned or moved its target (or that pick-up held back).
  bool received(Bytes message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Controllers1Click();
  void LearnPickup1Click(bool on);
  void markControl(QWidget* control, bool waiting);
  void changed();
  void applyBindings();

  QAction* Controllers1 = nullptr;
  QAction* LearnPickup1 = nullptr;
  QPointer<TControllerList> ControllerList;

  Targets& targets_;
  MidiInPort& input_;
  QWidget* window_;
  Bindings bindings_;
  std::optional<LearnTarget> waitingFor_;
  std::function<void(bool)> mark_;
  // The controller whose moves make the undo step now being made.
  std::optional<Controller> moving_;
  std::optional<int> movedTo_;  // the value its last move left
};

}  // namespace qm
