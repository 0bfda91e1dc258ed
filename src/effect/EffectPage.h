// The "ai2Effect" page: FX1 and FX2 (type, modulation source and amount, two balances each) and
// their shared placement. Every edit is stored in FxPara and sent to the instrument at once.
#pragma once

#include <QWidget>
#include <array>
#include <optional>

#include "effect/EffectModel.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace qm {

class EditListener;
class EditorHost;
class TClickLabel;
class TUpDown;

class TEffectPage : public QWidget {
  Q_OBJECT

 public:
  explicit TEffectPage(EditorHost& host, QWidget* parent = nullptr);

  const FxPara& fx() const { return FxPara_; }

  // 0 for FX1, 1 for FX2, read from the radio buttons every time.
  int selectedEffect() const;

  // The page comes back into view: names the selected effect in the bottom panel, re-sends the
  // placement and the selected effect's source, amount and type, and shows its type in the list.
  void showAgain();

  // An opened setup: takes both effects' settings and shows them (the placement, both name
  // labels, the selected effect's controls) without sending anything (the window sends the
  // whole setup afterwards). The selected effect stays.
  void showSetup(const FxPara& fx);

  // Sets the control that edits param (the placement, or a parameter of the selected effect)
  // to v as the user would: its handler stores, sends and shows the value.
  void editValue(int param, int v);

  // Changes param (a parameter of either effect) to v without selecting its effect: stores it,
  // sends it and reports it as an edit; the selected effect's controls move as the user would
  // move them.
  void setEffectValue(int param, int v);
  // The value of param (the placement or a parameter of either effect) as stored.
  int effectValue(int param) const;

  // The bars and arrows, each with the parameter it edits for effect e, for what offers itself
  // in their context menus (MIDI Learn).
  struct ParamControl {
    QWidget* control;
    int (*param)(int e);
  };
  std::array<ParamControl, 4> paramControls() const;

  // Selects effect e (0 for FX1, 1 for FX2) as a click on its radio button does.
  void clickEffect(int e);

  // Told of each of the user's edits and other actions (the undo history); none until the
  // window sets it.
  void setEditListener(EditListener* listener) { edits_ = listener; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void buildControls();
  void retranslate();
  void connectHandlers();

  void EfctBoxChange(int index);
  void PlaceChange(int index);
  void SourceClick(int position);
  void AmountClick(int position);
  void Bal1Change(int position);
  void Bal2Change(int position);
  void EF1Click();
  void EF2Click();
  void Label11Click();
  // Any of the user's actions on the page that is no edit.
  void otherAction();

  // The two names' colours, effect `selected` the one picked.
  void colourNames(int selected);

  // What EF1Click and EF2Click share: load effect e into the controls and re-send it.
  void selectEffect(int e);

  // Stores value in the slot of param and sends it; the listener hears of the change.
  void store(std::size_t slot, int param, int value);

  // The controls, by their objectNames; the captions and the group box are built and left.
  QRadioButton* EF1 = nullptr;
  QRadioButton* EF2 = nullptr;
  QLabel* EF1_name = nullptr;
  QLabel* EF2_name = nullptr;
  QComboBox* EfctBox = nullptr;
  TClickLabel* Label11 = nullptr;
  QComboBox* Place = nullptr;
  QScrollBar* Bal1 = nullptr;
  QLabel* DF_1 = nullptr;
  TUpDown* Source = nullptr;
  QLabel* Src = nullptr;
  QScrollBar* Bal2 = nullptr;
  QLabel* DF_2 = nullptr;
  TUpDown* Amount = nullptr;
  QLabel* Src2 = nullptr;

  EditorHost& host_;
  EditListener* edits_ = nullptr;
  FxPara FxPara_;
};

}  // namespace qm
