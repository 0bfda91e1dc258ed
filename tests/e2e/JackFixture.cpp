#include "JackFixture.h"

#include <sys/prctl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>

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
  if (onPipeWire()) {
    // PipeWire's JACK clients find the server by the runtime folder: one of the test's own.
    const QString run = dir_.path() + "/run";
    QDir().mkpath(run);
    QFile::setPermissions(run,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    qputenv("PIPEWIRE_RUNTIME_DIR", run.toUtf8());
    qunsetenv("PIPEWIRE_REMOTE");
  }
  startServer();
}

bool JackFixture::onPipeWire()
{
  return qgetenv("QUILLMERE_TEST_SERVER") == "pipewire";
}

bool JackFixture::startServer()
{
  server_ = std::make_unique<QProcess>();
  diesWithParent(*server_);
  server_->setStandardOutputFile(dir_.path() + "/server.log");
  server_->setStandardErrorFile(dir_.path() + "/server.log");
  server_->start("sh", {QUILLMERE_JACK_SERVER, name_});
  if (!server_->waitForStarted(5000)) {
    return false;
  }
  QProcess wait;
  wait.start(QUILLMERE_JACK_TOOL, {"wait", "10"});
  wait.waitForFinished(15000);
  if (!serverRunning()) {
    // What the server said is the only clue, and its folder goes with the fixture.
    QFile log(dir_.path() + "/server.log");
    qWarning("the private JACK server did not start; it said:\n%s",
             log.open(QIODevice::ReadOnly) ? log.readAll().constData() : "(nothing)");
    return false;
  }
  return true;
}

JackFixture::~JackFixture()
{
  for (auto& [client, receiver] : receivers_) {
    if (receiver) {
      stopProcess(*receiver);
    }
  }
  stopCapture();
  stopServer();
}

namespace {

// True when this process runs on PipeWire's libjack: LD_LIBRARY_PATH set by hand could miss
// it, and the run would then test jackd2's libjack against no server.
bool loadsPipeWireJack()
{
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("pipewire-0.3/jack/libjack");
}

}  // namespace

bool JackFixture::serverRunning() const
{
  if (!server_ || server_->state() != QProcess::Running) {
    return false;
  }
  if (onPipeWire() && !loadsPipeWireJack()) {
    qWarning("QUILLMERE_TEST_SERVER=pipewire, but libjack is not PipeWire's (LD_LIBRARY_PATH?)");
    return false;
  }
  QProcess check;
  check.start(QUILLMERE_JACK_TOOL, {"check"});
  return check.waitForFinished(5000) && check.exitStatus() == QProcess::NormalExit &&
         check.exitCode() == 0;
}

bool JackFixture::connect(const QString& from, const QString& to) const
{
  QProcess connect;
  connect.start(QUILLMERE_JACK_TOOL, {"connect", from, to});
  return connect.waitForFinished(5000) && connect.exitStatus() == QProcess::NormalExit &&
         connect.exitCode() == 0;
}

namespace {

// Starts the capture program as client `name`, writing to `file`; true once its port exists.
std::unique_ptr<QProcess> startCaptureProgram(const QString& name, const QString& file)
{
  auto process = std::make_unique<QProcess>();
  diesWithParent(*process);
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->start(QUILLMERE_JACK_CAPTURE, {name, file});
  if (!process->waitForStarted(5000)) {
    return nullptr;
  }
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    process->waitForReadyRead(100);
    if (process->readAllStandardOutput().contains("ready")) {
      return process;
    }
    if (process->state() != QProcess::Running) {
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

bool JackFixture::startCapture()
{
  capture_ = startCaptureProgram("qmcapture", capturePath(dir_));
  return capture_ != nullptr;
}

bool JackFixture::startReceiver(const QString& client)
{
  receivers_[client] = startCaptureProgram(client, dir_.path() + "/" + client + ".txt");
  return receivers_[client] != nullptr;
}

void JackFixture::stopReceiver(const QString& client)
{
  if (receivers_[client]) {
    stopProcess(*receivers_[client]);
  }
}

void JackFixture::stopCapture()
{
  if (capture_) {
    stopProcess(*capture_);
  }
}

void JackFixture::stopServer()
{
  // A stopped process acts on no signal but SIGCONT and SIGKILL.
  resumer_ = {};
  if (server_) {
    stopProcess(*server_);
  }
}

bool JackFixture::pauseServer(std::chrono::milliseconds length)
{
  if (!server_ || server_->state() != QProcess::Running) {
    return false;
  }
  const auto pid = static_cast<pid_t>(server_->processId());
  if (kill(pid, SIGSTOP) != 0) {
    return false;
  }
  resumer_ = std::jthread([pid, length](std::stop_token stop) {
    std::mutex lock;
    std::condition_variable_any stopped;
    std::unique_lock hold(lock);
    stopped.wait_for(hold, stop, length, [] { return false; });
    kill(pid, SIGCONT);
  });
  // The signal takes effect asynchronously: the process's state says when it has.
  QFile stat(QString("/proc/%1/stat").arg(pid));
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < length.count()) {
    if (stat.open(QIODevice::ReadOnly)) {
      const QByteArray fields = stat.readAll();
      stat.close();
      // "PID (COMMAND) STATE ...": the command may hold spaces; the state follows its ')'.
      if (fields.mid(fields.lastIndexOf(')') + 2, 1) == "T") {
        return true;
      }
    }
    QThread::msleep(1);
  }
  return false;
}

QStringList JackFixture::clients() const
{
  const QString prefix = QString("jack_sem.%1_%2_").arg(getuid()).arg(name_);
  QStringList names = QDir("/dev/shm").entryList({prefix + "*"}, QDir::Files | QDir::System);
  for (QString& name : names) {
    name.remove(0, prefix.size());
  }
  return names;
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

QList<qint64> JackFixture::capturedTimes() const
{
  const QStringList messages = captured();
  QFile file(capturePath(dir_) + ".times");
  QList<qint64> times;
  if (!file.open(QIODevice::ReadOnly)) {
    return times;
  }
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype i = mark_; i < lines.size() && times.size() < messages.size(); ++i) {
    times << lines[i].toLongLong();
  }
  return times;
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
