#include <gtest/gtest.h>

#include "midi/RtMidiBackend.h"

namespace {

TEST(StableName, DropsOnlyTheNumbersAlsaAppends)
{
  const std::pair<const char*, const char*> rows[] = {
      {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
      {"UM-ONE:UM-ONE MIDI 1 24:0", "UM-ONE:UM-ONE MIDI 1"},
      {"qmcapture:in", "qmcapture:in"},  // JACK names carry no numbers
      {"system:midi_playback_1", "system:midi_playback_1"},
      {"Synth 2", "Synth 2"},                    // a name that merely ends in a number
      {"Port 128:0 extra", "Port 128:0 extra"},  // numbers not at the end stay
  };
  for (const auto& [listed, stable] : rows) {
    EXPECT_EQ(qm::RtMidiBackend::stableName(listed), stable) << listed;
  }
}

TEST(OwnPort, TheProgramsOwnClientsOfThisRunOrAnother)
{
  const std::pair<const char*, bool> rows[] = {
      {"Quillmere In:Quillmere In", true},   // the input, a keyboard's or the virtual one
      {"Quillmere:Quillmere", true},         // the virtual output
      {"Quillmere-01:Quillmere Out", true},  // another run's, renamed by JACK
      {"Quillmere In-02:Quillmere In", true},
      {"Quillmere Input:in", false},  // other programs' names that begin alike
      {"Quillmere-in:port", false},
      {"Quillmere-:port", false},
      {"QuillmereSynth:in", false},
      {"qmcapture:in", false},
      {"Midi Through:Midi Through Port-0", false},
  };
  for (const auto& [name, own] : rows) {
    EXPECT_EQ(qm::RtMidiBackend::isOwnPort(name), own) << name;
  }
}

}  // namespace
