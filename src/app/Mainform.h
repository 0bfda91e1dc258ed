// The main window: page control, top-row buttons, bottom panel, menu, and the handlers that
// tie them to the MIDI output.
#pragma once

#include <QMainWindow>
#include <cstdint>

#include "app/EditorHost.h"
#include "midi/MidiOutPort.h"
#include "multi/MultiPage.h"
#include "record/RecList.h"
#include "settings/StoredSettings.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace qm {

class TEffectPage;
class TOKRightDlg;
class TSaveDialog;
class TUpDown;

class TForm1 : public QMainWindow, public EditorHost {
  Q_OBJECT

 public:
  explicit TForm1(MidiBackend& backend, QWidget* parent = nullptr);

  void ParaOut(int param, int value) override;
  const ParaMsgBytes& ParaMsg() const override { return ParaMsg_; }
  void setSelect(const QString& text) override;
  void saveSettings() override;

  // Sends one System Exclusive message while the "MIDI" switch is on.
  void ExcOut(Bytes message);

  // The controls, named as in the window's design.
  QTabWidget* PC = nullptr;
  TMultiPage* Part = nullptr;
  TEffectPage* Effect = nullptr;
  QFrame* Ctrl = nullptr;
  QLabel* Select = nullptr;
  QLabel* REST = nullptr;
  TUpDown* UD1 = nullptr;
  QLabel* GTInput = nullptr;
  QCheckBox* EXC_SW = nullptr;
  QComboBox* Midi_out = nullptr;
  QProgressBar* Rest_Bar = nullptr;
  QPushButton* PageP = nullptr;
  QPushButton* PageM = nullptr;
  QPushButton* PInit = nullptr;
  QPushButton* Rec1 = nullptr;
  QAction* New1 = nullptr;
  QAction* SMF1 = nullptr;
  QAction* prt_out = nullptr;
  QAction* Exit1 = nullptr;
  QAction* About1 = nullptr;
  TOKRightDlg* OKRightDlg = nullptr;
  TSaveDialog* SaveDialog2 = nullptr;
  TSaveDialog* SaveDialog3 = nullptr;

  MidiOutPort port;

  // The recorded parameter changes, and the tick the next ones get (the position of UD1).
  qm::RecList RecList;
  std::uint8_t RecTick = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildFrame();
  void buildMenu();
  void FormCreate();
  void fillDeviceList();
  void applyOpenResult(bool failed);
  void showFailedOpen();

  void Midi_outChange(int index);
  void EXC_SWClick();
  void PInitClick();
  void PCChange();
  void fitToPage(int pageHeight);
  void About1Click();
  void Exit1Click();

  // The record list and its exports, in src/record/RecordHandlers.cpp.
  void buildRecording();
  void Rec1Click();
  void ParaRec();
  void UD1Click(int position);
  void New1Click();
  void SMF1Click();
  void prt_outClick();
  void Export_SMF();
  void Export_Prt();

  Settings settings_;
  bool shownBefore_ = false;
  ParaMsgBytes ParaMsg_ = kParaMsgStart;
};

}  // namespace qm
