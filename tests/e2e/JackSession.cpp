#include "JackSession.h"

#include <QProcessEnvironment>
#include <QtTest>

namespace qm::test {

bool JackSession::startServer(bool capture)
{
  jack = std::make_unique<JackFixture>();
  return jack->serverRunning() && (!capture || jack->startCapture());
}

void JackSession::stopServer()
{
  stopEditor();
  jack.reset();
}

void JackSession::startEditor(const QByteArray& stored)
{
  stopEditor();
  settings = std::make_unique<ScratchSettings>();
  if (!stored.isEmpty()) {
    settings->writeFile(stored);
  }
  backend = std::make_unique<RtMidiBackend>();
  output = std::make_unique<MidiOutPort>(*backend);
  form = std::make_unique<TForm1>(*output);
}

bool JackSession::startOnCapture(const QByteArray& more)
{
  // What an earlier window sent is no part of this one's start.
  stopEditor();
  jack->clearCapture();
  startEditor(storedCapture() + more);
  form->show();
  if (!QTest::qWaitForWindowExposed(form.get()) ||
      jack->waitForSysEx(1) != QStringList{kModeChangeText}) {
    return false;
  }
  jack->clearCapture();
  return true;
}

void JackSession::stopEditor()
{
  form.reset();
  output.reset();
  backend.reset();
  settings.reset();
}

void JackSession::startProgram(QProcess& program, const ScratchSettings& settings,
                               const QStringList& arguments)
{
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", settings.folder());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(QUILLMERE_BINARY, arguments);
}

QString detuneMessage(int v)
{
  const unsigned bits = static_cast<unsigned>(v) & 0x3FFF;
  return QString::asprintf("F0 42 30 36 41 60 00 %02X %02X F7", bits & 0x7F, bits >> 7);
}

}  // namespace qm::test
