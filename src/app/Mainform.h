// The main window: page control, top-row buttons, bottom panel, menu, and the handlers that
// tie them to the MIDI output. Its pages, panels and helpers reach it only through the
// contracts it implements (contracts/); the program makes it and hands it a file to open.
#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>

#include "app/Learning.h"
#include "contracts/EditorHost.h"
#include "contracts/PageActions.h"
#include "contracts/SetupState.h"
#include "midi/MidiSession.h"
#include "settings/StoredSettings.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace qm {

class EditHistory;
class MidiMonitor;
class SetupDocument;
class TDeviceList;
class TGuideTexts;
class TEffectPage;
class TInputMenu;
class TLanguage;
class TMultiPage;
class TOKRightDlg;
class TPartsCommands;
class TPartsOverview;
class TRecordPanel;
class TTestNote;
class TUserGuide;

class TForm1 : public QMainWindow,
               public EditorHost,
               public SetupState,
               public PageActions,
               private TLearning::Targets {
  Q_OBJECT

 public:
  // The ports outlive the window: controls that hold a note end it through the output when Qt
  // deletes them, after the window's own members are gone.
  explicit TForm1(MidiSession& midi, QWidget* parent = nullptr);
  ~TForm1() override;

  // Opens a setup file as File > Open setup does (the program's command line).
  void openSetupFile(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The contracts: what the pages and panels, the setup document and the undo history reach.
  void ParaOut(int param, int value) override;
  const ParaMsgBytes& ParaMsg() const override { return ParaMsg_; }
  std::uint64_t paraCount() const override { return paraCount_; }
  void setSelect(const QString& text) override;
  void saveSettings() override;
  std::optional<ShownEffect> shownEffect() const override;
  int globalChannel() const override;

  Setup setup() const override;
  int shownPart() const override;
  void showSetup(const Setup& setup) override;
  void sendSetup() override;

  void goToPart(int part) override;
  void goToEffect(std::optional<int> effect) override;
  void editValue(int param, int value) override;
  void putParts(const std::vector<int>& parts, const PartPara& values) override;

  // What MIDI Learn moves: a bar of the part shown, a part's parameter, an effect's parameter.
  int targetValue(const LearnTarget& target) const override;
  void moveTarget(const LearnTarget& target, int value) override;
  void endEditRun() override;

  // Sends one message while the "MIDI" switch is on; true when it reached an open port.
  bool ExcOut(Bytes message);

  void buildFrame();
  void buildMenu();
  void retranslate();
  void buildMidiMenu();
  void FormCreate();
  void startPort();
  void fillDeviceList();
  QString deviceText(int entry) const;
  void showChosenDevice();
  void applyOpenResult(bool failed);
  void showFailedOpen();

  void Midi_outChange(int index);
  void RefreshPorts1Click();
  void EXC_SWClick();
  void PInitClick();
  void PCChange();
  void fitToPage(int pageHeight);
  void tellShownPart();
  void UserGuide1Click();
  void About1Click();
  void Monitor1Click(bool shown);
  void PartsOverview1Click(bool shown);
  void Pacing1Click(bool on);
  void GlobalChannelChange(int channel);
  void followInput();
  void offerLearning();
  // The module's mode change on the global channel in use.
  std::array<std::uint8_t, 8> modeChange() const;
  void Exit1Click();

  MidiSession& midi_;  // the ports below, for the monitor
  MidiOutPort& port_;
  MidiInPort& input_;

  // The controls, by their objectNames.
  QTabWidget* PC = nullptr;
  TMultiPage* Part = nullptr;
  TEffectPage* Effect = nullptr;
  QFrame* Ctrl = nullptr;
  QLabel* Select = nullptr;
  QCheckBox* EXC_SW = nullptr;
  TDeviceList* Midi_out = nullptr;
  QLabel* deviceCaption_ = nullptr;
  QPushButton* PageP = nullptr;
  QPushButton* PageM = nullptr;
  QPushButton* PInit = nullptr;
  // "Rec", "Rest", "Tick" and the record list.
  TRecordPanel* Recorder = nullptr;
  // The "♪" button and MIDI > Test Note.
  TTestNote* Note = nullptr;
  QMenu* File1 = nullptr;
  QAction* New1 = nullptr;
  QAction* OpenSetup1 = nullptr;
  QMenu* RecentSetups1 = nullptr;
  QAction* SaveSetup1 = nullptr;
  QAction* SaveSetupAs1 = nullptr;
  QAction* SMF1 = nullptr;
  QAction* prt_out = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Edit1 = nullptr;
  QAction* Undo1 = nullptr;
  QAction* Redo1 = nullptr;
  QAction* CopyPart1 = nullptr;
  QAction* PastePart1 = nullptr;
  QAction* ResetParts1 = nullptr;
  QMenu* Midi1 = nullptr;
  QAction* SendAll1 = nullptr;
  QAction* TestNote1 = nullptr;
  QAction* RefreshPorts1 = nullptr;
  QAction* Pacing1 = nullptr;
  // The global channel, the input, following and MIDI Thru.
  TInputMenu* Input = nullptr;
  // MIDI Learn, Controller Assignments and Pick-up.
  TLearning* Learn = nullptr;
  QMenu* View1 = nullptr;
  QAction* Monitor1 = nullptr;
  QAction* PartsOverview1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* UserGuide1 = nullptr;
  QAction* About1 = nullptr;
  TOKRightDlg* OKRightDlg = nullptr;

  // The setup's file and the recent list.
  SetupDocument* Document = nullptr;
  // The undo history behind Edit > Undo and Redo.
  EditHistory* History = nullptr;
  // The interface language and View > "言語 / Language".
  TLanguage* Lang = nullptr;
  // Edit > Copy Part, Paste to Parts and Reset Parts to Defaults.
  TPartsCommands* Parts = nullptr;

  Settings settings_;
  bool shownBefore_ = false;
  bool portStarted_ = false;
  bool startFailed_ = false;  // the first list failed: the next refresh starts again
  ParaMsgBytes ParaMsg_ = kParaMsgStart;
  std::uint64_t paraCount_ = 0;
  // Made by View > MIDI Monitor. After port_: it listens to the port, so it goes first.
  std::unique_ptr<MidiMonitor> monitor_;
  // Made by View > All Parts. It reads the multi page, which outlives it.
  std::unique_ptr<TPartsOverview> overview_;
  // Made by Help > User Guide.
  std::unique_ptr<TUserGuide> guide_;
  // The guide's short paragraphs as the controls' "What's This?" texts, and F1's sections.
  std::unique_ptr<TGuideTexts> guideTexts_;
};

}  // namespace qm
