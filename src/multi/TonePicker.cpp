#include "multi/TonePicker.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "multi/ToneMaps.h"
#include "widgets/ErrorBox.h"

namespace qm {

TTonePicker::TTonePicker(bool mapX5, int current, QWidget* parent) : QDialog(parent)
{
  setObjectName("TonePicker");
  setWindowTitle(tr("音色の選択"));
  ToneFilter = new QLineEdit(this);
  ToneFilter->setObjectName("ToneFilter");
  ToneFilter->setPlaceholderText(tr("絞り込み (例: piano, A04)"));
  ToneFilter->setClearButtonEnabled(true);
  ToneFilter->setAccessibleName(tr("音色の絞り込み"));
  ToneList = new QListWidget(this);
  ToneList->setObjectName("ToneList");
  ToneList->setUniformItemSizes(true);
  ToneList->setAccessibleName(tr("音色の一覧"));
  for (int tone = 0; tone < kToneCount; ++tone) {
    auto* item = new QListWidgetItem(QString::fromStdString(toneLabel(tone, mapX5)), ToneList);
    item->setData(Qt::UserRole, tone);
  }
  // The focus stays in the filter field: a screen reader hears the entry the list is at as the
  // field's description.
  connect(ToneList, &QListWidget::currentTextChanged, ToneFilter,
          [this](const QString& tone) { ToneFilter->setAccessibleDescription(tone.trimmed()); });
  ToneList->setCurrentRow(current);
  // Up and Down in the filter field move through the list, so the hands stay on the keys.
  ToneFilter->installEventFilter(this);
  ToneList->setFocusProxy(ToneFilter);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ToneFilter);
  layout->addWidget(ToneList);
  resize(260, 360);

  connectGuarded(ToneFilter, &QLineEdit::textChanged, this, &TTonePicker::filterChanged);
  connect(ToneFilter, &QLineEdit::returnPressed, this, [this] {
    if (ToneList->currentItem() != nullptr && !ToneList->currentItem()->isHidden()) {
      accept();
    }
  });
  connect(ToneList, &QListWidget::itemActivated, this, &QDialog::accept);
}

std::optional<int> TTonePicker::choose()
{
  ToneFilter->setFocus();
  // Once shown, when the list knows its height.
  QTimer::singleShot(0, ToneList, [this] {
    // Runs from the event loop inside exec() below, which blocks until the dialog closes.
    ToneList->scrollToItem(ToneList->currentItem(), QAbstractItemView::PositionAtCenter);
  });
  if (exec() != QDialog::Accepted || ToneList->currentItem() == nullptr) {
    return std::nullopt;
  }
  return ToneList->currentItem()->data(Qt::UserRole).toInt();
}

bool TTonePicker::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == ToneFilter && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // Returning true afterwards keeps the filter field from handling the same key.
        QCoreApplication::sendEvent(ToneList, event);
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TTonePicker::filterChanged(const QString& text)
{
  QListWidgetItem* first = nullptr;
  for (int row = 0; row < ToneList->count(); ++row) {
    QListWidgetItem* item = ToneList->item(row);
    // Searches number and name alike. An empty filter is contained in every label, so clearing the
    // field shows all rows again.
    const bool shown = item->text().contains(text.trimmed(), Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && first == nullptr) {
      first = item;
    }
  }
  // The current entry stays while it matches; otherwise the first that does.
  if (ToneList->currentItem() == nullptr || ToneList->currentItem()->isHidden()) {
    // With no match, first is null, which leaves no current item for Enter to accept.
    ToneList->setCurrentItem(first);
  }
}

}  // namespace qm
