// MIDI Thru's latency, side by side in the same run as the rest of the benchmark: a sender of the
// bench's own plays notes into two paths at once, (a) a bare RtMidi forwarder, an RtMidiIn whose
// callback sends each message on through an RtMidiOut, and (b) the editor's input with Thru on,
// passing them on to the second channel; both go to the same capture client. Each note crosses
// both paths in the same cycles unless one of them is late, so the difference of its two
// arrivals is what (b) adds over (a), free of the phase at which the note was sent (target under
// 0.2 ms at the median, 1 ms at worst).
#include <RtMidi.h>
#include <benchmark/benchmark.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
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
// Far enough apart that no two notes share a cycle (a period is 1.33 ms), with a random part
// so that the notes are sent at every phase of the cycle.
constexpr int kGapUs = 3000;
constexpr int kGapJitterUs = 1333;

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One note's arrivals: from the send, through the bare forwarder and through the editor.
struct Arrivals {
  std::vector<double> bare;
  std::vector<double> editor;
};

// Plays kNotes Note Ons on the first channel; the bare forwarder passes them on as they are,
// the editor on the second channel. Empty when the capture did not get every note twice.
Arrivals playAndMeasure(qm::test::JackFixture& jack, RtMidiOut& sender)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // connections take effect
  jack.clearCapture();
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> jitter(0, kGapJitterUs);
  std::vector<std::int64_t> sent;
  for (int i = 0; i < kNotes; ++i) {
    const unsigned char note[] = {0x90, static_cast<unsigned char>(i % 128), 100};
    sent.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                       steady_clock::now().time_since_epoch())
                       .count());
    sender.sendMessage(note, sizeof note);
    std::this_thread::sleep_for(std::chrono::microseconds(kGapUs + jitter(random)));
  }
  const QStringList arrived = jack.waitForMessages(2 * kNotes);
  const QList<qint64> times = jack.capturedTimes();
  if (arrived.size() != 2 * kNotes || times.size() < 2 * kNotes) {
    return {};
  }
  // Notes are far apart, so each path's arrivals come in the order the notes were sent.
  Arrivals result;
  for (qsizetype i = 0; i < arrived.size(); ++i) {
    const bool bare = arrived[i].startsWith("90");
    auto& path = bare ? result.bare : result.editor;
    if (!bare && !arrived[i].startsWith("91")) {
      return {};
    }
    path.push_back(static_cast<double>(times[i] - sent[path.size()]));
    if (path.size() > sent.size()) {
      return {};
    }
  }
  if (result.bare.size() != sent.size() || result.editor.size() != sent.size()) {
    return {};
  }
  return result;
}

std::unique_ptr<RtMidiOut> makeSender()
{
  auto sender = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "qmbench");
  sender->openVirtualPort("out");
  return sender;
}

qm::test::JackFixture* fixture = nullptr;

void BM_ThruAddedOverBareForwarder(benchmark::State& state)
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
  qm::RtMidiBackend backend;
  qm::MidiOutPort output(backend);
  output.enumerate(0, qm::test::JackFixture::captureEntry().toStdString());
  qm::MidiInPort input(backend, output);
  input.enumerate(std::string("qmbench:out (JACK)"));
  if (!in.isPortOpen() || !out.isPortOpen() || output.Init() || !input.isOpen()) {
    state.SkipWithError("the sender or the capture was not found");
    return;
  }
  in.setCallback([](double, std::vector<unsigned char>* message,
                    void* to) { static_cast<RtMidiOut*>(to)->sendMessage(message); },
                 &out);
  input.setThru(true);
  input.setThruChannel(1);
  for (auto _ : state) {
    const Arrivals arrivals = playAndMeasure(*fixture, *sender);
    if (arrivals.bare.empty()) {
      state.SkipWithError("the capture did not get every note through both paths");
      return;
    }
    std::vector<double> added;
    for (std::size_t i = 0; i < arrivals.bare.size(); ++i) {
      added.push_back(arrivals.editor[i] - arrivals.bare[i]);
    }
    const auto later = std::count_if(added.begin(), added.end(), [](double us) { return us > 0; });
    state.counters["bare_median_us"] = median(arrivals.bare);
    state.counters["editor_median_us"] = median(arrivals.editor);
    state.counters["added_median_us"] = median(added);
    state.counters["added_max_us"] = *std::max_element(added.begin(), added.end());
    state.counters["added_min_us"] = *std::min_element(added.begin(), added.end());
    state.counters["editor_later"] = static_cast<double>(later);
    state.counters["editor_earlier"] = static_cast<double>(
        std::count_if(added.begin(), added.end(), [](double us) { return us < 0; }));
    state.SetIterationTime(std::max(0.0, median(added)) / 1e6);
  }
}

}  // namespace

void registerThruBenchmarks(qm::test::JackFixture& jack)
{
  fixture = &jack;
  benchmark::RegisterBenchmark("BM_ThruAddedOverBareForwarder", BM_ThruAddedOverBareForwarder)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMicrosecond);
}
