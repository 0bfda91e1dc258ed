// Measures the editor against floors and bare baselines, side by side in one run:
//  - one bar change with its label update and repaint, on every bar of both pages, against the
//    floor bench/bar_label (one bar and one label in a plain window);
//  - CPU per parameter change through the real widgets (SC7 -> handler -> ParaOut -> RtMidi
//    JACK send -> label) against a bare RtMidi send of the same 10 bytes on the same port;
//  - start-up to the main window drawn, and peak resident memory, against the floor
//    bench/label_window (one Japanese label drawn once) and an empty QWidget.
// Needs jackd (a private server with the dummy driver is started here). Prints the medians and
// their ratios to the floors at the end.
#include <RtMidi.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "JackFixture.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "midi/RtMidiBackend.h"

extern char** environ;

namespace {

// Both send benchmarks hand over at most this many messages before letting JACK drain them,
// so neither measures waiting for the ring buffer.
constexpr int kBatch = 64;

void drain(benchmark::State& state, std::int64_t sent)
{
  if (sent % kBatch == 0) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.ResumeTiming();
  }
}

void BM_BareRtMidiSend(benchmark::State& state)
{
  RtMidiOut out(RtMidi::UNIX_JACK, "bare");
  for (unsigned i = 0; i < out.getPortCount(); ++i) {
    if (out.getPortName(i) == "qmcapture:in") {
      out.openPort(i, "bare out");
    }
  }
  if (!out.isPortOpen()) {
    state.SkipWithError("capture port not found");
    return;
  }
  const unsigned char message[] = {0xF0, 0x42, 0x30, 0x36, 0x41, 0x60, 0x00, 0x0A, 0x00, 0xF7};
  std::int64_t sent = 0;
  for (auto _ : state) {
    out.sendMessage(message, sizeof message);
    drain(state, ++sent);
  }
  state.SetItemsProcessed(sent);
}

// muted: the "MIDI" switch off, so the same path without the send, to split the cost.
void editorParameterChange(benchmark::State& state, bool muted)
{
  qm::test::ScratchSettings settings;
  settings.writeFile("[General]\n05X5=@ByteArray(\\x1)\n05X5NAME=qmcapture:in (JACK)\n");
  qm::RtMidiBackend backend;
  qm::TForm1 form(backend);
  auto* detune = form.findChild<QScrollBar*>("SC7");
  if (detune == nullptr || !backend.outputs().size()) {
    state.SkipWithError("no SC7 or no port");
    return;
  }
  if (muted) {
    form.EXC_SW->setChecked(false);
  }
  std::int64_t sent = 0;
  int value = 0;
  for (auto _ : state) {
    value = value == 10 ? 11 : 10;
    detune->setValue(value);
    drain(state, ++sent);
  }
  state.SetItemsProcessed(sent);
}

void BM_EditorParameterChange(benchmark::State& state)
{
  editorParameterChange(state, false);
}
void BM_EditorParameterChangeMuted(benchmark::State& state)
{
  editorParameterChange(state, true);
}

// The figures of this run, for the summary: medians in milliseconds and peaks in KiB.
std::map<std::string, double> medianMs;
std::map<std::string, double> peakKiB;
// Per bar: the median over the rounds of its change against the floor run just before it.
std::map<std::string, double> changeRatio;
// Per program: the median over its starts of each against the floor's start just before it.
std::map<std::string, double> startRatio;

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Run {
  double seconds = 0;
  std::string output;
};

// Runs a program to its end; returns the wall time from spawn to exit and what it printed.
Run runProgram(const std::string& program, std::vector<std::string> args)
{
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Run run;
  char buffer[128];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (spawned != 0) {
    return {};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  run.seconds = took.count();
  return run;
}

// One change as the floor bench/bar_label times it: setSliderPosition, then processEvents, so
// that the label update and the repaint are counted; the bar steps through its range and
// wraps. Returns the median of 1000 changes in milliseconds.
double timeChanges(QScrollBar* bar)
{
  std::vector<double> ms;
  int v = bar->value();
  for (int k = 0; k < 1000; ++k) {
    v = v >= bar->maximum() ? bar->minimum() : v + 1;
    const auto start = std::chrono::steady_clock::now();
    bar->setSliderPosition(v);
    QCoreApplication::processEvents();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  return median(ms);
}

// One run of the floor program bench/bar_label in mode 0; its median change in milliseconds,
// or 0 if it printed none.
double floorChangeMs()
{
  // "mode 0: with events median 0.150 ms p95 0.400 ms"
  const Run run = runProgram(QUILLMERE_BAR_LABEL, {"0"});
  double ms = 0;
  return std::sscanf(run.output.c_str(), "mode 0: with events median %lf", &ms) == 1 ? ms : 0;
}

void BM_ChangeFloorBarLabel(benchmark::State& state)
{
  std::vector<double> medians;
  for (auto _ : state) {
    const double ms = floorChangeMs();
    if (ms == 0) {
      state.SkipWithError("bar_label printed no median");
      return;
    }
    medians.push_back(ms);
    state.SetIterationTime(ms / 1e3);
  }
  medianMs["change, floor bar_label 0"] = median(medians);
}

// A change of one bar of the real window, its messages going out to the JACK capture port.
// Each round runs the floor just before, so that the ratio compares the two at the same moment
// of a machine whose load may drift.
void BM_EditorChange(benchmark::State& state, const char* name)
{
  qm::test::ScratchSettings settings;
  settings.writeFile("[General]\n05X5=@ByteArray(\\x1)\n05X5NAME=qmcapture:in (JACK)\n");
  qm::RtMidiBackend backend;
  qm::TForm1 form(backend);
  form.show();
  auto* bar = form.findChild<QScrollBar*>(name);
  if (bar == nullptr || !form.EXC_SW->isChecked()) {
    state.SkipWithError("no such bar or no port");
    return;
  }
  if (form.Effect->isAncestorOf(bar)) {
    form.PC->setCurrentWidget(form.Effect);
  }
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
  }
  std::vector<double> medians;
  std::vector<double> ratios;
  for (auto _ : state) {
    state.PauseTiming();
    const double floor = floorChangeMs();
    state.ResumeTiming();
    const double ms = timeChanges(bar);
    medians.push_back(ms);
    ratios.push_back(floor > 0 ? ms / floor : 0);
    state.SetIterationTime(ms / 1e3);
  }
  const double ratio = median(ratios);
  state.counters["x_floor"] = ratio;
  medianMs[std::string("change, ") + name] = median(medians);
  changeRatio[name] = ratio;
}

// withJack: the private JACK server is there to connect to; otherwise the program looks for a
// server that does not exist, as on a machine without JACK. Each start of a program other than
// the floor follows a start of the floor, for the ratio at the same moment.
void startup(benchmark::State& state, const std::string& key, const std::string& program,
             const std::vector<std::string>& args, bool withJack)
{
  const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
  if (!withJack) {
    qputenv("JACK_DEFAULT_SERVER", "quillmere-bench-no-server");
  }
  const bool isFloor = program == QUILLMERE_LABEL_WINDOW;
  std::vector<double> ms;
  std::vector<double> ratios;
  long peak = 0;
  for (auto _ : state) {
    double floorSeconds = 0;
    if (!isFloor) {
      floorSeconds = runProgram(QUILLMERE_LABEL_WINDOW, {}).seconds;
    }
    const Run run = runProgram(program, args);
    state.SetIterationTime(run.seconds);
    ms.push_back(run.seconds * 1e3);
    ratios.push_back(floorSeconds > 0 ? run.seconds / floorSeconds : 1);
    peak = std::max(peak, std::atol(run.output.c_str()));
  }
  state.counters["peak_rss_KiB"] = static_cast<double>(peak);
  medianMs["start-up, " + key] = median(ms);
  startRatio[key] = median(ratios);
  peakKiB[key] = static_cast<double>(peak);
  qputenv("JACK_DEFAULT_SERVER", server);
}

void BM_StartupBareQtWindow(benchmark::State& state)
{
  startup(state, "bare QWidget", QUILLMERE_STARTUP_PROBE, {"--bare"}, false);
}
void BM_StartupFloorLabelWindow(benchmark::State& state)
{
  startup(state, "floor label_window", QUILLMERE_LABEL_WINDOW, {}, false);
}
void BM_StartupEditor(benchmark::State& state)
{
  startup(state, "editor", QUILLMERE_STARTUP_PROBE, {}, false);
}
void BM_StartupEditorWithJack(benchmark::State& state)
{
  startup(state, "editor with JACK", QUILLMERE_STARTUP_PROBE, {}, true);
}

// Only what this run measured: a filtered run leaves some of the benchmarks out.
void printSummary()
{
  if (!changeRatio.empty()) {
    std::printf(
        "\nOne change with its repaint, median of 1000 (target < 1.5x bar_label 0, each\n"
        "round against the floor run just before it):\n");
    std::printf("  %-28s %.3f ms\n", "floor bar_label 0", medianMs["change, floor bar_label 0"]);
    for (const auto& [name, ratio] : changeRatio) {
      std::printf("  %-28s %.3f ms  %.2fx\n", name.c_str(), medianMs["change, " + name], ratio);
    }
  }
  if (!startRatio.empty()) {
    std::printf(
        "Start-up to the window drawn, median wall (target < 1.5x label_window, each start\n"
        "against the floor's start just before it):\n");
    for (const auto& [key, ratio] : startRatio) {
      std::printf("  %-28s %.1f ms  %.2fx\n", key.c_str(), medianMs["start-up, " + key], ratio);
    }
  }
  const auto floor = peakKiB.find("floor label_window");
  if (floor != peakKiB.end() && floor->second > 0) {
    std::printf("Peak resident memory (target without JACK < 1.2x label_window):\n");
    for (const auto& [key, kib] : peakKiB) {
      std::printf("  %-28s %.1f MiB  %.2fx\n", key.c_str(), kib / 1024, kib / floor->second);
    }
  }
}

}  // namespace

BENCHMARK(BM_ChangeFloorBarLabel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC1, "SC1")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC2, "SC2")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC3, "SC3")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC4, "SC4")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC5, "SC5")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC6, "SC6")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC7, "SC7")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, SC8, "SC8")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, Bal1, "Bal1")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EditorChange, Bal2, "Bal2")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRtMidiSend)->MinTime(0.05);
BENCHMARK(BM_EditorParameterChange)->MinTime(0.05);
BENCHMARK(BM_EditorParameterChangeMuted)->MinTime(0.05);
BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupFloorLabelWindow)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupEditor)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupEditorWithJack)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qm::test::JackFixture fixture;
  if (!fixture.serverRunning() || !fixture.startCapture()) {
    std::fprintf(stderr, "could not start the private JACK server and its capture client\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
