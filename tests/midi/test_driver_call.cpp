// What the MIDI libraries say reaches the driver log, one line per call, and never the terminal:
// the calls, std::cerr while an output is made, and the real alsa-lib and libjack.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "midi/DriverCall.h"

#if QUILLMERE_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif
#if QUILLMERE_HAVE_JACK
#include <jack/jack.h>

#include "midi/JackWatch.h"
#endif

namespace qm {
namespace {

using Lines = std::vector<std::string>;

// A log and every line it echoed, of either kind.
struct Heard {
  // The echo captures this, so a Heard has to stay at one address for as long as its log can
  // report a line.
  std::shared_ptr<DriverLog> log =
      std::make_shared<DriverLog>([this](const std::string& line) { lines.push_back(line); });
  Lines lines;
};

void tellLibrary(const char* api, const std::string& text)
{
  DriverCall::tell(api, [&](DriverReport& report) { report.library(text); });
}

void tellError(const char* api, const std::string& text)
{
  DriverCall::tell(api, [&](DriverReport& report) { report.driver(text, true); });
}

struct DriverCallTest : ::testing::Test {
  // outside takes what is heard while the thread has no call open; inCall is the log the tests
  // hand to their DriverCall. Which list fills shows which way a message went.
  Heard outside;
  Heard inCall;
  void SetUp() override { catchLibraryMessages(outside.log); }
  // The release comes before the fixture's members go, since this log's echo writes into
  // outside.lines.
  void TearDown() override { releaseLibraryMessages(outside.log.get()); }
};

TEST_F(DriverCallTest, WhatACallHearsBecomesOneLineAtItsEnd)
{
  {
    const DriverCall call(*inCall.log, "ALSA");
    tellLibrary("ALSA", "snd_seq_hw_open: open /dev/snd/seq failed: Permission denied");
    tellError("ALSA", "MidiOutAlsa::initialize: error creating ALSA sequencer client object.");
    // The line is made when call is destroyed, so inside the block both texts are still being
    // gathered.
    EXPECT_EQ(inCall.lines, Lines{});
  }
  EXPECT_EQ(inCall.lines,
            Lines{"ALSA: MidiOutAlsa::initialize: error creating ALSA sequencer client object. "
                  "(snd_seq_hw_open: open /dev/snd/seq failed: Permission denied)"});
  EXPECT_EQ(inCall.log->errors(), inCall.lines);
  EXPECT_EQ(outside.lines, Lines{});
}

TEST_F(DriverCallTest, ACallThatHearsNothingSaysNothing)
{
  {
    const DriverCall call(*inCall.log, "ALSA");
  }
  EXPECT_EQ(inCall.lines, Lines{});
}

TEST_F(DriverCallTest, AnInnerCallKeepsItsOwnAndGivesBackTheOuter)
{
  {
    const DriverCall outer(*inCall.log, "ALSA");
    {
      const DriverCall inner(*inCall.log, "JACK");
      tellError("JACK", "inner");
    }
    tellError("ALSA", "outer");
  }
  // inner is destroyed first, so its line comes first; what is told after that goes to outer
  // again.
  EXPECT_EQ(inCall.lines, (Lines{"JACK: inner", "ALSA: outer"}));
}

// A library's own thread has no call: its messages make lines of their own, as notes.
TEST_F(DriverCallTest, OutsideACallEachMessageIsALineOfItsOwn)
{
  // This call is open on the test's own thread, and a message from another thread must pass it by.
  // The join also ensures that the echo has finished writing before the lines are read.
  const DriverCall call(*inCall.log, "ALSA");
  std::thread([] { tellLibrary("JACK", "JackSocketClientChannel read fail"); }).join();
  EXPECT_EQ(outside.lines, Lines{"JACK: JackSocketClientChannel read fail"});
  EXPECT_EQ(outside.log->errors(), Lines{});

  releaseLibraryMessages(outside.log.get());
  std::thread([] { tellLibrary("JACK", "after the release"); }).join();
  EXPECT_EQ(outside.lines.size(), 1u);
}

TEST_F(DriverCallTest, ALaterLogTakesThePlaceOfAnEarlierOne)
{
  Heard later;
  catchLibraryMessages(later.log);
  // Releasing the earlier one changes nothing any more.
  releaseLibraryMessages(outside.log.get());
  tellLibrary("JACK", "to the later log");
  EXPECT_EQ(later.lines, Lines{"JACK: to the later log"});
  EXPECT_EQ(outside.lines, Lines{});
  // later is local and its echo points into it, so it has to be released before the test returns;
  // TearDown releases outside.log only.
  releaseLibraryMessages(later.log.get());
}

TEST(CerrCatch, TakesWhatIsWrittenToCerrWhileItLives)
{
  // cerr first gets a buffer of the test's own, so that "back" landing in after proves that
  // CerrCatch put back the buffer it found.
  std::stringbuf after;
  std::streambuf* const saved = std::cerr.rdbuf(&after);
  {
    const CerrCatch caught;
    std::cerr << "\nMidiOutJack::initialize: JACK server not running?\n\n";
    EXPECT_EQ(caught.text(), "\nMidiOutJack::initialize: JACK server not running?\n\n");
  }
  std::cerr << "back";
  // Done before after is destroyed, or cerr would keep a pointer to a dead buffer.
  std::cerr.rdbuf(saved);
  EXPECT_EQ(after.str(), "back");
}

// What the process writes on file descriptor 2 while body runs.
template <class Body>
std::string standardError(Body body)
{
  // Text still buffered belongs to the time before body, so it goes out before descriptor 2 is
  // redirected; the flush after body likewise gets its text into the file.
  std::fflush(stderr);
  char name[] = "/tmp/quillmere-stderr-XXXXXX";
  const int file = mkstemp(name);
  const int saved = dup(2);
  dup2(file, 2);
  body();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  char buffer[4096];
  // Descriptor 2 was a duplicate of file and shared its offset, which now stands at the end of
  // what was written; without the rewind the read would find nothing.
  lseek(file, 0, SEEK_SET);
  for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(file);
  unlink(name);
  return text;
}

#if QUILLMERE_HAVE_ALSA
TEST_F(DriverCallTest, AlsaLibComplainsIntoTheCall)
{
  const std::string printed = standardError([this] {
    const DriverCall call(*inCall.log, "ALSA");
    snd_seq_t* seq = nullptr;
    EXPECT_LT(snd_seq_open(&seq, "quillmere-no-such-sequencer", SND_SEQ_OPEN_OUTPUT, 0), 0);
  });
  EXPECT_EQ(printed, "");
  ASSERT_EQ(inCall.lines.size(), 1u);
  EXPECT_NE(inCall.lines[0].find("ALSA: "), std::string::npos) << inCall.lines[0];
  EXPECT_NE(inCall.lines[0].find("quillmere-no-such-sequencer"), std::string::npos)
      << inCall.lines[0];
  // The library alone said something, no driver: a note.
  EXPECT_EQ(inCall.log->errors(), Lines{});
}
#endif

#if QUILLMERE_HAVE_JACK
// No server of that name runs, as on a machine without JACK.
TEST_F(DriverCallTest, NoJackServerIsANoteAndPrintsNothing)
{
  setenv("JACK_DEFAULT_SERVER", "quillmere-no-such-server", 1);
  std::unique_ptr<JackWatch> watch;
  const std::string printed = standardError([&] {
    const DriverCall call(*inCall.log, "JACK");
    watch = JackWatch::start();
  });
  EXPECT_EQ(watch, nullptr);
  EXPECT_EQ(printed, "");
  ASSERT_EQ(inCall.lines.size(), 1u);
  // rfind from position 0 can match only at the start, so this is a prefix test; the words inside
  // the brackets are left open.
  EXPECT_EQ(inCall.lines[0].rfind("JACK: no server running (", 0), 0u) << inCall.lines[0];
  EXPECT_EQ(inCall.log->errors(), Lines{});
}
#endif

}  // namespace
}  // namespace qm
