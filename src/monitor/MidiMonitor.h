// The MIDI monitor: a window of its own listing every message the program hands to the MIDI
// output, with what became of it and what it means, and on a second tab the record list.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "monitor/MonitorFeed.h"
#include "monitor/MonitorModel.h"
#include "monitor/RecordModel.h"
#include "settings/StoredSettings.h"

class QFileDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qm {

class MidiOutPort;

class MidiMonitor : public QWidget {
  Q_OBJECT

 public:
  using OpenStore = std::function<std::unique_ptr<SettingsBackend>()>;

  // Listens to port while shown and not paused, until destroyed (which must come before the
  // port's end). mapX5 tells the program-name map in use; the window's place and size are kept
  // in the store openStore opens. Shows records, which must outlive it, on the second tab. A
  // window of its own over parent.
  MidiMonitor(MidiOutPort& port, std::function<bool()> mapX5, OpenStore openStore,
              const RecList& records, QWidget* parent);
  ~MidiMonitor() override;

  const MonitorModel& rows() const { return model_; }

  // The controls, by the names the handlers and the tests know them by.
  QTabWidget* MonitorTabs = nullptr;
  QLabel* MonitorNote = nullptr;
  QTableView* MonitorView = nullptr;
  // The MIDI drivers' errors since start, the newest last; hidden while there is none.
  QLabel* MonitorErrors = nullptr;
  QPushButton* MonitorClear = nullptr;
  QPushButton* MonitorPause = nullptr;
  QPushButton* MonitorSave = nullptr;
  QFileDialog* MonitorSaveDialog = nullptr;
  // The record list's tab: its entries and "Delete Last Entry", whose handler is the record
  // panel's (the window connects it).
  QLabel* RecordNote = nullptr;
  QTableView* RecordView = nullptr;
  QPushButton* DeleteLastRec = nullptr;

  // The record list changed (a press of "Rec", File > New, "Delete Last Entry").
  void recordsChanged();

 signals:
  void shownChanged(bool shown);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildMonitorPage();
  QWidget* buildRecordPage();
  void retranslate();
  void listen();
  void MonitorClearClick();
  void MonitorPauseClick();
  void MonitorSaveClick();
  void copySelection();
  void saveRows(const QString& path, bool asSysEx);
  bool atEnd() const;
  void rowsLeaving(int count);
  void rowsComing();
  void followEnd();
  void storeGeometry();
  void showDriverErrors();

  MidiOutPort& port_;
  OpenStore openStore_;
  MonitorModel model_;
  MonitorFeed feed_;
  MidiOutPort::ObserverId observer_ = 0;
  RecordModel records_;
  // What the list does when a batch is in: follow the end, stay on the rows in view (now at
  // stayAt_, after the oldest left), or keep its place.
  enum class Follow { Undecided, End, Stay, Keep };
  Follow follow_ = Follow::Undecided;
  int stayAt_ = 0;
  QByteArray storedGeometry_;
};

}  // namespace qm
