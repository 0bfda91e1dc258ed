// Starts the editor as the program does, with the settings and locale of its environment, and
// prints what it came up in, one a line: the checked language item, the File menu's title,
// Qt's own title of a save dialog, and the stored "Language" ("-" when missing).
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <cstdio>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "language/Language.h"
#include "platform/SettingsStore.h"

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  qm::test::RecordingBackend midi;
  qm::MidiOutPort formPort(midi);
  qm::TForm1 form(formPort);
  const QAction* english = qm::test::child<QAction>(form, "LangEn1");
  const QAction* japanese = qm::test::child<QAction>(form, "LangJa1");
  const QAction* checked = english->isChecked()    ? english
                           : japanese->isChecked() ? japanese
                                                   : nullptr;
  QFileDialog dialog(&form);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QByteArray lines = (checked != nullptr ? checked->objectName() : QString("none")).toUtf8() +
                           "\n" + qm::test::child<QMenu>(form, "File1")->title().toUtf8() + "\n" +
                           dialog.windowTitle().toUtf8() + "\n" +
                           qm::SettingsStore::load(qm::kLanguageValue).value_or("-").c_str() + "\n";
  std::fputs(lines.constData(), stdout);
  return 0;
}
