#include "record/RecordPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include "contracts/EditListener.h"
#include "contracts/EditorHost.h"
#include "effect/EffectModel.h"
#include "record/PrtWriter.h"
#include "record/SaveDialog.h"
#include "record/SmfWriter.h"
#include "widgets/Accessibility.h"
#include "widgets/ErrorBox.h"
#include "widgets/Labels.h"
#include "widgets/UpDown.h"

namespace qm {

namespace {

constexpr int kTickMin = 1;
constexpr int kTickMax = 127;
constexpr int kTickStart = 16;

// A press on the effect page records six changes at once: with fewer than this many entries
// free, the press still records what fits and turns the button off.
constexpr int kEffectPressReserve = 3;

// The empty list has nothing to export: say so instead of asking for a name.
bool nothingToExport(QWidget* parent, const RecList& list)
{
  if (list.count() > 0) {
    return false;
  }
  QMessageBox::information(parent, QCoreApplication::applicationName(),
                           TRecordPanel::tr("エクスポートするデータがありません"));
  return true;
}

}  // namespace

TRecordPanel::TRecordPanel(EditorHost& host, QWidget* tabRow, const QFont& rowFont, QWidget* panel,
                           QWidget* window)
    : QObject(window), host_(host), window_(window)
{
  Rec1 = new QPushButton("Rec", tabRow);
  Rec1->setObjectName("Rec1");
  Rec1->setFont(rowFont);
  Rec1->setGeometry(300, 1, 60, 21);
  Rec1->raise();

  QLabel* restCaption = staticLabel("Rest", panel, {166, 4, 36, 22});
  REST = framedLabel("REST", QString::number(RecList.rest()), panel, {204, 4, 34, 22});
  restCaption->setBuddy(REST);
  staticLabel("Tick", panel, {250, 4, 34, 22});
  UD1 = new TUpDown(kTickMin, kTickMax, kTickStart, panel);
  UD1->setObjectName("UD1");
  UD1->setAccessibleName("Tick");
  UD1->setGeometry(286, 4, UD1->sizeHint().width(), 22);
  GTInput = framedLabel("GTInput", QString::number(UD1->Position()), panel,
                        {UD1->geometry().right() + 3, 4, 36, 22});
  Rest_Bar = new QProgressBar(panel);
  Rest_Bar->setObjectName("Rest_Bar");
  Rest_Bar->setRange(0, qm::RecList::kCapacity);
  Rest_Bar->setValue(RecList.rest());
  Rest_Bar->setTextVisible(false);
  Rest_Bar->setGeometry(264, 32, 98, 18);
  retranslate();

  connectGuarded(Rec1, &QPushButton::clicked, this, &TRecordPanel::Rec1Click);
  connectGuarded(UD1, &TUpDown::Click, this, &TRecordPanel::UD1Click);
}

bool TRecordPanel::event(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  return QObject::event(event);
}

void TRecordPanel::retranslate()
{
  Rec1->setToolTip(tr("項目名に表示されたデータを記録します"));
  Rest_Bar->setAccessibleName(tr("残り記録数"));
  tellRest();
  // The SMF filter reads the same in every language.
  if (SaveDialog2 != nullptr) {
    SaveDialog2->setNameFilter(QStringLiteral("Standard MIDI File (*.MID)"));
  }
  if (SaveDialog3 != nullptr) {
    SaveDialog3->setNameFilter(tr("RCM98 ver2.0 PRT形式 (*.PRT)"));
  }
}

// Made on first use: building Qt's file dialog would take a third of the start-up.
TSaveDialog* TRecordPanel::exportDialog(TSaveDialog*& dialog, const char* name, const char* suffix)
{
  if (dialog == nullptr) {
    dialog = new TSaveDialog(name, suffix, window_);
    retranslate();
  }
  return dialog;
}

void TRecordPanel::Rec1Click()
{
  if (edits_ != nullptr) {
    edits_->otherAction();
  }
  // The button goes off before the press records, and the press still records what fits.
  const int rest = RecList.rest();
  const auto effect = host_.shownEffect();
  if (rest < kEffectPressReserve && effect) {
    Rec1->setEnabled(false);
  }
  if (rest == 0) {
    Rec1->setEnabled(false);
  }
  if (!effect) {
    ParaRec();
  } else {
    host_.setSelect(QString::fromStdString(selectText(effect->effect)));
    for (const auto& [param, value] : recordMessages(effect->fx, effect->effect)) {
      host_.ParaOut(param, value);
      ParaRec();
    }
  }
  emit listChanged();
}

void TRecordPanel::ParaRec()
{
  RecList.record(static_cast<std::uint8_t>(UD1->Position()), host_.ParaMsg());
  showRest();
}

void TRecordPanel::UD1Click(int position)
{
  if (edits_ != nullptr) {
    edits_->otherAction();
  }
  GTInput->setText(QString::number(position));
}

void TRecordPanel::New1Click()
{
  RecList.clear();
  showRest();
  Rec1->setEnabled(true);
  emit listChanged();
}

// The list has room again after a removal, so "Rec" takes presses again as after New.
void TRecordPanel::DeleteLastRecClick()
{
  if (!RecList.removeLast()) {
    return;
  }
  showRest();
  Rec1->setEnabled(true);
  emit listChanged();
}

void TRecordPanel::SMF1Click()
{
  if (!nothingToExport(window_, RecList) &&
      exportDialog(SaveDialog2, "SaveDialog2", "mid")->Execute()) {
    Export_SMF();
  }
}

void TRecordPanel::prt_outClick()
{
  if (!nothingToExport(window_, RecList) &&
      exportDialog(SaveDialog3, "SaveDialog3", "prt")->Execute()) {
    Export_Prt();
  }
}

void TRecordPanel::Export_SMF()
{
  writeFileOrReport(window_, SaveDialog2->FileName(), encodeSmf(RecList, host_.globalChannel()));
}

void TRecordPanel::Export_Prt()
{
  writeFileOrReport(window_, SaveDialog3->FileName(), encodePrt(RecList, host_.globalChannel()));
}

void TRecordPanel::showRest()
{
  REST->setText(QString::number(RecList.rest()));
  Rest_Bar->setValue(RecList.rest());
  tellRest();
}

// A reader on "Rec" hears the entries left after each press, before what the button does.
void TRecordPanel::tellRest()
{
  Rec1->setAccessibleDescription(
      tr("残り記録数 %1。項目名に表示されたデータを記録します").arg(RecList.rest()));
  if (Rec1->hasFocus()) {
    announce(Rec1, tr("残り記録数 %1").arg(RecList.rest()));
  }
}

}  // namespace qm
