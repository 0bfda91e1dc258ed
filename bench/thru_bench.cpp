// MIDI Thru's latency, side by side in the same run as the rest of the benchmark: a sender of the
// bench's own plays notes into (a) a bare RtMidi forwarder, an RtMidiIn whose callback sends
// each message on through an RtMidiOut, and (b) the editor's input with Thru on, its output
// open on the same capture client. Each path crosses at least one JACK period; the figure is
// what (b) adds over (a): the difference of the medians (target under 0.2 ms, 1 ms at worst).
#include <RtMidi.h>
#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JackFixture.h"
#include "midi/MidiInPort.h"
#include "midi/MidiOutPort.h"
#include "midi/RtMidiBackend.h"

namespace {

using std::chrono::steady_clock;

constexpr int kNotes = 400;
// Far apart enough that no two notes share a cycle (a period is 1.33 ms).
constexpr auto kGap = std::chrono::milliseconds(3);

std::int64_t nowUs()
{
  return std::chrono::duration_cast<std::chrono::microseconds>(
             steady_clock::now().time_since_epoch())
      .count();
}

// The latencies, in microseconds, of kNotes Note Ons sent from "qmbench:out" to what reached
// the capture; empty when the capture did not get them all.
std::vector<double> playAndMeasure(qm::test::JackFixture& jack, RtMidiOut& sender)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // connections take effect
  jack.clearCapture();
  std::vector<std::int64_t> sent;
  for (int i = 0; i < kNotes; ++i) {
    const unsigned char note[] = {0x90, static_cast<unsigned char>(i % 128), 100};
    sent.push_back(nowUs());
    sender.sendMessage(note, sizeof note);
    std::this_thread::sleep_for(kGap);
  }
  const QStringList arrived = jack.waitForMessages(kNotes);
  const QList<qint64> times = jack.capturedTimes();
  if (arrived.size() != kNotes || times.size() < kNotes) {
    return {};
  }
  std::vector<double> latencies;
  for (int i = 0; i < kNotes; ++i) {
    latencies.push_back(static_cast<double>(times[i] - sent[static_cast<std::size_t>(i)]));
  }
  return latencies;
}

void report(benchmark::State& state, std::vector<double> latencies)
{
  if (latencies.empty()) {
    state.SkipWithError("the capture did not get every note");
    return;
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_us"] = latencies[latencies.size() / 2];
  state.counters["max_us"] = latencies.back();
  state.SetIterationTime(latencies[latencies.size() / 2] / 1e6);
}

std::unique_ptr<RtMidiOut> makeSender()
{
  auto sender = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "qmbench");
  sender->openVirtualPort("out");
  return sender;
}

qm::test::JackFixture* fixture = nullptr;

void BM_ThruBareForwarder(benchmark::State& state)
{
  auto sender = makeSender();
  RtMidiIn in(RtMidi::UNIX_JACK, "qmforward");
  RtMidiOut out(RtMidi::UNIX_JACK, "qmforward");
  for (unsigned i = 0; i < in.getPortCount(); ++i) {
    if (in.getPortName(i) == "qmbench:out") {
      in.openPort(i, "in");
    }
  }
  for (unsigned i = 0; i < out.getPortCount(); ++i) {
    if (out.getPortName(i) == "qmcapture:in") {
      out.openPort(i, "out");
    }
  }
  if (!in.isPortOpen() || !out.isPortOpen()) {
    state.SkipWithError("the sender or the capture was not found");
    return;
  }
  in.setCallback([](double, std::vector<unsigned char>* message,
                    void* to) { static_cast<RtMidiOut*>(to)->sendMessage(message); },
                 &out);
  for (auto _ : state) {
    report(state, playAndMeasure(*fixture, *sender));
  }
}

void BM_ThruEditor(benchmark::State& state)
{
  auto sender = makeSender();
  qm::RtMidiBackend backend;
  qm::MidiOutPort output(backend);
  output.enumerate(0, qm::test::JackFixture::captureEntry().toStdString());
  qm::MidiInPort input(backend, output);
  input.enumerate(std::string("qmbench:out (JACK)"));
  if (output.Init() || !input.isOpen()) {
    state.SkipWithError("the sender or the capture was not found");
    return;
  }
  input.setThru(true);
  input.setThruChannel(0);
  for (auto _ : state) {
    report(state, playAndMeasure(*fixture, *sender));
  }
}

}  // namespace

void registerThruBenchmarks(qm::test::JackFixture& jack)
{
  fixture = &jack;
  benchmark::RegisterBenchmark("BM_ThruBareForwarder", BM_ThruBareForwarder)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_ThruEditor", BM_ThruEditor)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMicrosecond);
}
