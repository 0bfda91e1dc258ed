// Writes the extreme sample setup, channel 06 shown, as setup.mid and setup.syx into the folder
// given on the command line, for check_setup_mido.py to read back with an independent parser.
#include "SampleFiles.h"
#include "SetupSamples.h"
#include "setup/SetupWriter.h"

int main(int argc, char** argv)
{
  const qm::Setup setup = qm::samples::extremeSetup();
  const int curPart = qm::samples::kExtremeCurPart;
  return qm::test::writeSamples(argc, argv,
                                {{"setup.mid", qm::encodeSetupSmf(setup, curPart)},
                                 {"setup.syx", qm::encodeSetupSyx(setup, curPart)}});
}
