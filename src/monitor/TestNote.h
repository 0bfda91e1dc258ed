// The test note: the "♪" button in the bottom panel sounds C4 on the shown part's channel while
// it is held, and MIDI > Test Note sounds it for half a second. Every Note On that went out gets
// its Note Off, from the same port session.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "midi/Messages.h"

class QPushButton;
class QWidget;

namespace qm {

class EditListener;
class MidiOutPort;

class TTestNote : public QObject {
  Q_OBJECT

 public:
  // Hands one message to the output through the "MIDI" switch; true when it reached an open
  // port.
  using Send = std::function<bool(Bytes)>;
  // The channel of the part shown, 0-15.
  using Channel = std::function<int()>;

  // Builds the button into the bottom panel.
  TTestNote(MidiOutPort& port, Send send, Channel channel, QWidget* panel, QObject* parent);
  // A note still sounding ends here, while `send` can still reach the port; the button, which
  // may outlive this, no longer reports to it.
  ~TTestNote() override;

  // MIDI > Test Note: the note for half a second.
  void TestNote1Click();

  // Told of each press of the button (the undo history); none until the window sets it.
  void setEditListener(EditListener* listener) { edits_ = listener; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void retranslate();
  void TestNotePress();
  void TestNoteRelease();
  void start();
  void stop();

  struct Sounding {
    int channel;
    std::uint64_t session;
  };

  // The control, by its objectName.
  QPushButton* TestNote = nullptr;

  MidiOutPort& port_;
  Send send_;
  Channel channel_;
  EditListener* edits_ = nullptr;
  std::optional<Sounding> sounding_;
  QTimer menuNote_;
};

}  // namespace qm
