// The MIDI menu's input side: the global channel, the MIDI input, following it, MIDI Thru and
// Thru to the shown part, their stored choices, and the input port they drive.
#pragma once

#include <QObject>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;

namespace qm {

class MidiInPort;

class TInputMenu : public QObject {
  Q_OBJECT

 public:
  // Builds the items into the end of the MIDI menu, their stored choices read.
  TInputMenu(MidiInPort& input, QMenu* midi, QObject* parent);
  ~TInputMenu() override;

  // Every text, again in the language now chosen.
  void retranslate();

  // Once the output has started: opens the stored input, by its name only.
  void start();
  // The input list made again (F5, the submenu opened): a chosen port that went away is marked
  // and the input closed.
  void refresh();

  int globalChannel() const { return channel_; }
  // Whether received changes are followed: an input is chosen and "Follow" is on.
  bool following() const;
  // The part shown on the multi page, 0-15, for Thru to the shown part.
  void setShownPart(int part);
  // The "MIDI" switch: what Thru passes is muted while it is off.
  void setOutputOn(bool on);

 signals:
  // The user chose another global channel.
  void globalChannelChosen(int channel);
  // Received messages wait in the input (MidiInPort::take), on the window's thread.
  void messagesWaiting();

 private:
  void GlobalChannel1Click(int channel);
  void MidiIn1Click(int entry);
  void FollowInput1Click(bool on);
  void MidiThru1Click(bool on);
  void ThruToPart1Click(bool on);
  void fillInputs();
  void applyThru();

  // The items, by their objectNames.
  QMenu* GlobalChannel1 = nullptr;
  QMenu* MidiIn1 = nullptr;
  QAction* FollowInput1 = nullptr;
  QAction* MidiThru1 = nullptr;
  QAction* ThruToPart1 = nullptr;

  MidiInPort& input_;
  QActionGroup* channels_ = nullptr;
  QActionGroup* inputs_ = nullptr;  // the input list's items
  int channel_ = 1;
  int shownPart_ = 0;
};

}  // namespace qm
