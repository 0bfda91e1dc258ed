// The MIDI menu's input side: the global channel, the MIDI input, following it, MIDI Thru and
// Thru to the shown part, their stored choices, and the input port they drive.
#pragma once

#include <QObject>
#include <cstddef>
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
  // and the input closed; one back under its name is opened again.
  void refresh();

  int globalChannel() const { return channel_; }
  // Adds what the input dropped since the last look (MidiInPort::takeDropped) to what the input
  // submenu shows, counted since the input was picked.
  void countDropped();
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
  void showDropped();
  void applyThru();

  // The items, by their objectNames.
  QMenu* GlobalChannel1 = nullptr;
  QMenu* MidiIn1 = nullptr;
  QAction* FollowInput1 = nullptr;
  QAction* MidiThru1 = nullptr;
  QAction* ThruToPart1 = nullptr;
  // At the input list's end, while there is something to count: the messages dropped.
  QAction* DroppedMalformed1 = nullptr;
  QAction* DroppedOverflow1 = nullptr;

  MidiInPort& input_;
  QActionGroup* channels_ = nullptr;
  QActionGroup* inputs_ = nullptr;  // the input list's items
  int channel_ = 1;
  int shownPart_ = 0;
  std::size_t malformed_ = 0;
  std::size_t overflow_ = 0;
};

}  // namespace qm
