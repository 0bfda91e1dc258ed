// Edit > Copy Part, Paste to Parts and Reset Parts to Defaults, also in the parts overview's
// context menu: a part's eight values through the system clipboard as one line of text, and the
// parts set from it or to the instrument's defaults. They take the overview's rows while its
// table is in use, and the part the multi page shows otherwise.
#pragma once

#include <QObject>
#include <vector>

class QWidget;

namespace qm {

class PartsEditor;
class TPartsOverview;
struct PartTextFault;

class TPartsCommands : public QObject {
  Q_OBJECT

 public:
  // Refusals are shown over window.
  TPartsCommands(PartsEditor& editor, QWidget* window);

  // The overview once it is made.
  void setOverview(const TPartsOverview* overview) { overview_ = overview; }

  void CopyPart1Click();
  void PastePart1Click();
  void ResetParts1Click();

  // Why a text cannot be pasted, in the language now chosen.
  static QString faultText(const PartTextFault& fault);

 private:
  std::vector<int> chosenParts() const;

  PartsEditor& editor_;
  QWidget* window_;
  const TPartsOverview* overview_ = nullptr;
};

}  // namespace qm
