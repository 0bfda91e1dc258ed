// The time from the window's close to the end of the process, the program as it is
// (bench/exit_probe: the program's own main.cpp, its window closed once drawn): without a JACK
// server, on the private server with no output port, with the output open on the capture port,
// with the input open as well, and with pacing on and a setup still going out (bounded by the
// second the close gives what waits). Counters: the median of the window's close to the end of
// the process (closed_to_exit_ms, the figure), of the close asked to the window gone
// (close_ms: the exit's reset and the port's close happen there), and the slowest exit.
#include <RtMidi.h>
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "JackFixture.h"
#include "setup/Setup.h"
#include "setup/SetupWriter.h"

namespace {

using std::chrono::steady_clock;

// The bench's own output port, which the editor's input connects to.
constexpr const char* kSenderEntry = "qmexit:out (JACK)";
constexpr const char* kCapture = "05X5=@ByteArray(\\x1)\n05X5NAME=qmcapture:in (JACK)\n";

struct Exit {
  double closeMs = 0;  // from the close asked to the window gone
  double exitMs = 0;   // from the window gone to the end of the process
};

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// One run of the probe on settings that hold `stored`; nothing when it said neither line.
std::optional<Exit> runOnce(const QByteArray& stored, const QStringList& arguments, bool withJack,
                            int waitMs)
{
  QTemporaryDir config;
  QDir().mkpath(config.path() + "/Ostrelle");
  QFile settings(config.path() + "/Ostrelle/Quillmere.conf");
  if (!settings.open(QIODevice::WriteOnly)) {
    return std::nullopt;
  }
  settings.write("[General]\n" + stored);
  settings.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QUILLMERE_EXIT_PROBE_WAIT_MS", QString::number(waitMs));
  if (!withJack) {
    env.insert("JACK_DEFAULT_SERVER", "quillmere-bench-no-server");
  }
  QProcess probe;
  probe.setProcessEnvironment(env);
  // Another build's probe in its place (QUILLMERE_EXIT_PROBE), for a comparison with it.
  const QString program = qEnvironmentVariable("QUILLMERE_EXIT_PROBE", QUILLMERE_EXIT_PROBE);
  probe.start(program, arguments);
  if (!probe.waitForFinished(30000)) {
    probe.kill();
    probe.waitForFinished();
    return std::nullopt;
  }
  const auto ended = steady_clock::now();
  long long close = 0;
  long long closed = 0;
  for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
    std::sscanf(line.constData(), "close %lld", &close);
    std::sscanf(line.constData(), "closed %lld", &closed);
  }
  if (close == 0 || closed == 0) {
    return std::nullopt;
  }
  const auto gone = steady_clock::time_point(std::chrono::nanoseconds(closed));
  return Exit{static_cast<double>(closed - close) / 1e6,
              std::chrono::duration<double, std::milli>(ended - gone).count()};
}

void exitAfterClose(benchmark::State& state, const QByteArray& stored, const QStringList& arguments,
                    bool withJack, int waitMs)
{
  std::vector<double> closeMs;
  std::vector<double> exitMs;
  for (auto _ : state) {
    const std::optional<Exit> run = runOnce(stored, arguments, withJack, waitMs);
    if (!run) {
      state.SkipWithError("the probe did not close its window and end");
      return;
    }
    state.SetIterationTime(run->exitMs / 1e3);
    closeMs.push_back(run->closeMs);
    exitMs.push_back(run->exitMs);
  }
  state.counters["closed_to_exit_ms"] = median(exitMs);
  state.counters["slowest_exit_ms"] = *std::max_element(exitMs.begin(), exitMs.end());
  state.counters["close_ms"] = median(closeMs);
}

}  // namespace

void registerExitBenchmarks(qm::test::JackFixture&)
{
  static QTemporaryDir files;
  const QString setup = files.filePath("exit.syx");
  {
    const std::vector<std::uint8_t> bytes = qm::encodeSetupSyx(qm::Setup{}, 0);
    QFile file(setup);
    if (file.open(QIODevice::WriteOnly)) {
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
  }
  // The port the editor's input opens: made here, it lives for the whole run.
  static RtMidiOut sender(RtMidi::UNIX_JACK, "qmexit");
  sender.openVirtualPort("out");

  const auto add = [](const char* name, QByteArray stored, QStringList arguments, bool withJack,
                      int waitMs) {
    benchmark::RegisterBenchmark(name,
                                 [=](benchmark::State& state) {
                                   exitAfterClose(state, stored, arguments, withJack, waitMs);
                                 })
        ->UseManualTime()
        ->Iterations(15)
        ->Unit(benchmark::kMillisecond);
  };
  add("BM_ExitNoJackServer", {}, {}, false, 500);
  add("BM_ExitJackNoOutput", {}, {}, true, 500);
  add("BM_ExitJackOutput", kCapture, {}, true, 500);
  add("BM_ExitJackOutputAndInput", QByteArray(kCapture) + "MidiInName=" + kSenderEntry + "\n", {},
      true, 500);
  // Sending a setup takes about 0.4 s at the cable's pace (close_ms shows it); the close comes
  // while they go out.
  add("BM_ExitPacedSetupGoingOut", QByteArray(kCapture) + "Pacing=true\n", {setup}, true, 100);
}
