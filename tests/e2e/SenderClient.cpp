/*
 * Drives the jack_sender process over its standard input and output: each command is written as a
 * line, and waitFor() then blocks until the matching reply arrives.
 */
#include "SenderClient.h"

#include <QElapsedTimer>

namespace qm::test {

bool SenderClient::start()
{
  process_.start(QUILLMERE_JACK_SENDER, {client_});
  return process_.waitForStarted(5000) && waitFor("ready");
}

void SenderClient::stop()
{
  if (process_.state() != QProcess::NotRunning) {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(2000);
    }
  }
}

bool SenderClient::send(const QStringList& events)
{
  // The program reports a running total: after two events and then three, the reply to wait for is
  // "done 5".
  sent_ += static_cast<int>(events.size());
  process_.write((events.join('\n') + '\n').toLatin1());
  return waitFor(QString("done %1").arg(sent_));
}

bool SenderClient::repeat(const QStringList& events)
{
  process_.write(("repeat " + events.join(',') + '\n').toLatin1());
  return waitFor("repeating");
}

bool SenderClient::stopRepeating()
{
  process_.write("stop\n");
  return waitFor("stopped");
}

bool SenderClient::connectTo(const QString& pattern)
{
  process_.write(("connect " + pattern + '\n').toLatin1());
  // A failed connection prints another number, which is skipped, so it shows as a timeout.
  return waitFor("connected 0");
}

bool SenderClient::waitFor(const QString& line)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    while (process_.canReadLine()) {
      // Lines that don't match are dropped, such as an earlier "done N" printed while events were
      // still coming in.
      if (QString::fromLatin1(process_.readLine()).trimmed() == line) {
        return true;
      }
    }
    if (process_.state() == QProcess::NotRunning) {
      return false;
    }
    process_.waitForReadyRead(100);
  }
  return false;
}

}  // namespace qm::test
