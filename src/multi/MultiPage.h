// The "Tr.Multi" page: the eight parameters of the part shown in CH, stepping through the 16
// parts, resetting the shown part, and the program-name map of the Tone row. It keeps the values
// of all 16 parts, which the parts overview changes through it (PartsEditor).
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "contracts/PartsEditor.h"
#include "multi/PartParams.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace qm {

class EditListener;
class EditorHost;
class TClickLabel;

class TMultiPage : public QWidget, public PartsEditor {
  Q_OBJECT

 public:
  explicit TMultiPage(EditorHost& host, QWidget* parent = nullptr);

  // "+" and "-": show the next or the previous part (wrapping around), sending each value that
  // differs from the part shown before, then the last message's kind once more for the new part.
  void PagePClick();
  void PageMClick();

  // Shows part as "+" and "-" show theirs, with the same messages: what the undo history uses
  // to go to the part of a step.
  void goToPart(int part);

  // Moves the bar of row kind to v as the user would: its handler stores, sends and shows the
  // value for the shown part.
  void editValue(int kind, int v);

  // The bar of row kind, for what offers itself in its context menu (MIDI Learn).
  QScrollBar* bar(int kind) const { return rows_[static_cast<std::size_t>(kind)].bar; }

  // Told of each of the user's edits and other actions (the undo history); none until the
  // window sets it.
  void setEditListener(EditListener* listener) { edits_ = listener; }

  // The bars of "Init": the shown part back to the defaults, sending each bar that moves.
  void resetPart();

  // The page comes back into view: sets the bars to the shown part's values (sending those that
  // moved), names "Tone" in the bottom panel, re-sends the part's program and checks r1.
  void showAgain();

  // An opened setup: takes every part's values and sets the shown part's bars and labels
  // without sending anything (the window sends the whole setup afterwards). CH and the checked
  // row stay as they are.
  void showSetup(const qm::PartPara& parts);

  // The map read from the stored settings at start: 0 is the 05R/W map, any other value the
  // X5DR map.
  void setMap(std::uint8_t mapX5);
  std::uint8_t map() const { return MapX5; }

  const qm::PartPara& partPara() const override { return PartPara; }
  int curPart() const override { return CurPart; }
  bool mapX5() const override { return MapX5 != 0; }

  // The parts overview's changes (see PartsEditor).
  void setPartValue(int part, int kind, int v) override;
  void setParts(const std::vector<int>& parts, const qm::PartPara& values, PartsEdit edit) override;
  void pickPartTone(int part, QWidget* parent) override;

 signals:
  // What the parts overview follows: a value of one part changed (by a bar, "Init", undo, the
  // overview itself), every part may have (an opened setup, the input followed), the page
  // shows another part, the Tone names changed map.
  void valueChanged(int part, int kind);
  void partsReplaced();
  void shownPartChanged(int part);
  void mapChanged();

 protected:
  void changeEvent(QEvent* event) override;
  // Opens the tone picker: a double click on ToneName, or Enter or F2 on SC1.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // One row of the page, kind 0 (Tone) to 7 (Bend Range).
  struct Row {
    QRadioButton* radio;
    QLabel* label;
    QScrollBar* bar;
  };

  void buildControls();
  void retranslate();
  void connectHandlers();
  void fitValueLabels();

  // SC1Change..SC8Change and r1Click..r8Click, told apart by the row's kind.
  void SCChange(int kind);
  void rClick(int kind);
  void MapNameClick();
  // Any of the user's actions on the page that is no edit.
  void otherAction();
  // Moves SC1 to the tone chosen in the picker, as if the user had moved it there.
  void pickTone();

  // Shows CurPart after a step; k is the kind of the last message before it.
  void showStep(int k);
  // The kind "+" and "-" send again: that of the last message, unless the overview sent that.
  int pageKind() const;
  // A value of any part set from the overview: stored, sent, shown on the bar of the part
  // shown without sending again, followed.
  void putPartValue(int part, int kind, int v);
  QString labelText(int kind, int v) const;
  // The first row: Tone, with r1, ToneName and SC1.
  const Row& toneRow() const { return rows_[0]; }

  // The controls, by their objectNames; the rows' radio buttons r1..r8, value labels (ToneName,
  // Lv, Pan, SendC, SendD, Trans, Detune, Bend) and bars SC1..SC8 are in rows_.
  QGroupBox* GroupBox2 = nullptr;
  QLabel* CH = nullptr;
  TClickLabel* MapName = nullptr;

  EditorHost& host_;
  EditListener* edits_ = nullptr;
  // While "Init" moves the bars: its eight changes are one edit.
  bool resetting_ = false;
  std::array<Row, kKinds> rows_{};
  qm::PartPara PartPara;
  int CurPart = 0;
  // While the last parameter change built is one the overview sent (the count of changes built
  // after it): the kind of the page's own last message before it.
  struct HeldKind {
    int kind;
    std::uint64_t sent;
  };
  std::optional<HeldKind> held_;
  std::uint8_t MapX5 = 0;
};

}  // namespace qm
