// The record list and its controls: "Rec" in the tab row, "Rest" and "Tick" in the bottom panel,
// and the handlers of File > New, the two exports and "Delete Last Entry" of the record view,
// which the window connects.
#pragma once

#include <QObject>

#include "record/RecList.h"

class QFont;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace qm {

class EditListener;
class EditorHost;
class TSaveDialog;
class TUpDown;

class TRecordPanel : public QObject {
  Q_OBJECT

 public:
  // Builds "Rec" into the tab row, in the font of the row's buttons, and the "Rest" and "Tick"
  // controls into the bottom panel; message boxes and dialogs belong to window.
  TRecordPanel(EditorHost& host, QWidget* tabRow, const QFont& rowFont, QWidget* panel,
               QWidget* window);

  const qm::RecList& list() const { return RecList; }

  // Told of the user's actions on the panel (the undo history); none until the window sets it.
  void setEditListener(EditListener* listener) { edits_ = listener; }

  void New1Click();
  void SMF1Click();
  void prt_outClick();
  void DeleteLastRecClick();

 signals:
  // After each press of "Rec", File > New and "Delete Last Entry", for the record view.
  void listChanged();

 protected:
  // The window passes LanguageChange on to its children, the panel among them.
  bool event(QEvent* event) override;

 private:
  void retranslate();
  void Rec1Click();
  void UD1Click(int position);
  // The dialog of an export, made on first use.
  TSaveDialog* exportDialog(TSaveDialog*& dialog, const char* name, const char* suffix);
  void ParaRec();
  void Export_SMF();
  void Export_Prt();
  void showRest();
  void tellRest();

  // The controls, by their objectNames.
  QPushButton* Rec1 = nullptr;
  QLabel* REST = nullptr;
  TUpDown* UD1 = nullptr;
  QLabel* GTInput = nullptr;
  QProgressBar* Rest_Bar = nullptr;
  TSaveDialog* SaveDialog2 = nullptr;
  TSaveDialog* SaveDialog3 = nullptr;

  EditorHost& host_;
  EditListener* edits_ = nullptr;
  QWidget* window_;
  qm::RecList RecList;
};

}  // namespace qm
