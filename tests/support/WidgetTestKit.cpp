#include "WidgetTestKit.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace qm::test {

ScratchSettings::ScratchSettings()
{
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
}

void ScratchSettings::writeFile(const QByteArray& text) const
{
  QDir().mkpath(dir_.path() + "/Ostrelle");
  QFile out(file());
  if (out.open(QIODevice::WriteOnly)) {
    out.write(text);
  }
}

MessageBoxWatcher::MessageBoxWatcher()
{
  connect(&timer_, &QTimer::timeout, this, &MessageBoxWatcher::poll);
  timer_.start(20);
}

void MessageBoxWatcher::poll()
{
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) {
    return;
  }
  texts << box->windowTitle() + ": " + box->text();
  box->done(QMessageBox::Ok);
}

}  // namespace qm::test
