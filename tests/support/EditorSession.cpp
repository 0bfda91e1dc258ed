/*
 * Builds the editor for a test in layers, settings and backend first, then the session on the
 * backend and the window on the session, and takes it down from the window backwards, since the
 * upper layers are built on the lower ones.
 */
#include "EditorSession.h"

namespace qm::test {

void EditorSession::startEditor(std::vector<std::string> devices, const QByteArray& stored,
                                std::set<std::size_t> failing, bool connecting)
{
  stopEditor();
  settings = std::make_unique<ScratchSettings>();
  if (!stored.isNull()) {
    settings->writeFile(stored);
  }
  midi = std::make_unique<RecordingBackend>(std::move(devices));
  midi->failing = std::move(failing);
  midi->connecting = connecting;
  output = std::make_unique<MidiSession>(*midi);
  form = std::make_unique<TForm1>(*output);
}

void EditorSession::restartEditor()
{
  form.reset();
  output.reset();
  // The old backend is still needed here for its lists, so it is replaced last.
  auto next = std::make_unique<RecordingBackend>(midi->devices);
  next->failing = midi->failing;
  next->inputPorts = midi->inputPorts;
  next->virtualInputMarks = midi->virtualInputMarks;
  midi = std::move(next);
  output = std::make_unique<MidiSession>(*midi);
  form = std::make_unique<TForm1>(*output);
}

void EditorSession::stopEditor()
{
  form.reset();
  output.reset();
  midi.reset();
  settings.reset();
}

}  // namespace qm::test
