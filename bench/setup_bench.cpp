// Setups, side by side in the same run as the rest of the benchmark:
//  - reading a 140-message .syx setup and showing it on the window's pages (no send) against 140
//    bare RtMidi sends of the same bytes on the private JACK port: reading a file must never
//    cost more than sending it;
//  - reading a 1 MiB Standard MIDI File full of note events (target: under 20 ms);
//  - the unsaved setup written as the program ends, when a change still waits: what the exit
//    costs the most for it.
#include <RtMidi.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "app/SetupDocument.h"
#include "effect/EffectPage.h"
#include "multi/MultiPage.h"
#include "setup/SetupReader.h"
#include "setup/SetupWriter.h"

namespace {

// Off the defaults in every part and both effects, so that every bar and label moves.
qm::Setup busySetup()
{
  qm::Setup setup;
  for (int part = 0; part < qm::kParts; ++part) {
    setup.parts.set(part, 0, part * 13);
    setup.parts.set(part, 1, 100 - part);
    setup.parts.set(part, 6, part - 8);
  }
  setup.fx.values[qm::typeSlot(0)] = 40;
  setup.fx.values[qm::amountSlot(1)] = -7;
  return setup;
}

void BM_SetupReadAndShow140(benchmark::State& state)
{
  qm::test::ScratchSettings settings;
  qm::test::RecordingBackend midi;
  qm::MidiSession formPort(midi);
  qm::TForm1 form(formPort);
  const std::vector<std::uint8_t> file = qm::encodeSetupSyx(busySetup(), 0);
  const qm::Setup defaults;
  bool shownBusy = false;
  for (auto _ : state) {
    const auto result = qm::readSetup(file);
    const auto* content = std::get_if<qm::SetupFileContent>(&result);
    if (content == nullptr) {
      state.SkipWithError("the setup did not read back");
      return;
    }
    // Every other round back to the defaults, so that the controls move each time.
    const qm::Setup& shown = shownBusy ? defaults : content->setup;
    qm::test::setupOf(form).showSetup(shown);
    shownBusy = !shownBusy;
  }
  state.SetItemsProcessed(state.iterations() * qm::kSetupMessages);
}

void BM_SetupBareSend140(benchmark::State& state)
{
  RtMidiOut out(RtMidi::UNIX_JACK, "bare setup");
  for (unsigned i = 0; i < out.getPortCount(); ++i) {
    if (out.getPortName(i) == "qmcapture:in") {
      out.openPort(i, "bare setup out");
    }
  }
  if (!out.isPortOpen()) {
    state.SkipWithError("capture port not found");
    return;
  }
  const auto messages = qm::setupMessages(busySetup(), 0);
  for (auto _ : state) {
    for (const auto& message : messages) {
      out.sendMessage(message.data(), message.size());
    }
    // 1,398 bytes a round: JACK drains them outside the measured time.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * qm::kSetupMessages);
}

// Format 0, one track of note-on and note-off events in running status up to 1 MiB.
std::vector<std::uint8_t> megabyteOfNotes()
{
  const std::vector<std::uint8_t> header{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 48};
  std::vector<std::uint8_t> events{0x00, 0x90, 0x3C, 0x64};
  const std::size_t room = qm::kSetupFileMaxSize - header.size() - 8 - 4;
  while (events.size() + 3 <= room) {
    events.insert(events.end(), {0x01, 0x3C, static_cast<std::uint8_t>(events.size() % 2 * 100)});
  }
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<std::uint8_t> file = header;
  const auto length = static_cast<std::uint32_t>(events.size());
  file.insert(file.end(),
              {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(length >> 24),
               static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 8),
               static_cast<std::uint8_t>(length)});
  file.insert(file.end(), events.begin(), events.end());
  return file;
}

void BM_SetupReadMegabyteOfNotes(benchmark::State& state)
{
  const std::vector<std::uint8_t> file = megabyteOfNotes();
  for (auto _ : state) {
    // Not const: benchmark 1.8 deprecates DoNotOptimize of a const reference.
    auto result = qm::readSetup(file);
    if (!std::holds_alternative<qm::SetupFileContent>(result)) {
      state.SkipWithError("the file of notes was refused");
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}

void BM_UnsavedSetupKeptAtExit(benchmark::State& state)
{
  qm::test::ScratchSettings settings;
  qm::test::RecordingBackend midi;
  qm::MidiSession formPort(midi);
  qm::TForm1 form(formPort);
  auto* document = qm::test::child<qm::SetupDocument>(form);
  qm::Setup setup = busySetup();
  int level = 0;
  for (auto _ : state) {
    // A new value each round, so that each exit has something to write.
    state.PauseTiming();
    level = (level + 1) % 128;
    setup.parts.set(0, 1, level);
    qm::test::setupOf(form).showSetup(setup);
    document->noteEdit();
    state.ResumeTiming();
    document->leave();
  }
}

}  // namespace

// A fixed count: the sends' own time is tiny beside the pause that lets JACK drain them.
BENCHMARK(BM_SetupReadAndShow140)->Iterations(500);
BENCHMARK(BM_SetupBareSend140)->Iterations(500);
BENCHMARK(BM_SetupReadMegabyteOfNotes)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_UnsavedSetupKeptAtExit)->Unit(benchmark::kMicrosecond)->Iterations(500);
