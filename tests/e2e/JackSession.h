// The editor on a private JACK server, as the end-to-end tests start it: the server (with its
// capture client), fresh settings, RtMidi's backend, the output port and the window, made and
// ended in the program's order (the port outlives the window, the server everything).
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "JackFixture.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "midi/RtMidiBackend.h"

class QScrollBar;

namespace qm::test {

class JackSession {
 protected:
  // The private server, and its capture client unless told otherwise; false when either did not
  // start.
  [[nodiscard]] bool startServer(bool capture = true);
  // The editor first, then the server.
  void stopServer();

  // The program started anew on the running server, its window not shown yet: fresh settings
  // that hold `stored`, nothing at all when it is empty (a first run).
  void startEditor(const QByteArray& stored = {});
  // The window shown anew on settings that name the capture port and `more`; true once the
  // capture port has had its start-up message, and that alone, which is then forgotten.
  [[nodiscard]] bool startOnCapture(const QByteArray& more = {});
  void stopEditor();

  // The settings of a user who picked the capture port.
  static QByteArray storedCapture()
  {
    return storedDevice(1, JackFixture::captureEntry().toUtf8());
  }

  // The real program, on its own display-free platform and on settings, with the arguments.
  static void startProgram(QProcess& program, const ScratchSettings& settings,
                           const QStringList& arguments = {});

  std::unique_ptr<JackFixture> jack;
  std::unique_ptr<ScratchSettings> settings;
  std::unique_ptr<RtMidiBackend> backend;
  std::unique_ptr<MidiSession> output;
  std::unique_ptr<TForm1> form;
};

// The Detune change of part 1 to v on that global channel, as the instrument must receive it.
QString detuneMessage(int v, int channel = 1);

// A drag of a bar's thumb to and fro over `count` positions; returns them, and how long it took
// in ms.
std::pair<QList<int>, qint64> dragBar(QScrollBar* bar, int count);
// Whether `sent` is a part of the Detune drag's messages on that channel in their order, ending
// on the last.
bool followsTheDrag(const QStringList& sent, const QList<int>& values, int channel = 1);

}  // namespace qm::test
