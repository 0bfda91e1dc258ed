// The main window as a user starts it, for the tests that drive it.
#pragma once

#include <QByteArray>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"

namespace qm::test {

struct EditorSession {
  // Starts the window anew (not shown yet): fresh settings holding `stored` (nothing at all when
  // null: a first run), a recording backend listing `devices`, whose opens of the `failing`
  // positions fail; with `connecting`, the backend has not connected yet (see
  // RecordingBackend::connecting).
  void startEditor(std::vector<std::string> devices = {"Port A"},
                   const QByteArray& stored = storedDevice(1), std::set<std::size_t> failing = {},
                   bool connecting = false);
  void stopEditor();
  // The next run: the window anew on the settings the last one left, with the same devices.
  void restartEditor();

  std::unique_ptr<ScratchSettings> settings;
  std::unique_ptr<RecordingBackend> midi;
  std::unique_ptr<MidiSession> output;  // outlives the window
  std::unique_ptr<TForm1> form;
};

}  // namespace qm::test
