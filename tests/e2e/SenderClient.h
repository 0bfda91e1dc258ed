// The end-to-end tests' own MIDI source on the private JACK server: the jack_sender program as
// client CLIENT with its output port "CLIENT:out", played from the test.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>

namespace qm::test {

class SenderClient {
 public:
  explicit SenderClient(QString client = QStringLiteral("qmsender")) : client_(std::move(client)) {}
  ~SenderClient() { stop(); }
  SenderClient(const SenderClient&) = delete;
  SenderClient& operator=(const SenderClient&) = delete;

  // True once its port exists.
  [[nodiscard]] bool start();
  // Ends the client: its port goes away.
  void stop();
  // Sends the events (hex bytes each, one JACK event each, malformed ones as they are; "empty"
  // an event of no bytes, "cycle" the start of a later cycle) in one go; true once the last has
  // left.
  [[nodiscard]] bool send(const QStringList& events);
  // Sends the events (hex bytes each) in every JACK cycle from now on, as a keyboard played without
  // pause, until stopRepeating(); true once the first have left.
  [[nodiscard]] bool repeat(const QStringList& events);
  [[nodiscard]] bool stopRepeating();
  // Connects the output to the first input port that the regular expression finds.
  [[nodiscard]] bool connectTo(const QString& pattern);

  // The name the editor lists for its port.
  QString entry() const { return client_ + ":out (JACK)"; }

 private:
  bool waitFor(const QString& line);

  QString client_;
  QProcess process_;
  int sent_ = 0;
};

}  // namespace qm::test
