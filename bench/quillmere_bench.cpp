// Measures the editor against floors and bare baselines, side by side in one run:
//  - one change with its label update and repaint, on every bar and arrow of both pages,
//    against the floor bench/bar_label (one bar and one label in a plain window);
//  - CPU per parameter change through the real widgets (SC7 -> handler -> ParaOut -> RtMidi
//    JACK send -> label) against a bare RtMidi send of the same 10 bytes on the same port;
//  - start-up to the main window drawn, and peak resident memory, against the floor
//    bench/label_window (one Japanese label drawn once) and an empty QWidget;
//  - CPU per parameter change of a drag (each change followed by an event-loop pass, which
//    paints) with the MIDI monitor shown against the same with it hidden;
//  - what a 10,000-change drag sends with pacing on and off, from the capture client's arrival
//    times, beside the same drag over a simulated 31,250-baud cable;
//  - MIDI Thru's latency against a bare RtMidi forwarder (thru_bench.cpp);
//  - the window's responsiveness and memory under 10,000 received messages a second, with the
//    MIDI monitor hidden and shown.
//  - the window's close to the end of the process (exit_bench.cpp).
// Needs jackd (a private server with the dummy driver is started here). Prints the medians of
// the changes and start-ups and their ratios to the floors at the end.
#include <RtMidi.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "BarLabelFloor.h"
#include "CableSim.h"
#include "JackFixture.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "midi/RtMidiBackend.h"
#include "monitor/MidiMonitor.h"
#include "multi/MultiPage.h"
#include "widgets/UpDown.h"

extern char** environ;

// thru_bench.cpp: registered once the private server runs.
void registerThruBenchmarks(qm::test::JackFixture& jack);
// exit_bench.cpp: likewise.
void registerExitBenchmarks(qm::test::JackFixture& jack);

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
  qm::MidiSession formPort(backend);
  qm::TForm1 form(formPort);
  auto* detune = form.findChild<QScrollBar*>("SC7");
  if (detune == nullptr ||
      !qm::test::waitForDeviceList(qm::test::child<QComboBox>(form, "Midi_out")) ||
      !qm::test::child<QCheckBox>(form, "EXC_SW")->isChecked()) {
    state.SkipWithError("no SC7 or no port");
    return;
  }
  if (muted) {
    qm::test::child<QCheckBox>(form, "EXC_SW")->setChecked(false);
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
  qm::MidiSession formPort(backend);
  qm::TForm1 form(formPort);
  form.show();
  auto* detune = form.findChild<QScrollBar*>("SC7");
  if (detune == nullptr ||
      !qm::test::waitForDeviceList(qm::test::child<QComboBox>(form, "Midi_out")) ||
      !qm::test::child<QCheckBox>(form, "EXC_SW")->isChecked()) {
    state.SkipWithError("no SC7 or no port");
    return;
  }
  if (monitorShown) {
    qm::test::child<QAction>(form, "Monitor1")->trigger();
    for (int i = 0; i < 10000; ++i) {
      qm::test::hostOf(form).ParaOut(18, i % 128);
    }
    while (qm::test::child<qm::MidiMonitor>(form)->rows().rowCount() < 10000) {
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

// A flood on the MIDI input: 10,000 messages a second for three seconds, fed in bursts of 100
// every 10 ms from a thread of its own as a driver hands them over (through the recording
// backend's input): a third parameter changes the window follows, a third notes, a third clock.
// Counters: how late a 10 ms timer of the window's thread fired (its responsiveness: the median
// and the worst), and how much resident memory grew from the end of the first second to the end
// (flat: everything on the way is bounded). monitorShown: the monitor lists every message.
void inputFlood(benchmark::State& state, bool monitorShown)
{
  using namespace std::chrono;
  qm::test::ScratchSettings settings;
  settings.writeFile("[General]\n05X5=@ByteArray(\\x1)\n05X5NAME=Port A\nMidiInName=Keys\n");
  qm::test::RecordingBackend backend({"Port A"});
  backend.inputPorts = {"Keys"};
  qm::MidiSession ports(backend);
  qm::TForm1 form(ports);
  form.show();
  if (!QTest::qWaitFor([&] { return backend.isInputOpen(); }, 5000)) {
    state.SkipWithError("the input did not open");
    return;
  }
  if (monitorShown) {
    qm::test::child<QAction>(form, "Monitor1")->trigger();
  }
  const std::vector<qm::test::Message> kinds{qm::test::hex("F0 42 30 36 41 12 00 40 00 F7"),
                                             qm::test::hex("90 3C 64"), qm::test::hex("F8")};
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
      auto next = steady_clock::now();
      qm::test::Message change = kinds[0];
      for (int i = 0; !stop.load();) {
        for (int k = 0; k < 100; ++k, ++i) {
          change[7] = static_cast<std::uint8_t>(i % 128);
          backend.receive(i % 3 == 0 ? change : kinds[static_cast<std::size_t>(i % 3)]);
        }
        next += milliseconds(10);
        std::this_thread::sleep_until(next);
      }
    });
    std::vector<double> late;
    long firstSecond = 0;
    QElapsedTimer flood;
    flood.start();
    while (flood.elapsed() < 3000) {
      QElapsedTimer waited;
      waited.start();
      QEventLoop loop;
      QTimer::singleShot(10, &loop, &QEventLoop::quit);
      loop.exec();
      late.push_back(static_cast<double>(waited.nsecsElapsed()) / 1e6 - 10.0);
      if (firstSecond == 0 && flood.elapsed() >= 1000) {
        firstSecond = qm::test::residentKiB();
      }
    }
    stop.store(true);
    feeder.join();
    state.SetIterationTime(static_cast<double>(flood.elapsed()) / 1000.0);
    std::sort(late.begin(), late.end());
    state.counters["late_median_ms"] = late[late.size() / 2];
    state.counters["late_worst_ms"] = late.back();
    state.counters["rss_growth_KiB"] = static_cast<double>(qm::test::residentKiB() - firstSecond);
    state.counters["rows"] =
        monitorShown ? qm::test::child<qm::MidiMonitor>(form)->rows().rowCount() : 0;
  }
}

void BM_InputFloodMonitorHidden(benchmark::State& state)
{
  inputFlood(state, false);
}
void BM_InputFloodMonitorShown(benchmark::State& state)
{
  inputFlood(state, true);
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
  qm::MidiSession formPort(backend);
  qm::TForm1 form(formPort);
  form.show();
  QScrollBar* detune = qm::test::child<QScrollBar>(form, "SC7");
  if (!QTest::qWaitForWindowExposed(&form) ||
      !qm::test::waitForDeviceList(qm::test::child<QComboBox>(form, "Midi_out")) ||
      jack->waitForSysEx(1).isEmpty()) {
    state.SkipWithError("the capture port did not open");
    return;
  }
  std::mutex leftLock;
  std::vector<steady_clock::time_point> left;
  const auto heard = formPort.output.addObserver([&](const qm::Outgoing& message) {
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
      handed.push_back(
          {steady_clock::now(),
           {qm::test::hostOf(form).ParaMsg().begin(), qm::test::hostOf(form).ParaMsg().end()}});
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
    formPort.output.flush();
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
  formPort.output.removeObserver(heard);
}

void BM_DragToTheCableUnpaced(benchmark::State& state)
{
  dragToTheCable(state, false);
}
void BM_DragToTheCablePaced(benchmark::State& state)
{
  dragToTheCable(state, true);
}

// The figures of this run, for the summary: medians in milliseconds and peaks in KiB.
std::map<std::string, double> medianMs;
std::map<std::string, double> peakKiB;
// Per control: the median over the rounds of its change against the floor run just before it.
std::vector<std::pair<std::string, double>> changeRatio;
// Per program: the median over its starts of each against the floor's start just before it.
std::vector<std::pair<std::string, double>> startRatio;

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Run {
  double seconds = 0;       // from spawn to exit
  double drawnSeconds = 0;  // from spawn to the window drawn, as the program reports it
  long peakKiB = 0;
  std::string output;
};

// Runs a program to its end; returns the wall times from spawn to exit and from spawn to the
// moment the program says its window was drawn ("drawn <monotonic ns>"), its peak memory as
// it reports it ("peak <KiB>": the rusage of a child would count this process's memory too)
// and everything it printed.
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
  long long drawnNs = 0;
  for (std::size_t at = 0; at < run.output.size();) {
    const std::size_t end = std::min(run.output.find('\n', at), run.output.size());
    const std::string line = run.output.substr(at, end - at);
    std::sscanf(line.c_str(), "drawn %lld", &drawnNs);
    std::sscanf(line.c_str(), "peak %ld", &run.peakKiB);
    at = end + 1;
  }
  if (drawnNs > 0) {
    // steady_clock is the monotonic clock the programs read.
    const auto drawn = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(drawnNs));
    run.drawnSeconds = std::chrono::duration<double>(drawn - start).count();
  }
  return run;
}

// Changes as the floor bench/bar_label times them: the change, then processEvents, so that the
// label update and the repaint are counted. Returns each change's time in milliseconds.
std::vector<double> timeChanges(const std::function<void()>& change, int count)
{
  std::vector<double> ms;
  for (int k = 0; k < count; ++k) {
    const auto start = std::chrono::steady_clock::now();
    change();
    QCoreApplication::processEvents();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  return ms;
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

// The floor program on its own, three times: its figure as it prints it.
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

// A change of one control of the real window, on the page that holds it, its messages going
// out to the JACK capture port. A bar moves as the floor's does (setSliderPosition, one step,
// back to the start after the end); the arrows of the effect page step as a click on them does
// (stepBy, one step, turning at either end). The floor bar_label 0 runs in the same process,
// its window shown beside the editor's: each round times 100 changes of the floor, then 100 of
// the control, so that the ratio compares the two at the same moment of a machine whose load
// drifts. The ratio is the median over the rounds of the round's two medians.
constexpr int kRounds = 10;
constexpr int kChangesPerRound = 100;

void BM_EditorChange(benchmark::State& state, const char* name)
{
  qm::test::ScratchSettings settings;
  settings.writeFile("[General]\n05X5=@ByteArray(\\x1)\n05X5NAME=qmcapture:in (JACK)\n");
  qm::RtMidiBackend backend;
  qm::MidiSession formPort(backend);
  qm::TForm1 form(formPort);
  form.show();
  auto* control = form.findChild<QWidget*>(name);
  if (control == nullptr ||
      !qm::test::waitForDeviceList(qm::test::child<QComboBox>(form, "Midi_out")) ||
      !qm::test::child<QCheckBox>(form, "EXC_SW")->isChecked()) {
    state.SkipWithError("no such control or no port");
    return;
  }
  if (qm::test::child<qm::TEffectPage>(form, "Effect")->isAncestorOf(control)) {
    qm::test::child<QTabWidget>(form, "PC")
        ->setCurrentWidget(qm::test::child<qm::TEffectPage>(form, "Effect"));
  }
  std::function<void()> change;
  int step = 1;
  if (auto* bar = qobject_cast<QScrollBar*>(control)) {
    change = [bar] {
      bar->setSliderPosition(bar->value() >= bar->maximum() ? bar->minimum() : bar->value() + 1);
    };
  } else if (auto* arrows = qobject_cast<qm::TUpDown*>(control)) {
    change = [arrows, &step] {
      if (arrows->Position() + step > arrows->Max() || arrows->Position() + step < arrows->Min()) {
        step = -step;
      }
      arrows->stepBy(step);
    };
  } else {
    state.SkipWithError("neither a bar nor arrows");
    return;
  }
  qm::bench::BarLabelFloor floor(0);
  floor.window.show();
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
  }
  std::vector<double> editorMs;
  std::vector<double> floorMs;
  std::vector<double> ratios;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const std::vector<double> floorRound =
          timeChanges([&floor] { floor.change(); }, kChangesPerRound);
      const std::vector<double> editorRound = timeChanges(change, kChangesPerRound);
      ratios.push_back(median(editorRound) / median(floorRound));
      floorMs.insert(floorMs.end(), floorRound.begin(), floorRound.end());
      editorMs.insert(editorMs.end(), editorRound.begin(), editorRound.end());
    }
    state.SetIterationTime(median(editorMs) / 1e3);
  }
  const double ratio = median(ratios);
  state.counters["x_floor"] = ratio;
  state.counters["floor_ms"] = median(floorMs);
  medianMs[std::string("change, ") + name] = median(editorMs);
  medianMs[std::string("floor beside ") + name] = median(floorMs);
  changeRatio.emplace_back(name, ratio);
}

// withJack: the private JACK server is there to connect to; otherwise the program looks for a
// server that does not exist, as on a machine without JACK. Each start of a program other than
// the floor follows a start of the floor, for the ratio at the same moment. The time is to the
// window drawn; the time to exit is kept beside it.
void startup(benchmark::State& state, const std::string& key, const std::string& program,
             const std::vector<std::string>& args, bool withJack)
{
  const QByteArray server = qgetenv("JACK_DEFAULT_SERVER");
  if (!withJack) {
    qputenv("JACK_DEFAULT_SERVER", "quillmere-bench-no-server");
  }
  const bool isFloor = program == QUILLMERE_LABEL_WINDOW;
  std::vector<double> ms;
  std::vector<double> exitMs;
  std::vector<double> ratios;
  long peak = 0;
  for (auto _ : state) {
    double floorSeconds = 0;
    if (!isFloor) {
      floorSeconds = runProgram(QUILLMERE_LABEL_WINDOW, {}).drawnSeconds;
    }
    const Run run = runProgram(program, args);
    if (run.drawnSeconds <= 0) {
      state.SkipWithError("the program did not say when its window was drawn");
      break;
    }
    state.SetIterationTime(run.drawnSeconds);
    ms.push_back(run.drawnSeconds * 1e3);
    exitMs.push_back(run.seconds * 1e3);
    ratios.push_back(floorSeconds > 0 ? run.drawnSeconds / floorSeconds : 1);
    peak = std::max(peak, run.peakKiB);
  }
  state.counters["peak_rss_KiB"] = static_cast<double>(peak);
  state.counters["to_exit_ms"] = median(exitMs);
  medianMs["start-up, " + key] = median(ms);
  medianMs["exit, " + key] = median(exitMs);
  startRatio.emplace_back(key, median(ratios));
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
        "\nOne change with its repaint, median (target < 1.5x bar_label 0; the floor in the same\n"
        "process, 10 rounds of 100 changes of each, the ratio the median of the rounds'):\n");
    std::printf("  %-28s %.3f ms (the floor program on its own)\n", "floor bar_label 0",
                medianMs["change, floor bar_label 0"]);
    for (const auto& [name, ratio] : changeRatio) {
      std::printf("  %-28s %.3f ms  floor beside it %.3f ms  %.2fx\n", name.c_str(),
                  medianMs["change, " + name], medianMs["floor beside " + name], ratio);
    }
  }
  if (!startRatio.empty()) {
    std::printf(
        "Start-up to the window drawn, median wall (target < 1.5x label_window, each start\n"
        "against the floor's start just before it; in brackets to the end of the process):\n");
    for (const auto& [key, ratio] : startRatio) {
      std::printf("  %-28s %.1f ms  %.2fx  (%.1f ms)\n", key.c_str(), medianMs["start-up, " + key],
                  ratio, medianMs["exit, " + key]);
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
#define QM_CHANGE(control)                              \
  BENCHMARK_CAPTURE(BM_EditorChange, control, #control) \
      ->UseManualTime()                                 \
      ->Iterations(3)                                   \
      ->Unit(benchmark::kMicrosecond)
QM_CHANGE(SC1);
QM_CHANGE(SC2);
QM_CHANGE(SC3);
QM_CHANGE(SC4);
QM_CHANGE(SC5);
QM_CHANGE(SC6);
QM_CHANGE(SC7);
QM_CHANGE(SC8);
QM_CHANGE(Bal1);
QM_CHANGE(Bal2);
QM_CHANGE(Source);
QM_CHANGE(Amount);
BENCHMARK(BM_BareRtMidiSend)->MinTime(0.05);
BENCHMARK(BM_EditorParameterChange)->MinTime(0.05);
BENCHMARK(BM_EditorParameterChangeMuted)->MinTime(0.05);
BENCHMARK(BM_EditorDragMonitorHidden)->MinTime(2);
BENCHMARK(BM_EditorDragMonitorShown)->MinTime(2);
BENCHMARK(BM_InputFloodMonitorHidden)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_InputFloodMonitorShown)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DragToTheCableUnpaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragToTheCablePaced)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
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
  jack = &fixture;
  if (!fixture.serverRunning() || !fixture.startCapture()) {
    std::fprintf(stderr, "could not start the private JACK server and its capture client\n");
    return 1;
  }
  registerThruBenchmarks(fixture);
  registerExitBenchmarks(fixture);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
