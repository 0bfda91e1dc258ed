#include "monitor/TestNote.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPushButton>

#include "contracts/EditListener.h"
#include "midi/MidiOutPort.h"
#include "widgets/ErrorBox.h"

namespace qm {

namespace {

constexpr int kMenuNoteMs = 500;

}  // namespace

TTestNote::TTestNote(MidiOutPort& port, Send send, Channel channel, QWidget* panel, QObject* parent)
    : QObject(parent), port_(port), send_(std::move(send)), channel_(std::move(channel))
{
  // Right of "Tick", the one free place in the panel's first row.
  TestNote = new QPushButton(QStringLiteral("♪"), panel);
  TestNote->setObjectName("TestNote");
  TestNote->setGeometry(345, 4, 21, 22);
  retranslate();
  TestNote->installEventFilter(this);

  menuNote_.setSingleShot(true);
  menuNote_.setInterval(kMenuNoteMs);

  // pressed and released come in pairs for the mouse and for Space on the focused button.
  connectGuarded(TestNote, &QPushButton::pressed, this, &TTestNote::TestNotePress);
  connectGuarded(TestNote, &QPushButton::released, this, &TTestNote::TestNoteRelease);
  connectGuarded(&menuNote_, &QTimer::timeout, this, &TTestNote::stop);
}

TTestNote::~TTestNote()
{
  TestNote->removeEventFilter(this);
  try {
    stop();
  } catch (...) {
    // Going away: there is no one left to tell of a failed Note Off.
  }
}

void TTestNote::TestNotePress()
{
  if (edits_ != nullptr) {
    edits_->otherAction();
  }
  menuNote_.stop();
  start();
}

void TTestNote::TestNoteRelease()
{
  stop();
}

void TTestNote::TestNote1Click()
{
  start();
  menuNote_.start();
}

void TTestNote::retranslate()
{
  TestNote->setToolTip(tr("テストノート (押している間だけ鳴ります)"));
  TestNote->setAccessibleName(tr("テストノート"));
}

bool TTestNote::eventFilter(QObject* watched, QEvent* event)
{
  if (watched != TestNote) {
    return QObject::eventFilter(watched, event);
  }
  // A button held down loses its press without a release when the focus leaves it (another
  // window comes up): the note ends there.
  if (event->type() == QEvent::FocusOut && TestNote->isDown() &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    guarded(TestNote, [this] { stop(); });
  } else if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  return QObject::eventFilter(watched, event);
}

// One test note at a time: a new one ends the one before.
void TTestNote::start()
{
  stop();
  const int channel = channel_();
  if (send_(testNoteOn(channel))) {
    sounding_ = Sounding{channel, port_.session()};
  }
}

// The Note Off goes where the Note On went, on its channel. A reset since then (Init, the switch,
// a new pick, exit) has silenced the note already, and the port may lead elsewhere now.
void TTestNote::stop()
{
  const std::optional<Sounding> sounding = std::exchange(sounding_, std::nullopt);
  if (sounding && sounding->session == port_.session()) {
    send_(testNoteOff(sounding->channel));
  }
}

}  // namespace qm
