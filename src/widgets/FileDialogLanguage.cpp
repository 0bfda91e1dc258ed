#include "widgets/FileDialogLanguage.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStyle>
#include <QTreeView>
#include <utility>

namespace qm {

namespace {

// The columns of Qt's file list.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// The dialog's file list as Qt's model has it, but for the sizes and dates.
class LocaleColumns : public QIdentityProxyModel {
 public:
  LocaleColumns(QFileDialog& dialog, std::function<void()> retranslate)
      : QIdentityProxyModel(&dialog), dialog_(dialog), retranslate_(std::move(retranslate))
  {
  }

  QVariant data(const QModelIndex& index, int role) const override
  {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    const int column = index.column();
    if (role != Qt::DisplayRole || files == nullptr ||
        (column != kSizeColumn && column != kDateColumn)) {
      return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex file = mapToSource(index);
    if (column == kDateColumn) {
      return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    }
    // Folders have no size, as in Qt's own list.
    return files->isDir(file) ? QString() : QLocale().formattedDataSize(files->size(file));
  }

  bool event(QEvent* event) override
  {
    // The dialog passes the change on to its children. Its places ("Computer") are named once,
    // when they are set: set again, they are named in the new language.
    if (event->type() == QEvent::LanguageChange) {
      dialog_.setSidebarUrls(dialog_.sidebarUrls());
      fitDates();
      if (retranslate_) {
        retranslate_();
      }
    }
    return QIdentityProxyModel::event(event);
  }

  // The date column as wide as a date of the locale needs: Qt's width suits its own short dates
  // and clips the English ones ("12/21/…:57 AM"). Never narrower than the user left it.
  void fitDates() const
  {
    auto* files = dialog_.findChild<QTreeView*>("treeView");
    if (files == nullptr) {
      return;
    }
    const QString longest =
        QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    const int margin = files->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, files);
    const int need = files->fontMetrics().horizontalAdvance(longest) + 4 * margin;
    if (files->header()->sectionSize(kDateColumn) < need) {
      files->header()->resizeSection(kDateColumn, need);
    }
  }

 private:
  QFileDialog& dialog_;
  std::function<void()> retranslate_;
};

}  // namespace

void followLanguage(QFileDialog& dialog, std::function<void()> retranslate)
{
  if (retranslate) {
    retranslate();
  }
  auto* columns = new LocaleColumns(dialog, std::move(retranslate));
  dialog.setProxyModel(columns);
  columns->fitDates();
}

}  // namespace qm
