/*
 * Binds controllers of the MIDI input to controls of the window and moves those controls when the
 * controllers move. learn() makes one target wait, and the next Control Change to reach received()
 * is bound to it; after that, messages from a bound controller move its target. The waiting
 * target, its mark, the key filter and the port's learning flag are set together in learn() and
 * cleared together in cancel(). Every change to the bindings made here ends in changed(), which
 * passes them on and stores them.
 */
#include "app/Learning.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <utility>

#include "learn/ControllerList.h"
#include "midi/MidiInPort.h"
#include "platform/SettingsStore.h"
#include "widgets/Accessibility.h"
#include "widgets/ErrorBox.h"
#include "widgets/FocusFrame.h"

namespace qm {

namespace {

// Where a waiting control keeps its own status tip and tooltip.
constexpr const char* kOwnStatusTip = "learnOwnStatusTip";
constexpr const char* kOwnToolTip = "learnOwnToolTip";

}  // namespace

TLearning::TLearning(Targets& targets, MidiInPort& input, QMenu* midi, QWidget* window)
    : QObject(window), targets_(targets), input_(input), window_(window)
{
  bindings_ = Bindings::fromStored(SettingsStore::load(kControllersValue).value_or(TextList{}));
  midi->addSeparator();
  Controllers1 = midi->addAction(QString());
  Controllers1->setObjectName("Controllers1");
  LearnPickup1 = midi->addAction(QString());
  LearnPickup1->setObjectName("LearnPickup1");
  LearnPickup1->setCheckable(true);
  LearnPickup1->setChecked(SettingsStore::load(kLearnPickupValue).value_or(true));
  retranslate();
  connectGuarded(Controllers1, &QAction::triggered, this, &TLearning::Controllers1Click);
  connectGuarded(LearnPickup1, &QAction::triggered, this, &TLearning::LearnPickup1Click);
  // Read, not written: nothing is stored until the user changes a binding.
  applyBindings();
}

TLearning::~TLearning()
{
  // The port is only referenced here, so the state set in it is taken back: it must not go on
  // learning or holding controllers for an object that has gone.
  input_.held().setLearning(false);
  input_.held().setBound({});
}

void TLearning::retranslate()
{
  Controllers1->setText(tr("コントローラの割り当て(&A)..."));
  LearnPickup1->setText(tr("コントローラのピックアップ(&K)"));
}

// The target is asked for each time the menu opens, not once here, so one control may stand for
// different targets over time.
void TLearning::addControl(QWidget* control, std::function<LearnTarget()> target)
{
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  connectGuarded(control, &QWidget::customContextMenuRequested, this,
                 [this, control, target](const QPoint& at) {
                   auto* menu = new QMenu(control);
                   // popup() returns at once and nothing else keeps the menu, so it deletes itself
                   // when closed.
                   menu->setAttribute(Qt::WA_DeleteOnClose);
                   // The mark is used after the menu has closed, until learning ends; the control
                   // may have been deleted by then.
                   const QPointer<QWidget> marked(control);
                   addEntries(*menu, target(), [this, marked](bool waiting) {
                     if (marked) {
                       markControl(marked, waiting);
                     }
                   });
                   menu->popup(control->mapToGlobal(at));
                 });
}

// The frame, and the line as the control's status tip and tooltip, shown below it once the
// context menu has gone and the focus has come back to the window: the focus change on the way
// would hide it again.
void TLearning::markControl(QWidget* control, bool waiting)
{
  setLearnWaiting(control, waiting);
  if (!waiting) {
    control->setStatusTip(control->property(kOwnStatusTip).toString());
    control->setToolTip(control->property(kOwnToolTip).toString());
    QToolTip::hideText();
    return;
  }
  const QString line = tr("MIDIラーン: 割り当てるコントローラを動かしてください (Escで取り消し)");
  // Must run once per wait: a second call with true would save the learn line as the control's own
  // tip. learn() sees to that by cancelling first.
  control->setProperty(kOwnStatusTip, control->statusTip());
  control->setProperty(kOwnToolTip, control->toolTip());
  control->setStatusTip(line);
  control->setToolTip(line);
  constexpr int kAfterTheMenuMs = 250;
  // With the control as context, the timer does nothing if the control is deleted first.
  QTimer::singleShot(kAfterTheMenuMs, control, [control, line] {
    // Learning can end within the delay, and the tooltip would then appear for a control that no
    // longer waits.
    if (control->property(kLearnWaiting).toBool()) {
      // From the window's left edge: the line is about as wide as the window.
      const QPoint below = control->mapToGlobal(QPoint(0, control->height()));
      QToolTip::showText({control->window()->mapToGlobal(QPoint(0, 0)).x(), below.y()}, line,
                         control);
    }
  });
}

void TLearning::addEntries(QMenu& menu, const LearnTarget& target, std::function<void(bool)> mark)
{
  QAction* MidiLearn = menu.addAction(tr("MIDIラーン"));
  MidiLearn->setObjectName("MidiLearn");
  MidiLearn->setCheckable(true);
  // While nothing waits, waitingFor_ is empty and equals no target, so the item is unchecked.
  MidiLearn->setChecked(waitingFor_ == target);
  // Only a chosen input can bring the controller; a control that waits can always stop.
  MidiLearn->setEnabled(input_.chosen() >= 1 || MidiLearn->isChecked());
  QAction* MidiForget = menu.addAction(tr("MIDIラーンを解除"));
  MidiForget->setObjectName("MidiForget");
  MidiForget->setEnabled(bindings_.controllerOf(target).has_value());
  connectGuarded(MidiLearn, &QAction::triggered, this,
                 [this, target, mark] { learn(target, mark); });
  connectGuarded(MidiForget, &QAction::triggered, this, [this, target] { forget(target); });
}

void TLearning::learn(const LearnTarget& target, std::function<void(bool)> mark)
{
  // Read before cancel() empties waitingFor_. Choosing the waiting target again only stops it;
  // choosing another takes the mark off the first and puts it on the new one.
  const bool again = waitingFor_ == target;
  cancel();
  if (again) {
    return;
  }
  waitingFor_ = target;
  mark_ = std::move(mark);
  mark_(true);
  // On the whole application, so Esc is seen whichever widget has the focus.
  qApp->installEventFilter(this);
  input_.held().setLearning(true);
}

void TLearning::cancel()
{
  if (!waitingFor_) {
    return;
  }
  waitingFor_.reset();
  qApp->removeEventFilter(this);
  input_.held().setLearning(false);
  // mark_ is emptied before the call, so a cancel() made from inside it finds nothing left to do.
  if (const auto mark = std::exchange(mark_, nullptr)) {
    mark(false);
  }
}

bool TLearning::eventFilter(QObject* watched, QEvent* event)
{
  // While a popup is open, Esc is left to it and the learning goes on.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      QApplication::activePopupWidget() == nullptr) {
    guarded(window_, [this] {
      QWidget* waiting = QApplication::focusWidget();
      cancel();
      if (waiting != nullptr) {
        announce(waiting, tr("MIDIラーンを取り消しました"));
      }
    });
    // The key ends here, so the same Esc does not also reach the focused widget or close a dialog.
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void TLearning::forget(const LearnTarget& target)
{
  if (waitingFor_ == target) {
    cancel();
  }
  // Only a target that had a binding leads to a change and a write to the settings.
  if (bindings_.forget(target)) {
    changed();
  }
}

// True means the message was used here, for learning or by a bound controller; false leaves it to
// the caller.
bool TLearning::received(Bytes message)
{
  const std::optional<ControlChange> change = readControlChange(message);
  if (!change) {
    return false;
  }
  if (waitingFor_) {
    // A copy, because cancel() empties waitingFor_ before the binding is made.
    const LearnTarget target = *waitingFor_;
    cancel();
    bindings_.bind(change->controller, target, change->value);
    changed();
    // The message that makes the binding does not move the target; the controller's next one can.
    return true;
  }
  const std::optional<LearnTarget> target = bindings_.targetOf(change->controller);
  if (!target) {
    return false;
  }
  const int current = targets_.targetValue(*target);
  const std::optional<int> to =
      bindings_.move(change->controller, change->value, current, LearnPickup1->isChecked());
  if (to && *to != current) {
    // Each controller's run of moves is an undo step of its own; a change by other means in
    // between (the mouse) ends the run too.
    if (moving_ != change->controller || movedTo_ != current) {
      targets_.endEditRun();
      moving_ = change->controller;
    }
    targets_.moveTarget(*target, *to);
    // Read back instead of taking *to, so the next comparison is with the value the target really
    // has.
    movedTo_ = targets_.targetValue(*target);
  }
  // Also when nothing moved: the controller is bound, so its message counts as used even if move()
  // gave no value.
  return true;
}

// Every change of the bindings: told to MIDI Thru and to the list, and stored.
void TLearning::changed()
{
  applyBindings();
  SettingsStore::store(kControllersValue, bindings_.stored());
}

void TLearning::applyBindings()
{
  std::vector<std::pair<int, int>> held;
  for (const Binding& binding : bindings_.list()) {
    held.emplace_back(binding.controller.channel, binding.controller.number);
  }
  input_.held().setBound(held);
  // The same controller may now have another target, for which movedTo_ means nothing; the next
  // move starts a new run.
  moving_.reset();
  if (ControllerList) {
    ControllerList->refresh();
  }
}

void TLearning::Controllers1Click()
{
  // Made on first use and kept; until then applyBindings() has no list to refresh.
  if (!ControllerList) {
    ControllerList = new TControllerList([this] { return bindings_.list(); },
                                         [this](const std::vector<Controller>& controllers) {
                                           for (const Controller controller : controllers) {
                                             bindings_.forget(controller);
                                           }
                                           // Once after the loop, so removing several controllers
                                           // is stored in one write.
                                           changed();
                                         },
                                         window_);
  }
  ControllerList->refresh();
  ControllerList->open();
}

void TLearning::LearnPickup1Click(bool on)
{
  // Nothing else to tell: received() reads the item's state for each message.
  SettingsStore::store(kLearnPickupValue, on);
}

}  // namespace qm
