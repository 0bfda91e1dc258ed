#include "JackFixture.h"

#include <sys/prctl.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <functional>

namespace qm::test {

namespace {

QString capturePath(const QTemporaryDir& dir)
{
  return dir.path() + "/captured.txt";
}

// The server and the capture die with the test, even when a time-out kills it: a server left
// behind would keep the next run's server from starting.
void diesWithParent(QProcess& process)
{
  process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void stopProcess(QProcess& process)
{
  if (process.state() == QProcess::NotRunning) {
    return;
  }
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(2000);
  }
}

}  // namespace

JackFixture::JackFixture()
    : name_(QString("quillmere-test-%1").arg(QCoreApplication::applicationPid()))
{
  qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
  qputenv("JACK_NO_AUDIO_RESERVATION", "1");
  startServer();
}

bool JackFixture::startServer()
{
  server_ = std::make_unique<QProcess>();
  diesWithParent(*server_);
  server_->setStandardOutputFile(dir_.path() + "/jackd.log");
  server_->setStandardErrorFile(dir_.path() + "/jackd.log");
  server_->start("jackd",
                 {"-n", name_, "--no-realtime", "-S", "-d", "dummy", "-r", "48000", "-p", "64"});
  if (!server_->waitForStarted(5000)) {
    return false;
  }
  QProcess wait;
  wait.start("jack_wait", {"-w", "-t", "10"});
  wait.waitForFinished(15000);
  return serverRunning();
}

JackFixture::~JackFixture()
{
  stopCapture();
  stopServer();
}

bool JackFixture::serverRunning() const
{
  if (!server_ || server_->state() != QProcess::Running) {
    return false;
  }
  QProcess check;
  check.start("jack_wait", {"-c"});
  check.waitForFinished(5000);
  return check.exitCode() == 0 && check.readAllStandardOutput().contains("running");
}

bool JackFixture::startCapture()
{
  capture_ = std::make_unique<QProcess>();
  diesWithParent(*capture_);
  capture_->setProcessChannelMode(QProcess::SeparateChannels);
  capture_->start(QUILLMERE_JACK_CAPTURE, {"qmcapture", capturePath(dir_)});
  if (!capture_->waitForStarted(5000)) {
    return false;
  }
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    capture_->waitForReadyRead(100);
    if (capture_->readAllStandardOutput().contains("ready")) {
      return true;
    }
    if (capture_->state() != QProcess::Running) {
      return false;
    }
  }
  return false;
}

void JackFixture::stopCapture()
{
  if (capture_) {
    stopProcess(*capture_);
  }
}

void JackFixture::stopServer()
{
  if (server_) {
    stopProcess(*server_);
  }
}

QStringList JackFixture::captured() const
{
  QFile file(capturePath(dir_));
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  // Only whole lines: the capture may be writing the next one.
  QByteArray text = file.readAll();
  text.truncate(text.lastIndexOf('\n') + 1);
  return QString::fromLatin1(text).split('\n', Qt::SkipEmptyParts).mid(mark_);
}

QStringList JackFixture::capturedSysEx() const
{
  QStringList sysex;
  for (const QString& line : captured()) {
    if (line.startsWith("F0")) {
      sysex << line;
    }
  }
  return sysex;
}

namespace {

// Polls until have() holds at least n messages or the timeout passed, then waits a little
// longer so that extra messages would show up too.
QStringList waitFor(int n, int timeoutMs, const std::function<QStringList()>& have)
{
  QElapsedTimer timer;
  timer.start();
  while (have().size() < n && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  QThread::msleep(150);
  return have();
}

}  // namespace

QStringList JackFixture::waitForSysEx(int n, int timeoutMs) const
{
  return waitFor(n, timeoutMs, [this] { return capturedSysEx(); });
}

QStringList JackFixture::waitForMessages(int n, int timeoutMs) const
{
  return waitFor(n, timeoutMs, [this] { return captured(); });
}

void JackFixture::clearCapture()
{
  mark_ += static_cast<int>(captured().size());
}

}  // namespace qm::test
