/*
 * Checks how the texts heard in one driver call become a single line with a kind, and what the log
 * then does with such lines. A DriverReport gathers driver and library texts and yields the line
 * and whether it is an error or a note. A DriverLog echoes lines, keeps recent errors and calls
 * its listener. The first tests need no log; LogFixture records echoes and listener calls for the
 * later ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/DriverLog.h"

namespace qm {
namespace {

using Kind = DriverLog::Kind;
using Lines = std::vector<std::string>;

TEST(DriverReport, MakesOneLineOfWhatWasSaid)
{
  struct Said {
    std::string text;
    enum { Error, Warning, Library } as;
  };
  struct Row {
    const char* name;
    std::vector<Said> said;
    // When set, missing() is called after the texts: the line stays the same, but what would be an
    // Error becomes a Note.
    bool missing;
    std::string line;
    Kind kind;
  };
  const std::string alsa = "MidiOutAlsa::initialize: error creating ALSA sequencer client object.";
  const std::string device = "snd_seq_hw_open: open /dev/snd/seq failed: Permission denied";
  const Row rows[] = {
      // RtMidi's own printing wraps its text in blank lines.
      {"an error as RtMidi prints it",
       {{"\n" + alsa + "\n\n", Said::Error}},
       false,
       "ALSA: " + alsa,
       Kind::Error},
      {"the library's words in brackets, whenever they came",
       {{device, Said::Library}, {alsa, Said::Error}},
       false,
       "ALSA: " + alsa + " (" + device + ")",
       Kind::Error},
      {"no device is no error",
       {{device, Said::Library}, {alsa, Said::Error}},
       true,
       "ALSA: " + alsa + " (" + device + ")",
       Kind::Note},
      {"a warning is no error",
       {{"MidiOutAlsa::getPortName: the 'portNumber' argument (3) is invalid.", Said::Warning}},
       false,
       "ALSA: MidiOutAlsa::getPortName: the 'portNumber' argument (3) is invalid.",
       Kind::Note},
      {"the library alone is no error",
       {{"snd_seq_event_output: Broken pipe", Said::Library},
        {" snd_seq_drain_output: Broken pipe\n", Said::Library}},
       false,
       "ALSA: snd_seq_event_output: Broken pipe; snd_seq_drain_output: Broken pipe",
       Kind::Note},
      {"each text once, each line on its own",
       {{"a\n\n  b  \na", Said::Warning},
        {"b", Said::Error},
        {"x", Said::Library},
        {"x\n", Said::Library}},
       false,
       "ALSA: a; b (x)",
       Kind::Error},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DriverReport report("ALSA");
    EXPECT_TRUE(report.empty());
    for (const Said& said : row.said) {
      if (said.as == Said::Library) {
        report.library(said.text);
      } else {
        // In the last row the warning's lines are trimmed and its second "a" is dropped, which
        // leaves "a; b". The error "b" adds no text, being a repeat, yet it still makes the kind
        // Error.
        report.driver(said.text, said.as == Said::Error);
      }
    }
    if (row.missing) {
      report.missing();
    }
    EXPECT_FALSE(report.empty());
    EXPECT_EQ(report.line(), row.line);
    EXPECT_EQ(report.kind(), row.kind);
  }
}

// Blank texts are dropped whole: even the one marked as an error leaves the report empty.
TEST(DriverReport, BlankTextsSayNothing)
{
  DriverReport report("JACK");
  report.driver("\n\n", true);
  report.library(" \t");
  EXPECT_TRUE(report.empty());
}

struct LogFixture : ::testing::Test {
  // Declared before log, so it is destroyed after the log whose echo writes into it.
  Lines echoed;
  int heard = 0;
  DriverLog log{[this](const std::string& line) { echoed.push_back(line); }};
};

TEST_F(LogFixture, KeepsTheErrorsAndEchoesEveryLineOnce)
{
  log.setListener([this] { ++heard; });
  log.report(Kind::Note, "JACK: no server running");
  log.report(Kind::Error, "ALSA: one");
  log.report(Kind::Error, "ALSA: two");
  log.report(Kind::Error, "ALSA: one");
  log.report(Kind::Note, "JACK: no server running");
  EXPECT_EQ(log.errors(), (Lines{"ALSA: one", "ALSA: two"}));
  EXPECT_EQ(echoed, (Lines{"JACK: no server running", "ALSA: one", "ALSA: two"}));
  // Two calls for five reports: neither the notes nor the repeated "ALSA: one" reach the listener.
  EXPECT_EQ(heard, 2);
}

TEST_F(LogFixture, KeepsOnlyTheNewestErrors)
{
  // The number makes each text different, because a repeat would not be kept again. With five more
  // than fit, errors 0 to 4 fall out and "error 5" is the oldest left, though all were echoed.
  for (std::size_t i = 0; i < DriverLog::kKeptErrors + 5; ++i) {
    log.report(Kind::Error, "error " + std::to_string(i));
  }
  const Lines kept = log.errors();
  ASSERT_EQ(kept.size(), DriverLog::kKeptErrors);
  EXPECT_EQ(kept.front(), "error 5");
  EXPECT_EQ(kept.back(), "error " + std::to_string(DriverLog::kKeptErrors + 4));
  EXPECT_EQ(echoed.size(), DriverLog::kKeptErrors + 5);
}

TEST_F(LogFixture, AListenerReplacedIsNotCalledAgain)
{
  int other = 0;
  log.setListener([this] { ++heard; });
  log.report(Kind::Error, "first");
  log.setListener([&other] { ++other; });
  log.report(Kind::Error, "second");
  // nullptr takes the listener away; "third" is still kept although nobody is told.
  log.setListener(nullptr);
  log.report(Kind::Error, "third");
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(log.errors().size(), 3u);
}

TEST(DriverLog, WithoutAnEchoOnlyKeeps)
{
  DriverLog log;
  log.report(Kind::Note, "JACK: no server running");
  log.report(Kind::Error, "ALSA: one");
  EXPECT_EQ(log.errors(), Lines{"ALSA: one"});
}

}  // namespace
}  // namespace qm
