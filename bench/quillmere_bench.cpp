// Measures the editor against bare baselines, side by side in one run:
//  - CPU per parameter change through the real widgets (SC7 -> handler -> ParaOut -> RtMidi
//    JACK send -> label) against a bare RtMidi send of the same 10 bytes on the same port;
//  - start-up to the shown main window, and peak resident memory, against a bare Qt window;
//  - CPU per parameter change of a drag (each change followed by an event-loop pass, which
//    paints) with the MIDI monitor shown against the same with it hidden;
//  - what a 10,000-change drag sends with pacing on and off, from the capture client's arrival
//    times, beside the same drag over a simulated 31,250-baud cable.
// Needs jackd (a private server with the dummy driver is started here).
#include <RtMidi.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "CableSim.h"
#include "JackFixture.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"

extern char** environ;

namespace {

qm::test::JackFixture* jack = nullptr;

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

// A drag as the user makes it: each change, then an event-loop pass that paints what changed.
// monitorShown: the monitor is open and already holds its 10,000 rows, so every batch also
// makes the oldest rows leave.
void editorDrag(benchmark::State& state, bool monitorShown)
{
  qm::test::ScratchSettings settings;
  settings.writeFile("[General]\n05X5=@ByteArray(\\x1)\n05X5NAME=qmcapture:in (JACK)\n");
  qm::RtMidiBackend backend;
  qm::TForm1 form(backend);
  form.show();
  auto* detune = form.findChild<QScrollBar*>("SC7");
  if (detune == nullptr || !form.EXC_SW->isChecked()) {
    state.SkipWithError("no SC7 or no port");
    return;
  }
  if (monitorShown) {
    form.Monitor1->trigger();
    for (int i = 0; i < 10000; ++i) {
      form.ParaOut(18, i % 128);
    }
    while (form.monitor()->rows().rowCount() < 10000) {
      QCoreApplication::processEvents();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  QCoreApplication::processEvents();
  std::int64_t sent = 0;
  int value = 0;
  for (auto _ : state) {
    value = value == 10 ? 11 : 10;
    detune->setValue(value);
    QCoreApplication::processEvents();
    drain(state, ++sent);
  }
  state.SetItemsProcessed(sent);
}

void BM_EditorDragMonitorHidden(benchmark::State& state)
{
  editorDrag(state, false);
}
void BM_EditorDragMonitorShown(benchmark::State& state)
{
  editorDrag(state, true);
}

// A drag of 10,000 changes of the Detune bar as the mouse makes it, on the capture port, with
// pacing on or off. Counters: the changes, the messages that arrived, the most the cable allows
// in the drag's time (drag / 3.2 ms + 2), the closest two arrivals and the closest two messages
// as they left the program (the output's own clock), how late the last value arrived after the
// drag ended, and when a simulated cable would have delivered the last value of the same drag
// without pacing and with it.
void dragToTheCable(benchmark::State& state, bool pacing)
{
  using namespace std::chrono;
  qm::test::ScratchSettings settings;
  settings.writeFile(
      QByteArray("[General]\n05X5=@ByteArray(\\x1)\n05X5NAME=qmcapture:in (JACK)\n") +
      (pacing ? "Pacing=true\n" : ""));
  qm::RtMidiBackend backend;
  qm::TForm1 form(backend);
  form.show();
  QScrollBar* detune = form.Part->SC7;
  if (!QTest::qWaitForWindowExposed(&form) || jack->waitForSysEx(1).isEmpty()) {
    state.SkipWithError("the capture port did not open");
    return;
  }
  std::mutex leftLock;
  std::vector<steady_clock::time_point> left;
  form.port.setObserver([&](const qm::Outgoing& message) {
    if (message.fate == qm::Outgoing::Fate::Sent) {
      const std::lock_guard lock(leftLock);
      left.push_back(steady_clock::now());
    }
  });
  for (auto _ : state) {
    jack->clearCapture();
    left.clear();
    std::vector<qm::bench::Handed> handed;
    QObject::connect(detune, &QScrollBar::valueChanged, detune, [&] {
      handed.push_back({steady_clock::now(), {form.ParaMsg().begin(), form.ParaMsg().end()}});
    });
    const QPoint grab = qm::test::barPart(detune, QStyle::SC_ScrollBarSlider).center();
    const auto start = steady_clock::now();
    QTest::mousePress(detune, Qt::LeftButton, {}, grab);
    int dx = 0;
    int step = 1;
    while (handed.size() < 10000) {
      dx += step;
      if (dx > 70 || dx < -70) {
        step = -step;
      }
      QTest::mouseMove(detune, grab + QPoint(dx, 0));
    }
    QTest::mouseRelease(detune, Qt::LeftButton, {}, grab + QPoint(dx, 0));
    const auto end = steady_clock::now();
    detune->disconnect(detune);
    // Everything has arrived once nothing more comes for half a second.
    qsizetype seen = -1;
    while (jack->captured().size() != seen) {
      seen = jack->captured().size();
      std::this_thread::sleep_for(milliseconds(500));
    }
    form.port.flush();
    const QStringList arrived = jack->captured();
    const QList<qint64> times = jack->capturedTimes();
    state.SetIterationTime(duration<double>(end - start).count());

    const auto asMs = [](auto d) { return duration<double, std::milli>(d).count(); };
    const auto lastHand = QString::fromStdString(qm::test::toHex(handed.back().bytes));
    double closest = 1e9;
    for (qsizetype i = 1; i < times.size(); ++i) {
      closest = std::min(closest, (times[i] - times[i - 1]) / 1000.0);
    }
    double closestLeft = 1e9;
    {
      const std::lock_guard lock(leftLock);
      for (std::size_t i = 1; i < left.size(); ++i) {
        closestLeft = std::min(closestLeft, asMs(left[i] - left[i - 1]));
      }
    }
    const auto endUs = duration_cast<microseconds>(end.time_since_epoch()).count();
    state.counters["changes"] = double(handed.size());
    state.counters["arrived"] = double(arrived.size());
    state.counters["cable_allows"] = asMs(end - start) / 3.2 + 2;
    state.counters["closest_ms"] = closest;
    state.counters["closest_left_ms"] = closestLeft;
    state.counters["last_value_late_ms"] = times.isEmpty() ? -1 : (times.last() - endUs) / 1000.0;
    state.counters["ends_on_last_value"] = !arrived.isEmpty() && arrived.last() == lastHand;
    state.counters["sim_unpaced_late_ms"] = asMs(qm::bench::lastHeardUnpaced(handed) - end);
    state.counters["sim_paced_late_ms"] = asMs(qm::bench::lastHeardPaced(handed) - end);
  }
  form.port.setObserver(nullptr);
}

void BM_DragToTheCableUnpaced(benchmark::State& state)
{
  dragToTheCable(state, false);
}
void BM_DragToTheCablePaced(benchmark::State& state)
{
  dragToTheCable(state, true);
}

// Runs the start-up probe once; returns wall seconds and its peak RSS in KiB, as it reports it
// (the rusage of a child started with posix_spawn would count this process's memory too).
std::pair<double, long> runProbe(std::string flag)
{
  const std::string probe = QUILLMERE_STARTUP_PROBE;
  std::vector<char*> argv{const_cast<char*>(probe.c_str())};
  if (!flag.empty()) {
    argv.push_back(flag.data());
  }
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) {
    return {0, 0};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string report;
  char buffer[128];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    report.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (spawned != 0) {
    return {0, 0};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), std::atol(report.c_str())};
}

// withJack: the private JACK server is there to connect to; otherwise the probe looks for a
// server that does not exist, as on a machine without JACK.
void startup(benchmark::State& state, const std::string& flag, bool withJack)
{
  const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
  if (!withJack) {
    qputenv("JACK_DEFAULT_SERVER", "quillmere-bench-no-server");
  }
  long peak = 0;
  for (auto _ : state) {
    const auto [seconds, rss] = runProbe(flag);
    state.SetIterationTime(seconds);
    peak = std::max(peak, rss);
  }
  state.counters["peak_rss_KiB"] = static_cast<double>(peak);
  qputenv("JACK_DEFAULT_SERVER", server);
}

void BM_StartupBareQtWindow(benchmark::State& state)
{
  startup(state, "--bare", false);
}
void BM_StartupQtLabel(benchmark::State& state)
{
  startup(state, "--label", false);
}
void BM_StartupEditor(benchmark::State& state)
{
  startup(state, "", false);
}
void BM_StartupEditorWithJack(benchmark::State& state)
{
  startup(state, "", true);
}

}  // namespace

BENCHMARK(BM_BareRtMidiSend)->MinTime(0.05);
BENCHMARK(BM_EditorParameterChange)->MinTime(0.05);
BENCHMARK(BM_EditorParameterChangeMuted)->MinTime(0.05);
BENCHMARK(BM_EditorDragMonitorHidden)->MinTime(2);
BENCHMARK(BM_EditorDragMonitorShown)->MinTime(2);
BENCHMARK(BM_DragToTheCableUnpaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragToTheCablePaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBareQtWindow)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupQtLabel)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupEditor)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupEditorWithJack)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qm::test::JackFixture fixture;
  jack = &fixture;
  if (!fixture.serverRunning() || !fixture.startCapture()) {
    std::fprintf(stderr, "could not start the private JACK server and its capture client\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
