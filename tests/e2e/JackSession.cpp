/*
 * Builds the editor in-process on a private JACK server, takes it down again, and checks the
 * Detune messages a scroll bar drag sends. Starting an editor first ends the previous one, so one
 * server can serve several starts. dragBar() records the values the bar passed through, and
 * followsTheDrag() holds the captured messages against them.
 */
#include "JackSession.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QSignalSpy>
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
  output = std::make_unique<MidiSession>(*backend);
  form = std::make_unique<TForm1>(*output);
}

bool JackSession::startOnCapture(const QByteArray& more)
{
  // What an earlier window sent is no part of this one's start.
  stopEditor();
  jack->clearCapture();
  startEditor(storedCapture() + more);
  form->show();
  // The exact comparison also fails on a second message, which waitForSysEx() lingers to catch.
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
  // The copied environment carries the JACK_DEFAULT_SERVER that the fixture set, so the child
  // reaches the private server.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", settings.folder());
  env.insert("XDG_DATA_HOME", settings.dataHome());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.start(QUILLMERE_BINARY, arguments);
}

QString detuneMessage(int v, int channel)
{
  // The mask gives the 14-bit two's complement form, sent low seven bits first: 10 goes out as 0A
  // 00, -1 as 7F 7F.
  const unsigned bits = static_cast<unsigned>(v) & 0x3FFF;
  return QString::asprintf("F0 42 %02X 36 41 60 00 %02X %02X F7", 0x2F + channel, bits & 0x7F,
                           bits >> 7);
}

std::pair<QList<int>, qint64> dragBar(QScrollBar* bar, int count)
{
  QSignalSpy positions(bar, &QScrollBar::valueChanged);
  QElapsedTimer took;
  took.start();
  const QPoint grab = barPart(bar, QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(bar, Qt::LeftButton, {}, grab);
  int dx = 0;
  int step = 1;
  // Counts value changes, not mouse moves, since several pixels may map to one value; the pointer
  // turns back 71 pixels either side of the grab point.
  while (positions.count() < count) {
    dx += step;
    if (dx > 70 || dx < -70) {
      step = -step;
    }
    QTest::mouseMove(bar, grab + QPoint(dx, 0));
  }
  QTest::mouseRelease(bar, Qt::LeftButton, {}, grab + QPoint(dx, 0));
  QList<int> values;
  for (const QList<QVariant>& position : positions) {
    values << position.at(0).toInt();
  }
  return {values, took.elapsed()};
}

bool followsTheDrag(const QStringList& sent, const QList<int>& values, int channel)
{
  QStringList messages;
  for (int v : values) {
    messages << detuneMessage(v, channel);
  }
  qsizetype at = 0;
  for (const QString& message : sent) {
    // The search resumes at the last match, so values may be skipped but not come out of order.
    at = messages.indexOf(message, at);
    if (at < 0) {
      return false;
    }
  }
  return !sent.isEmpty() && sent.last() == messages.last();
}

}  // namespace qm::test
