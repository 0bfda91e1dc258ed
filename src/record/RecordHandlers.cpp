// The main window's record list: "Rec", the tick, File > New and the two exports.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "app/ErrorBox.h"
#include "app/Mainform.h"
#include "app/UpDown.h"
#include "effect/EffectPage.h"
#include "record/FileWrite.h"
#include "record/PrtWriter.h"
#include "record/SaveDialog.h"
#include "record/SmfWriter.h"

namespace qm {

namespace {

void showRest(QLabel* label, QProgressBar* bar, int rest)
{
  label->setText(QString::number(rest));
  bar->setValue(rest);
}

// The empty list has nothing to export: say so instead of asking for a name. The dialog is made
// on first use: building Qt's file dialog would take a third of the start-up.
bool chooseExportFile(QWidget* parent, const RecList& list, TSaveDialog*& dialog, const char* name,
                      const char* filter, const char* suffix)
{
  if (list.count() == 0) {
    QMessageBox::information(parent, QStringLiteral("Quillmere"),
                             QStringLiteral("エクスポートするデータがありません"));
    return false;
  }
  if (dialog == nullptr) {
    dialog = new TSaveDialog(name, filter, suffix, parent);
  }
  return dialog->Execute();
}

void writeExport(QWidget* parent, const QString& path, const std::vector<std::uint8_t>& bytes)
{
  if (const auto reason = writeFileAtomically(path, bytes)) {
    reportError(
        parent,
        QStringLiteral("'%1' に書き込めません: %2").arg(QDir::toNativeSeparators(path), *reason));
  }
}

}  // namespace

void TForm1::buildRecording()
{
  connect(Rec1, &QPushButton::clicked, this, [this] { guarded(this, [&] { Rec1Click(); }); });
  connect(UD1, &TUpDown::Click, this,
          [this](int position) { guarded(this, [&] { UD1Click(position); }); });
  connect(New1, &QAction::triggered, this, [this] { guarded(this, [&] { New1Click(); }); });
  connect(SMF1, &QAction::triggered, this, [this] { guarded(this, [&] { SMF1Click(); }); });
  connect(prt_out, &QAction::triggered, this, [this] { guarded(this, [&] { prt_outClick(); }); });
}

void TForm1::Rec1Click()
{
  // The button goes off before the press records, and the press still records what fits.
  const int rest = Rest_Bar->value();
  const bool effectShown = PC->currentWidget() == Effect;
  if (rest < 3 && effectShown) {
    Rec1->setEnabled(false);
  }
  if (rest == 0) {
    Rec1->setEnabled(false);
  }
  if (!effectShown) {
    ParaRec();
    return;
  }
  const int e = Effect->selectedEffect();
  setSelect(QString::fromStdString(selectText(e)));
  for (const auto& [param, value] : recordMessages(Effect->fx(), e)) {
    ParaOut(param, value);
    ParaRec();
  }
}

void TForm1::ParaRec()
{
  RecList.record(RecTick, ParaMsg_);
  showRest(REST, Rest_Bar, RecList.rest());
}

void TForm1::UD1Click(int position)
{
  GTInput->setText(QString::number(position));
  RecTick = static_cast<std::uint8_t>(position);
}

void TForm1::New1Click()
{
  showRest(REST, Rest_Bar, qm::RecList::kCapacity);
  RecList.clear();
  Rec1->setEnabled(true);
}

void TForm1::SMF1Click()
{
  if (chooseExportFile(this, RecList, SaveDialog2, "SaveDialog2", "Standard MIDI File (*.MID)",
                       "mid")) {
    Export_SMF();
  }
}

void TForm1::prt_outClick()
{
  if (chooseExportFile(this, RecList, SaveDialog3, "SaveDialog3", "RCM98 ver2.0 PRT形式 (*.PRT)",
                       "prt")) {
    Export_Prt();
  }
}

void TForm1::Export_SMF()
{
  writeExport(this, SaveDialog2->FileName(), encodeSmf(RecList));
}

void TForm1::Export_Prt()
{
  writeExport(this, SaveDialog3->FileName(), encodePrt(RecList));
}

}  // namespace qm
