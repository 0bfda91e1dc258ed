/*
 * Shows the current controller bindings as a read-only table and hands the controllers to be
 * unbound to a callback. The dialog does not edit the bindings itself: list_ supplies a snapshot,
 * kept in shown_, and forget_ receives the controllers to release. Row i of the table stands for
 * shown_[i], and the button handlers rely on that match, so both are replaced together in
 * refresh(). Each forget action ends with a refresh(), which reads back what is really bound.
 */
#include "learn/ControllerList.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "monitor/MessageMeaning.h"
#include "multi/PartParams.h"
#include "widgets/ErrorBox.h"

namespace qm {

namespace {

// The enumerators double as column indexes from 0, so kColumns, kept last, is their number: 3.
enum Column { kControllerColumn, kChannelColumn, kTargetColumn, kColumns };

// Leaves out the editable, drag and drop flags. The caller passes the new item to setItem(), which
// makes the table its owner.
QTableWidgetItem* cell(const QString& text)
{
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TControllerList::TControllerList(std::function<std::vector<Binding>()> list,
                                 std::function<void(const std::vector<Controller>&)> forget,
                                 QWidget* parent)
    : QDialog(parent), list_(std::move(list)), forget_(std::move(forget))
{
  setObjectName("ControllerList");
  ControllerTable = new QTableWidget(0, kColumns, this);
  ControllerTable->setObjectName("ControllerTable");
  ControllerTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  ControllerTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ControllerTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the buttons; the arrow keys move between the rows.
  ControllerTable->setTabKeyNavigation(false);
  ControllerTable->verticalHeader()->hide();
  ControllerTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  ControllerTable->horizontalHeader()->setStretchLastSection(true);
  ControllerTable->setMinimumSize(380, 220);
  ForgetController = new QPushButton(this);
  ForgetController->setObjectName("ForgetController");
  ForgetAllControllers = new QPushButton(this);
  ForgetAllControllers->setObjectName("ForgetAllControllers");
  close_ = new QPushButton(this);
  close_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ForgetController);
  buttons->addWidget(ForgetAllControllers);
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ControllerTable);
  layout->addLayout(buttons);

  connectGuarded(ForgetController, &QPushButton::clicked, this,
                 &TControllerList::ForgetControllerClick);
  connectGuarded(ForgetAllControllers, &QPushButton::clicked, this,
                 &TControllerList::ForgetAllControllersClick);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(ControllerTable, &QTableWidget::itemSelectionChanged, this,
          &TControllerList::showButtons);
  // The order matters: shown_ is still empty here, so retranslate() sets only the captions, and
  // the refresh() after it fills the table once.
  retranslate();
  refresh();
}

void TControllerList::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::LanguageChange) {
    retranslate();
  }
  QDialog::changeEvent(event);
}

void TControllerList::retranslate()
{
  setWindowTitle(tr("コントローラの割り当て"));
  ControllerTable->setHorizontalHeaderLabels(
      {tr("コントローラ"), tr("チャンネル"), tr("割り当て先")});
  ControllerTable->setAccessibleName(tr("コントローラの割り当て"));
  ForgetController->setText(tr("選択した割り当てを解除(&F)"));
  ForgetAllControllers->setText(tr("すべて解除(&A)"));
  close_->setText(tr("閉じる"));
  // The target texts are translated when the cells are made, so existing rows must be made again.
  // An empty table has only its headers to change.
  if (!shown_.empty()) {
    refresh();
  }
}

// Bar and Part targets use param as a part parameter kind, 0..7, which indexes kPartParamKinds
// without a check. An Effect target's param is already a parameter number, so it leaves the switch
// and goes to parameterName() directly.
QString TControllerList::targetText(const LearnTarget& target)
{
  switch (target.kind) {
    case LearnTarget::Kind::Bar: {
      const std::string_view caption =
          kPartParamKinds[static_cast<std::size_t>(target.param)].caption;
      // The caption is a string_view, which need not end in a null, so its length is passed along.
      return tr("%1 (表示中のパート)")
          .arg(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
    }
    case LearnTarget::Kind::Part:
      return QString::fromStdString(parameterName(partParam(target.param, target.part)));
    case LearnTarget::Kind::Effect:
      break;
  }
  return QString::fromStdString(parameterName(target.param));
}

void TControllerList::refresh()
{
  shown_ = list_();
  // Surplus rows go with their items; in the rows that stay, setItem() deletes the item it
  // replaces.
  ControllerTable->setRowCount(static_cast<int>(shown_.size()));
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const Binding& binding = shown_[i];
    const int row = static_cast<int>(i);
    ControllerTable->setItem(row, kControllerColumn,
                             cell(QString("CC%1").arg(binding.controller.number)));
    ControllerTable->setItem(row, kChannelColumn,
                             cell(QString::fromStdString(channelText(binding.controller.channel))));
    ControllerTable->setItem(row, kTargetColumn, cell(targetText(binding.target)));
  }
  // The target column is left out because the last section stretches over the remaining width.
  ControllerTable->resizeColumnToContents(kControllerColumn);
  ControllerTable->resizeColumnToContents(kChannelColumn);
  // Needed even when the selection stays the same, since the button for all bindings depends on
  // shown_, which sends no signal.
  showButtons();
}

void TControllerList::showButtons()
{
  ForgetController->setEnabled(!ControllerTable->selectionModel()->selectedRows().isEmpty());
  ForgetAllControllers->setEnabled(!shown_.empty());
}

void TControllerList::ForgetControllerClick()
{
  // The set puts the rows in table order, whatever order they were selected in: rows 2 and 0 give
  // the controllers of shown_[0], then shown_[2].
  std::set<int> rows;
  for (const QModelIndex& index : ControllerTable->selectionModel()->selectedRows()) {
    rows.insert(index.row());
  }
  // Controllers are collected rather than row numbers, since a controller has at most one binding
  // and so identifies it outside this table.
  std::vector<Controller> forgotten;
  for (const int row : rows) {
    forgotten.push_back(shown_[static_cast<std::size_t>(row)].controller);
  }
  forget_(forgotten);
  refresh();
}

void TControllerList::ForgetAllControllersClick()
{
  std::vector<Controller> forgotten;
  for (const Binding& binding : shown_) {
    forgotten.push_back(binding.controller);
  }
  forget_(forgotten);
  refresh();
}

}  // namespace qm
