// The main window: page control, top-row buttons, bottom panel, menu, and the handlers that
// tie them to the MIDI output.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <memory>

#include "midi/MidiOutPort.h"
#include "multi/MultiPage.h"
#include "record/RecordPanel.h"
#include "settings/StoredSettings.h"
#include "widgets/DeviceList.h"
#include "widgets/EditorHost.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace qm {

class EditHistory;
class SetupDocument;
class MidiMonitor;
class TEffectPage;
class TLanguage;
class TOKRightDlg;
class TTestNote;

class TForm1 : public QMainWindow, public EditorHost {
  Q_OBJECT

 public:
  // The port outlives the window: controls that hold a note end it through the port when Qt
  // deletes them, after the window's own members are gone.
  explicit TForm1(MidiOutPort& port, QWidget* parent = nullptr);
  ~TForm1() override;

  void ParaOut(int param, int value) override;
  const ParaMsgBytes& ParaMsg() const override { return ParaMsg_; }
  void setSelect(const QString& text) override;
  void saveSettings() override;
  std::optional<ShownEffect> shownEffect() const override;

  // Sends one message while the "MIDI" switch is on; true when it reached an open port.
  bool ExcOut(Bytes message);

  // Opens a setup file as File > Open setup does (the program's command line).
  void openSetupFile(const QString& path);

  // The controls, by the names the handlers and the tests know them by.
  QTabWidget* PC = nullptr;
  TMultiPage* Part = nullptr;
  TEffectPage* Effect = nullptr;
  QFrame* Ctrl = nullptr;
  QLabel* Select = nullptr;
  QCheckBox* EXC_SW = nullptr;
  TDeviceList* Midi_out = nullptr;
  QPushButton* PageP = nullptr;
  QPushButton* PageM = nullptr;
  QPushButton* PInit = nullptr;
  // "Rec", "Rest", "Tick" and the record list.
  TRecordPanel* Recorder = nullptr;
  // The setup's file, the recent list and sending the whole setup.
  SetupDocument* Document = nullptr;
  QMenu* File1 = nullptr;
  // The "♪" button and MIDI > Test Note.
  TTestNote* Note = nullptr;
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
  // The undo history behind Edit > Undo and Redo.
  EditHistory* History = nullptr;
  QMenu* Midi1 = nullptr;
  QAction* SendAll1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* About1 = nullptr;
  QAction* TestNote1 = nullptr;
  QAction* RefreshPorts1 = nullptr;
  QAction* Pacing1 = nullptr;
  QAction* Monitor1 = nullptr;
  TOKRightDlg* OKRightDlg = nullptr;
  QMenu* View1 = nullptr;
  // The interface language and View > "言語 / Language".
  TLanguage* Lang = nullptr;

  MidiOutPort& port;

  // The MIDI monitor once View > MIDI Monitor made it; null before.
  MidiMonitor* monitor() const { return monitor_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void buildFrame();
  void buildMenu();
  void retranslate();
  void buildMidiMenu();
  void FormCreate();
  void startPort();
  void fillDeviceList();
  void applyOpenResult(bool failed);
  void showFailedOpen();

  void Midi_outChange(int index);
  void RefreshPorts1Click();
  void EXC_SWClick();
  void PInitClick();
  void PCChange();
  void fitToPage(int pageHeight);
  void About1Click();
  void Monitor1Click(bool shown);
  void Pacing1Click(bool on);
  void Exit1Click();

  QLabel* deviceCaption_ = nullptr;
  Settings settings_;
  bool shownBefore_ = false;
  bool portStarted_ = false;
  bool startFailed_ = false;  // the first list failed: the next refresh starts again
  ParaMsgBytes ParaMsg_ = kParaMsgStart;
  // After port: it listens to the port, so it goes first.
  std::unique_ptr<MidiMonitor> monitor_;
};

}  // namespace qm
