// The parts overview, side by side in the same run as the rest of the benchmark:
//  - one change of a cell (Alt+Up or Alt+Down on a Detune cell, the key as the table gets it)
//    with its repaint, against the floor bar_label 0 beside it in the same process (target:
//    under 1.5x), for a part the multi page does not show and for the part it shows (whose bar
//    and label follow too), in quick succession and spaced (each change drawn at once);
//  - a change of the multi page's Detune bar with the overview open against the same with it
//    closed (target: under 1.2x: only the changed cell repaints);
//  - opening the window the first time, View > All Parts to its table drawn (target: under
//    20 ms).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "BarLabelFloor.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"
#include "overview/PartsOverview.h"

namespace {

constexpr int kRounds = 10;
constexpr int kChangesPerRound = 100;
constexpr int kSpacedChanges = 20;

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Each change, then the event-loop pass that draws it, as the floor times its own. Spaced: the
// changes 50 ms apart (the event loop running meanwhile, untimed), so that the overview draws
// each one at once, as a single change of the user's; otherwise one right after the other, as a
// drag or a held key makes them, where the overview draws what changed every 40 ms.
std::vector<double> timeChanges(const std::function<void()>& change, bool spaced = false)
{
  std::vector<double> ms;
  for (int k = 0; k < (spaced ? kSpacedChanges : kChangesPerRound); ++k) {
    if (spaced) {
      QTest::qWait(50);
    }
    const auto start = std::chrono::steady_clock::now();
    change();
    QCoreApplication::processEvents();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  return ms;
}

// The editor on the capture port, shown, the overview opened unless told otherwise.
struct Editor {
  qm::test::ScratchSettings settings;
  qm::RtMidiBackend backend;
  qm::MidiSession port{backend};
  std::unique_ptr<qm::TForm1> form;
  QTableView* table = nullptr;

  bool start()
  {
    settings.writeFile("[General]\n05X5=@ByteArray(\\x1)\n05X5NAME=qmcapture:in (JACK)\n");
    form = std::make_unique<qm::TForm1>(port);
    form->show();
    if (!qm::test::waitForDeviceList(qm::test::child<QComboBox>(*form, "Midi_out")) ||
        !qm::test::child<QCheckBox>(*form, "EXC_SW")->isChecked()) {
      return false;
    }
    qm::test::child<QAction>(*form, "PartsOverview1")->trigger();
    table = qm::test::child<QTableView>(*qm::test::child<qm::TPartsOverview>(*form), "PartsTable");
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
    }
    return true;
  }

  // The main window active either way, as while the user moves one of its bars.
  void setOverviewShown(bool shown)
  {
    qm::test::child<QAction>(*form, "PartsOverview1")->setChecked(shown);
    form->activateWindow();
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
    }
  }
};

// Steps a value up to its top, then down to its bottom, and so on, one change per call.
struct Stepper {
  int at = 0;
  int step = 1;
  int next(int min, int max)
  {
    if (at + step > max || at + step < min) {
      step = -step;
    }
    at += step;
    return step;
  }
};

void cellChange(benchmark::State& state, int part, bool spaced)
{
  Editor editor;
  if (!editor.start()) {
    state.SkipWithError("no port");
    return;
  }
  editor.table->setCurrentIndex(editor.table->model()->index(part, qm::kDetune));
  Stepper stepper;
  const auto change = [&] {
    QKeyEvent key(QEvent::KeyPress, stepper.next(-50, 50) > 0 ? Qt::Key_Up : Qt::Key_Down,
                  Qt::AltModifier);
    QCoreApplication::sendEvent(editor.table, &key);
  };
  qm::bench::BarLabelFloor floor(0);
  floor.window.show();
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
  }
  std::vector<double> cellMs;
  std::vector<double> floorMs;
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int round = 0; round < (spaced ? 3 : kRounds); ++round) {
      const auto floorRound = timeChanges([&floor] { floor.change(); }, spaced);
      const auto cellRound = timeChanges(change, spaced);
      ratios.push_back(median(cellRound) / median(floorRound));
      floorMs.insert(floorMs.end(), floorRound.begin(), floorRound.end());
      cellMs.insert(cellMs.end(), cellRound.begin(), cellRound.end());
    }
    state.SetIterationTime(median(cellMs) / 1e3);
  }
  state.counters["cell_ms"] = median(cellMs);
  state.counters["floor_ms"] = median(floorMs);
  state.counters["x_floor"] = median(ratios);
}

void BM_OverviewCellChangeOtherPart(benchmark::State& state)
{
  cellChange(state, 5, false);
}
void BM_OverviewCellChangeShownPart(benchmark::State& state)
{
  cellChange(state, 0, false);
}
void BM_OverviewCellChangeOtherPartSpaced(benchmark::State& state)
{
  cellChange(state, 5, true);
}
void BM_OverviewCellChangeShownPartSpaced(benchmark::State& state)
{
  cellChange(state, 0, true);
}

// The same bar change in rounds, the overview closed and open in turn.
void BM_BarChangeOverviewOpenAgainstClosed(benchmark::State& state)
{
  Editor editor;
  if (!editor.start()) {
    state.SkipWithError("no port");
    return;
  }
  QScrollBar* detune = qm::test::child<QScrollBar>(*editor.form, "SC7");
  Stepper stepper;
  const auto change = [&] { detune->setSliderPosition(detune->value() + stepper.next(-50, 50)); };
  std::vector<double> openMs;
  std::vector<double> closedMs;
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      editor.setOverviewShown(false);
      const auto closed = timeChanges(change);
      editor.setOverviewShown(true);
      const auto open = timeChanges(change);
      ratios.push_back(median(open) / median(closed));
      openMs.insert(openMs.end(), open.begin(), open.end());
      closedMs.insert(closedMs.end(), closed.begin(), closed.end());
    }
    state.SetIterationTime(median(openMs) / 1e3);
  }
  state.counters["open_ms"] = median(openMs);
  state.counters["closed_ms"] = median(closedMs);
  state.counters["x_closed"] = median(ratios);
}

// Counts the paints of one widget.
class Paints : public QObject {
 public:
  explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    count += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
};

// A fresh window each time (the recording backend: opening sends nothing), View > All Parts
// triggered, until its table's first paint.
void BM_OverviewFirstOpening(benchmark::State& state)
{
  std::vector<double> ms;
  for (auto _ : state) {
    qm::test::ScratchSettings settings;
    qm::test::RecordingBackend midi({"Port A"});
    qm::MidiSession port(midi);
    qm::TForm1 form(port);
    form.show();
    for (int i = 0; i < 20; ++i) {
      QCoreApplication::processEvents();
    }
    auto* item = qm::test::child<QAction>(form, "PartsOverview1");
    const auto start = std::chrono::steady_clock::now();
    item->trigger();
    Paints painted(
        qm::test::child<QTableView>(*qm::test::child<qm::TPartsOverview>(form), "PartsTable")
            ->viewport());
    while (painted.count == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
      QCoreApplication::processEvents();
    }
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ms.push_back(took);
    state.SetIterationTime(took / 1e3);
  }
  state.counters["median_ms"] = median(ms);
  state.counters["worst_ms"] = *std::max_element(ms.begin(), ms.end());
}

}  // namespace

BENCHMARK(BM_OverviewCellChangeOtherPart)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewCellChangeShownPart)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewCellChangeOtherPartSpaced)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewCellChangeShownPartSpaced)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarChangeOverviewOpenAgainstClosed)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverviewFirstOpening)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
