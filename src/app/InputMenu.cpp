/*
 * Builds the input side of the MIDI menu and keeps the menu items, the input port and the stored
 * settings in step. The constructor reads the stored choices and hands them to the port, while the
 * stored input itself is opened later, by start(). A click goes to the port first and to the
 * settings last. The input submenu is rebuilt whole from the port's entries by fillInputs(), so
 * whatever changes those entries has to call it next. The port's wake call becomes the
 * messagesWaiting signal through a queued call.
 */
#include "app/InputMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <string_view>
#include <utility>

#include "midi/MidiInPort.h"
#include "monitor/MonitorModel.h"
#include "platform/SettingsStore.h"
#include "widgets/ErrorBox.h"

namespace qm {

namespace {

// The shown name of the virtual input entries; the settings keep the untranslated one.
constexpr const char* kVirtualText = QT_TRANSLATE_NOOP("qm::TInputMenu", "Quillmere (仮想ポート)");
// fillInputs() cuts this text off the front of an entry's name by its length, so the two must stay
// the same, character for character.
static_assert(std::string_view(kVirtualText) == kVirtualPortEntry);

// The item is made without a text: retranslate() sets it, at the start and on each change of
// language.
QAction* switchItem(QMenu* menu, const char* name, bool on)
{
  QAction* item = menu->addAction(QString());
  item->setObjectName(name);
  item->setCheckable(true);
  item->setChecked(on);
  return item;
}

}  // namespace

TInputMenu::TInputMenu(MidiInPort& input, QMenu* midi, QObject* parent)
    : QObject(parent), input_(input)
{
  channel_ = storedGlobalChannel(SettingsStore::load(kGlobalChannelValue));
  GlobalChannel1 = midi->addMenu(QString());
  GlobalChannel1->setObjectName("GlobalChannel1");
  channels_ = new QActionGroup(GlobalChannel1);
  for (int channel = 1; channel <= kGlobalChannels; ++channel) {
    QAction* item = channels_->addAction(QString::number(channel));
    item->setObjectName(QString("GlobalChannel1_%1").arg(channel));
    item->setCheckable(true);
    item->setChecked(channel == channel_);
    GlobalChannel1->addAction(item);
    connectGuarded(item, &QAction::triggered, this,
                   [this, channel] { GlobalChannel1Click(channel); });
  }
  midi->addSeparator();
  MidiIn1 = midi->addMenu(QString());
  MidiIn1->setObjectName("MidiIn1");
  FollowInput1 =
      switchItem(midi, "FollowInput1", SettingsStore::load(kFollowInputValue).value_or(true));
  MidiThru1 = switchItem(midi, "MidiThru1", SettingsStore::load(kMidiThruValue).value_or(false));
  ThruToPart1 =
      switchItem(midi, "ThruToPart1", SettingsStore::load(kThruToPartValue).value_or(true));
  // These two belong to this object and not to the submenu, so MidiIn1->clear() takes them out of
  // the list without deleting them.
  for (auto [item, name] : {std::pair{&DroppedMalformed1, "DroppedMalformed1"},
                            std::pair{&DroppedOverflow1, "DroppedOverflow1"}}) {
    *item = new QAction(this);
    (*item)->setObjectName(name);
    (*item)->setEnabled(false);
  }
  input_.setGlobalChannel(channel_);
  input_.setFollow(FollowInput1->isChecked());
  // Needs every item made above: it also fills the input list, which sets the texts of the two
  // dropped-message items.
  retranslate();
  fillInputs();

  connectGuarded(MidiIn1, &QMenu::aboutToShow, this, &TInputMenu::refresh);
  connectGuarded(FollowInput1, &QAction::triggered, this, &TInputMenu::FollowInput1Click);
  connectGuarded(MidiThru1, &QAction::triggered, this, &TInputMenu::MidiThru1Click);
  connectGuarded(ThruToPart1, &QAction::triggered, this, &TInputMenu::ThruToPart1Click);
  // From the driver's thread: one look per batch, on the window's.
  input_.setWake([self = QPointer<TInputMenu>(this)] {
    QMetaObject::invokeMethod(
        self,
        [self] {
          if (self)
            emit self->messagesWaiting();
        },
        Qt::QueuedConnection);
  });
  applyThru();
}

TInputMenu::~TInputMenu()
{
  // The wake call points back to this object, and the port is only referenced here, so it must not
  // keep the call.
  input_.setWake(nullptr);
}

void TInputMenu::retranslate()
{
  GlobalChannel1->setTitle(tr("グローバルチャンネル(&G)"));
  MidiIn1->setTitle(tr("MIDI入力(&I)"));
  FollowInput1->setText(tr("受信した変更を反映(&F)"));
  MidiThru1->setText(tr("MIDIスルー(&T)"));
  ThruToPart1->setText(tr("スルーを表示中のパートへ(&D)"));
  // The list has translated parts too: "(None)", the virtual inputs and the mark for a closed
  // port.
  fillInputs();
}

void TInputMenu::start()
{
  const std::optional<std::string> stored = SettingsStore::load(kMidiInNameValue);
  // An empty stored name, which MidiIn1Click() writes when the port has no chosen name, counts as
  // nothing stored.
  input_.enumerate(stored && !stored->empty() ? stored : std::nullopt);
  fillInputs();
}

void TInputMenu::refresh()
{
  input_.refresh();
  fillInputs();
}

// "(None)", the ports, the chosen one marked while it is not open (gone, or not to be opened),
// the virtual inputs; checkable, one of them checked.
void TInputMenu::fillInputs()
{
  MidiIn1->clear();
  // The items of the list before go with their group.
  delete std::exchange(inputs_, new QActionGroup(MidiIn1));
  QActionGroup* group = inputs_;
  const auto& entries = input_.entries();
  // A negative choice is shown as entry 0, so one item is checked even then. Entry 0 cannot count
  // as closed.
  const int chosen = input_.chosen() < 0 ? 0 : input_.chosen();
  const bool closed = chosen >= 1 && !input_.isOpen();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PortEntry& entry = entries[i];
    const QString name = QString::fromStdString(entry.name);
    QString shown;
    switch (entry.kind) {
      case PortEntry::Kind::None:
        shown = tr("(なし)");
        break;
      case PortEntry::Kind::Device:
      case PortEntry::Kind::Gone:
        shown = name;
        break;
      case PortEntry::Kind::Virtual:
        // Keeps what follows the base name. The length is that of the QString, 17 characters, not
        // the 27 bytes of the UTF-8 text: an entry ending in " 2" after the base name shows the
        // translated name and then " 2".
        shown = tr(kVirtualText) + name.mid(QString::fromUtf8(kVirtualText).size());
        break;
    }
    if (entry.kind == PortEntry::Kind::Gone || (static_cast<int>(i) == chosen && closed)) {
      shown += tr(" (切断)");
    }
    QAction* item = group->addAction(shown);
    item->setCheckable(true);
    item->setChecked(static_cast<int>(i) == chosen);
    MidiIn1->addAction(item);
    // The click carries the entry's index, which is right only for the list these items were made
    // from.
    connectGuarded(item, &QAction::triggered, this,
                   [this, entry = static_cast<int>(i)] { MidiIn1Click(entry); });
  }
  if (malformed_ + overflow_ > 0) {
    MidiIn1->addSeparator();
    MidiIn1->addAction(DroppedMalformed1);
    MidiIn1->addAction(DroppedOverflow1);
  }
  showDropped();
}

// Listed after the inputs once something was dropped: out of sight while the input works as it
// should.
void TInputMenu::countDropped()
{
  const MidiInPort::Dropped dropped = input_.takeDropped();
  if (dropped.malformed + dropped.overflow == 0) {
    return;
  }
  // Looked at before the counts are added. The first loss needs the list made again, as the two
  // items are not in it yet; later ones only change the texts. With 2 malformed messages and then
  // 3, the first call refills the list and the second just shows 5.
  const bool first = malformed_ + overflow_ == 0;
  malformed_ += dropped.malformed;
  overflow_ += dropped.overflow;
  if (first) {
    fillInputs();
  } else {
    showDropped();
  }
}

void TInputMenu::showDropped()
{
  DroppedMalformed1->setText(
      MonitorModel::droppedText(Incoming::Deed::Malformed, static_cast<int>(malformed_)));
  DroppedOverflow1->setText(
      MonitorModel::droppedText(Incoming::Deed::Overflow, static_cast<int>(overflow_)));
  // Both items are in the list once either count is above zero; the one still at zero is hidden.
  DroppedMalformed1->setVisible(malformed_ > 0);
  DroppedOverflow1->setVisible(overflow_ > 0);
}

void TInputMenu::setShownPart(int part)
{
  // Kept while Thru to the shown part is off as well, so that switching it on uses the part shown
  // at that moment.
  shownPart_ = part;
  applyThru();
}

void TInputMenu::setOutputOn(bool on)
{
  input_.setOutputOn(on);
}

void TInputMenu::applyThru()
{
  input_.setThru(MidiThru1->isChecked());
  // No channel is given while the switch is off; part 0 is a real value and could not stand for
  // that.
  input_.setThruChannel(ThruToPart1->isChecked() ? std::optional(shownPart_) : std::nullopt);
}

// The choice holds even when the store refuses it.
void TInputMenu::GlobalChannel1Click(int channel)
{
  // Clicking the item already checked triggers it again; nothing is announced or stored then.
  if (channel == channel_) {
    return;
  }
  channel_ = channel;
  input_.setGlobalChannel(channel);
  emit globalChannelChosen(channel);
  SettingsStore::store(kGlobalChannelValue, channel);
}

// The counts start again with the input picked; what the one before dropped goes with it.
void TInputMenu::MidiIn1Click(int entry)
{
  input_.choose(entry);
  // The result is dropped on purpose: taking the counts keeps the next countDropped() from adding
  // the former input's losses to the new one's.
  input_.takeDropped();
  malformed_ = 0;
  overflow_ = 0;
  fillInputs();
  // Stored by name, not by index, since an index means something only within the present list.
  SettingsStore::store(kMidiInNameValue, input_.chosenName().value_or(std::string()));
}

void TInputMenu::FollowInput1Click(bool on)
{
  input_.setFollow(on);
  SettingsStore::store(kFollowInputValue, on);
}

void TInputMenu::MidiThru1Click(bool on)
{
  // The item has its new state by the time triggered arrives, so applyThru() can read it from
  // there.
  applyThru();
  SettingsStore::store(kMidiThruValue, on);
}

void TInputMenu::ThruToPart1Click(bool on)
{
  applyThru();
  SettingsStore::store(kThruToPartValue, on);
}

}  // namespace qm
