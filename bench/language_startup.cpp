// Start-up in English against start-up in Japanese, side by side: each iteration starts the
// start-up probe once with each stored language, in turn, so that both see the same machine.
// Reports both times and their ratio (the English start-up should stay within 5 %).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The seconds one start-up takes with `language` stored, without any JACK server to find.
double startupSeconds(const QTemporaryDir& config, const char* language)
{
  QDir().mkpath(config.path() + "/Ostrelle");
  QFile settings(config.path() + "/Ostrelle/Quillmere.conf");
  if (!settings.open(QIODevice::WriteOnly)) {
    return 0;
  }
  settings.write(QByteArray("[General]\nLanguage=") + language + "\n");
  settings.close();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", config.path());
  env.insert("JACK_DEFAULT_SERVER", "quillmere-bench-no-server");
  QProcess probe;
  probe.setProcessEnvironment(env);
  QElapsedTimer timer;
  timer.start();
  probe.start(QUILLMERE_STARTUP_PROBE, {});
  probe.waitForFinished(30000);
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_StartupEnglishAgainstJapanese(benchmark::State& state)
{
  QTemporaryDir config;
  double japanese = 0;
  double english = 0;
  for (auto _ : state) {
    const double ja = startupSeconds(config, "ja");
    const double en = startupSeconds(config, "en");
    japanese += ja;
    english += en;
    state.SetIterationTime(en);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["japanese_ms"] = 1000 * japanese / runs;
  state.counters["english_ms"] = 1000 * english / runs;
  state.counters["english_vs_japanese"] = japanese > 0 ? english / japanese : 0;
}

}  // namespace

BENCHMARK(BM_StartupEnglishAgainstJapanese)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
