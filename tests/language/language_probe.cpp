// Starts the editor as the program does, with the settings and locale of its environment, and
// prints what it came up in, one a line: the checked language item, the File menu's title,
// Qt's own title of a save dialog, and the stored "Language" ("-" when missing).
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <cstdio>

#include "RecordingBackend.h"
#include "app/Mainform.h"
#include "language/Language.h"
#include "platform/SettingsStore.h"

int main(int argc, char* argv[])
{
  QApplication app(argc, argv);
  qm::test::RecordingBackend midi;
  qm::MidiOutPort formPort(midi);
  qm::TForm1 form(formPort);
  const QAction* checked = form.Lang->LangEn1->isChecked()   ? form.Lang->LangEn1
                           : form.Lang->LangJa1->isChecked() ? form.Lang->LangJa1
                                                             : nullptr;
  QFileDialog dialog(&form);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QByteArray lines = (checked != nullptr ? checked->objectName() : QString("none")).toUtf8() +
                           "\n" + form.File1->title().toUtf8() + "\n" +
                           dialog.windowTitle().toUtf8() + "\n" +
                           qm::SettingsStore::load(qm::kLanguageValue).value_or("-").c_str() + "\n";
  std::fputs(lines.constData(), stdout);
  return 0;
}
