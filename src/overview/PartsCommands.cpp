/*
 * Copies one part's values to the clipboard as text, and writes pasted or default values into one
 * or more parts. Paste and reset share a pattern: take the target parts, change a local copy of
 * all the values, then hand the copy and the part list to the editor in a single setParts() call.
 * chosenParts() picks the targets for both.
 */
#include "overview/PartsCommands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <variant>

#include "contracts/PartsEditor.h"
#include "multi/PartParams.h"
#include "overview/PartsOverview.h"
#include "overview/PartsText.h"

namespace qm {

TPartsCommands::TPartsCommands(PartsEditor& editor, QWidget* window)
    : QObject(window), editor_(editor), window_(window)
{
}

std::vector<int> TPartsCommands::chosenParts() const
{
  // tableInUse() also holds while the overview's context menu is open, when the table itself may
  // have lost the focus.
  if (overview_ != nullptr && overview_->tableInUse()) {
    return overview_->selectedParts();
  }
  return {editor_.curPart()};
}

void TPartsCommands::CopyPart1Click()
{
  // The clipboard text holds one part, so of several selected rows only the current one is copied.
  const int part = overview_ != nullptr && overview_->tableInUse() ? overview_->currentPart()
                                                                   : editor_.curPart();
  PartValues values{};
  for (int kind = 0; kind < kKinds; ++kind) {
    values[static_cast<std::size_t>(kind)] = editor_.partPara().get(part, kind);
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(partValuesText(values)));
}

void TPartsCommands::PastePart1Click()
{
  const std::variant<PartValues, PartTextFault> read =
      readPartValues(QGuiApplication::clipboard()->text().toStdString());
  if (const auto* fault = std::get_if<PartTextFault>(&read)) {
    QMessageBox::warning(window_, QCoreApplication::applicationName(), faultText(*fault));
    // Leaves before any value is touched: a refused text changes no part.
    return;
  }
  const PartValues& pasted = std::get<PartValues>(read);
  const std::vector<int> parts = chosenParts();
  PartPara values = editor_.partPara();
  for (const int part : parts) {
    for (int kind = 0; kind < kKinds; ++kind) {
      values.set(part, kind, pasted[static_cast<std::size_t>(kind)]);
    }
  }
  editor_.setParts(parts, values, PartsEdit::Paste);
}

// Values only: the port is not reset and opened again, as "Init" does.
void TPartsCommands::ResetParts1Click()
{
  const std::vector<int> parts = chosenParts();
  PartPara values = editor_.partPara();
  // A newly made PartPara is the source of the defaults.
  const PartPara defaults;
  for (const int part : parts) {
    for (int kind = 0; kind < kKinds; ++kind) {
      values.set(part, kind, defaults.get(part, kind));
    }
  }
  editor_.setParts(parts, values, PartsEdit::Reset);
}

QString TPartsCommands::faultText(const PartTextFault& fault)
{
  const auto caption = [&] {
    const std::string_view text = kPartParamKinds[static_cast<std::size_t>(fault.column)].caption;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  };
  // Bound before the switch, so fault.column has to be a valid index for every kind of fault,
  // Count included.
  const PartParamKind& kind = kPartParamKinds[static_cast<std::size_t>(fault.column)];
  switch (fault.kind) {
    case PartTextFault::Kind::Count:
      return tr(
          "貼り付けられるのは 8 個の数です (Tone から Bend Range まで、タブ区切り)。"
          "クリップボードには %n 個の値があります。",
          nullptr, static_cast<int>(fault.count));
    case PartTextFault::Kind::NotANumber:
      // Columns count from 0, the message from 1. Caption and text go in with one arg() call, so a
      // percent sign in the pasted text is not taken for a marker.
      return tr("%1 番目の値 (%2) 「%3」は整数ではありません。")
          .arg(fault.column + 1)
          .arg(caption(), QString::fromStdString(fault.text));
    case PartTextFault::Kind::OutOfRange:
      // Each arg() call fills the lowest markers left, so the order of the calls puts the limits
      // into %4 and %5.
      return tr("%1 番目の値 (%2) %3 は範囲外です (%4 から %5 まで)。")
          .arg(fault.column + 1)
          .arg(caption(), QString::fromStdString(fault.text))
          .arg(kind.min)
          .arg(kind.max);
  }
  return {};
}

}  // namespace qm
