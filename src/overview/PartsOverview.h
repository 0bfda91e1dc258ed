// The parts overview: a window of its own with all 16 parts' eight values in one table, each
// cell edited from the keyboard or the wheel as its bar on the multi page would be with that
// part shown, the part the multi page shows marked, and a row head that shows its part there.
#pragma once

#include <QTimer>
#include <QWidget>
#include <bitset>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "multi/PartParams.h"
#include "overview/PartsModel.h"
#include "settings/StoredSettings.h"

class QLabel;
class QMenu;
class QTableView;

namespace qm {

class EditListener;
class PageActions;
class PartsEditor;

class TPartsOverview : public QWidget {
  Q_OBJECT

 public:
  using OpenStore = std::function<std::unique_ptr<SettingsBackend>()>;

  // Edits the parts through editor, reports the user's other actions to edits (the undo
  // history's runs) and shows a part on the multi page through pages; its place and size are
  // kept in the store openStore opens. The actions are the Edit menu's part commands, for the
  // table's context menu. A window of its own over parent.
  TPartsOverview(PartsEditor& editor, PageActions& pages, EditListener& edits, OpenStore openStore,
                 const QList<QAction*>& partActions, QWidget* parent);

  // Whether the part commands take the table's rows: the table has the keyboard focus, or its
  // context menu is open.
  bool tableInUse() const;
  // The rows with a selected cell, in row order; the current row when none is.
  std::vector<int> selectedParts() const;
  // The row of the current cell.
  int currentPart() const;

  // What a cell's context menu offers after the part commands (MIDI Learn's entries): put into
  // menu for the cell of part and kind; mark(true) shows that the cell waits, mark(false) that it
  // no longer does.
  using CellEntries =
      std::function<void(QMenu& menu, int part, int kind, std::function<void(bool)> mark)>;
  void setCellEntries(CellEntries entries);

  // What the multi page tells of its changes.
  void valueChanged(int part, int kind);
  void partsReplaced();
  void shownPartChanged(int part);
  void mapChanged();

 signals:
  void shownChanged(bool shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void retranslate();
  bool tableKey(QKeyEvent* event);
  void wheelOn(QWheelEvent* event);
  void step(int steps);
  void toEnd(bool top);
  void setCurrentValue(int v);
  void typeDigit(QChar c);
  void enter();
  void showRowPart(int part);
  void showContextMenu(const QPoint& at);
  void cellLeft();
  void say(const QString& line);
  void tellValue(int part, int kind);
  void tell(const QString& note);
  void markWaiting(int part, int kind, bool waiting);
  void showLine();
  void fitTable();
  void storeGeometry();
  void placeBesideMainWindow();
  void showPendingValues();

  // The controls, by their objectNames.
  QTableView* PartsTable = nullptr;
  // What is being typed into the current cell, or why a change was refused.
  QLabel* PartsLine = nullptr;

  PartsEditor& editor_;
  PageActions& pages_;
  EditListener& edits_;
  OpenStore openStore_;
  QList<QAction*> partActions_;
  CellEntries cellEntries_;
  PartsModel model_;
  // A change repaints its cell at once; those that follow within kFollowGap wait for its end,
  // so that a drag or a held key repaints the table 25 times a second, not on every step.
  static constexpr std::chrono::milliseconds kFollowGap{40};
  QTimer followGap_;
  std::bitset<kParts * kKinds> pending_;
  QString typed_;
  // The line under the table; while a cell waits for MIDI Learn and it says nothing else, it
  // says that.
  QString line_;
  bool learnWaiting_ = false;
  int wheelEighths_ = 0;
  bool menuOpen_ = false;
  QByteArray storedGeometry_;
  bool placed_ = false;  // restored from the store, or placed at its first opening
};

}  // namespace qm
