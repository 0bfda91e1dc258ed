// The MIDI monitor: a window of its own listing every message the program hands to the MIDI
// output and every message that comes in on its input, with what became of it and what it means,
// and on a second tab the record list.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "monitor/MonitorFeed.h"
#include "monitor/MonitorModel.h"
#include "monitor/RecordModel.h"
#include "settings/StoredSettings.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace qm {

struct MidiSession;
class TFormatSaveDialog;

class MidiMonitor : public QWidget {
  Q_OBJECT

 public:
  using OpenStore = std::function<std::unique_ptr<SettingsBackend>()>;

  // Listens to the ports of midi while shown and not paused, until destroyed (which must come
  // before the ports' end). mapX5 tells the program-name map in use; the window's place and size
  // are kept in the store openStore opens. Shows records, which must outlive it, on the second
  // tab. A window of its own over parent.
  MidiMonitor(MidiSession& midi, std::function<bool()> mapX5, OpenStore openStore,
              const RecList& records, QWidget* parent);
  ~MidiMonitor() override;

  const MonitorModel& rows() const { return model_; }

  // The size that shows a typical row whole, as the window first opens.
  QSize sizeHint() const override;

  // The record list changed (a press of "Rec", File > New, "Delete Last Entry").
  void recordsChanged();

 signals:
  void shownChanged(bool shown);
  // "Delete Last Entry" of the record view was clicked: its handler is the record panel's.
  void deleteLastRecRequested();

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
  void fitColumns();
  void fitColumn(int column, int width);
  void fitPlace(int first, int last);
  void placeBesideMainWindow();

  // The controls, by their objectNames.
  QTabWidget* MonitorTabs = nullptr;
  QLabel* MonitorNote = nullptr;
  QTableView* MonitorView = nullptr;
  // The MIDI drivers' errors since start, the newest last; hidden while there is none.
  QLabel* MonitorErrors = nullptr;
  QPushButton* MonitorClear = nullptr;
  QPushButton* MonitorPause = nullptr;
  QPushButton* MonitorSave = nullptr;
  TFormatSaveDialog* MonitorSaveDialog = nullptr;
  // The record list's tab: its entries and "Delete Last Entry".
  QLabel* RecordNote = nullptr;
  QTableView* RecordView = nullptr;
  QPushButton* DeleteLastRec = nullptr;

  MidiOutPort& port_;
  MidiInPort& input_;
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
  bool placed_ = false;  // restored from the store, or placed at its first opening
  // The columns before the meaning, once the user sized them: kept as they are from then on.
  std::array<bool, MonitorModel::Meaning> sizedByUser_{};
  bool fitting_ = false;
};

}  // namespace qm
