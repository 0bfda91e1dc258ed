// A private JACK server (dummy driver) and a capture client for one test run. The server has a
// name of its own, so a server the user may be running is never touched. With
// QUILLMERE_TEST_SERVER=pipewire (and PipeWire's libjack on the library path) the server is a
// PipeWire daemon in a runtime folder of the fixture's own instead (tests/jacktool).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

namespace qm::test {

class JackFixture {
 public:
  // Starts the server and sets JACK_DEFAULT_SERVER for this process and its children.
  JackFixture();
  ~JackFixture();
  JackFixture(const JackFixture&) = delete;
  JackFixture& operator=(const JackFixture&) = delete;

  bool serverRunning() const;
  // The server is PipeWire's: the tests that stop it run on jackd only.
  static bool onPipeWire();

  // Connects two ports, as another program would.
  bool connect(const QString& from, const QString& to) const;

  // Starts the capture client "qmcapture" with its input port "qmcapture:in".
  bool startCapture();
  void stopCapture();
  // Another receiver, "CLIENT:in", whose messages are not kept; it lives until stopped or the
  // end of the fixture.
  bool startReceiver(const QString& client);
  void stopReceiver(const QString& client);

  // The name the editor lists for the capture port.
  static QString captureEntry() { return QStringLiteral("qmcapture:in (JACK)"); }

  // Every message captured since the last clearCapture(), as hex lines.
  QStringList captured() const;
  // When each of captured() arrived, in microseconds of the monotonic clock (steady_clock's on
  // Linux).
  QList<qint64> capturedTimes() const;
  // Only the System Exclusive messages (the port's resets send channel messages too).
  QStringList capturedSysEx() const;
  // Waits until at least n System Exclusive messages have arrived (or the timeout passed),
  // then a little longer, so that extra messages would show up too.
  QStringList waitForSysEx(int n, int timeoutMs = 5000) const;
  // The same for messages of every kind.
  QStringList waitForMessages(int n, int timeoutMs = 5000) const;
  void clearCapture();

  void stopServer();
  // Starts the server again after stopServer(), under the same name.
  bool startServer();

  // Stops the server's process (SIGSTOP), as a heavy load or a suspended machine would: it keeps
  // its clients and runs no cycle. A thread of the fixture's own resumes it (SIGCONT) after
  // `length`, whatever the test's thread is doing then; stopServer() resumes it at once. True
  // once the process has stopped.
  bool pauseServer(std::chrono::milliseconds length);
  // The names of the clients the server has, its own included. JACK lists only ports, and a
  // client may have none: jack2 keeps a synchronisation file per client in /dev/shm.
  QStringList clients() const;

 private:
  QString name_;
  QTemporaryDir dir_;
  std::unique_ptr<QProcess> server_;
  std::unique_ptr<QProcess> capture_;
  std::map<QString, std::unique_ptr<QProcess>> receivers_;
  int mark_ = 0;          // lines captured before the last clearCapture()
  std::jthread resumer_;  // while the server is paused
};

}  // namespace qm::test
