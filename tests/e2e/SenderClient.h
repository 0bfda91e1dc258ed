// The test's own sender on the private JACK server: "CLIENT:out" (jack_sender), each send() one
// JACK event of the bytes given.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>

namespace qm::test {

class SenderClient {
 public:
  explicit SenderClient(QString client = "qmsender") : client_(std::move(client)) {}
  ~SenderClient() { stop(); }
  SenderClient(const SenderClient&) = delete;
  SenderClient& operator=(const SenderClient&) = delete;

  // The editor lists it as "CLIENT:out (JACK)".
  QString entry() const { return client_ + ":out (JACK)"; }

  [[nodiscard]] bool start()
  {
    process_.start(QUILLMERE_JACK_SENDER, {client_});
    return process_.waitForStarted(5000) && waitFor("ready");
  }
  void stop()
  {
    if (process_.state() != QProcess::NotRunning) {
      process_.closeWriteChannel();
      process_.waitForFinished(5000);
    }
  }
  // Sends the events in one go; true once the last has left.
  [[nodiscard]] bool send(const QStringList& events)
  {
    sent_ += static_cast<int>(events.size());
    process_.write((events.join('\n') + '\n').toLatin1());
    return waitFor(QString("done %1").arg(sent_));
  }

 private:
  bool waitFor(const QString& line)
  {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
      while (process_.canReadLine()) {
        if (QString::fromLatin1(process_.readLine()).trimmed() == line) {
          return true;
        }
      }
      process_.waitForReadyRead(100);
    }
    return false;
  }

  QString client_;
  QProcess process_;
  int sent_ = 0;
};

}  // namespace qm::test
