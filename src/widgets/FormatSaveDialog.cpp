/*
 * Keeps a list of formats and ties the dialog's filter and default suffix to it. setFormats() has
 * to come first, since chooseFormat() and the index returned by choose() both refer to that list.
 */
#include "widgets/FormatSaveDialog.h"

#include <QFileInfo>

namespace qm {

TFormatSaveDialog::TFormatSaveDialog(const QString& name, QWidget* parent) : QFileDialog(parent)
{
  setObjectName(name);
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptSave);
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    for (const Format& format : formats_) {
      if (format.filter == filter) {
        setDefaultSuffix(format.suffix);
      }
    }
  });
}

void TFormatSaveDialog::setFormats(const QList<Format>& formats)
{
  formats_ = formats;
  QStringList filters;
  for (const Format& format : formats_) {
    filters << format.filter;
  }
  setNameFilters(filters);
  // Fills in only a suffix not yet set, so giving the formats again, say in another language,
  // keeps the one in force.
  if (defaultSuffix().isEmpty() && !formats_.isEmpty()) {
    setDefaultSuffix(formats_.constFirst().suffix);
  }
}

void TFormatSaveDialog::chooseFormat(int index)
{
  // index must lie within formats_, as at() requires.
  const Format& format = formats_.at(index);
  selectNameFilter(format.filter);
  setDefaultSuffix(format.suffix);
}

std::optional<TFormatSaveDialog::Choice> TFormatSaveDialog::choose()
{
  if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString path = selectedFiles().constFirst();
  const QString suffix = QFileInfo(path).suffix();
  int chosen = 0;
  for (int i = 0; i < formats_.size(); ++i) {
    // A matching suffix decides at once; the filter's match is only remembered, since a later
    // format may still fit the suffix. With mid and syx as the formats, "a.syx" under the mid
    // filter gives 1. If neither matches, the first format stands.
    if (suffix.compare(formats_.at(i).suffix, Qt::CaseInsensitive) == 0) {
      return Choice{path, i};
    }
    if (formats_.at(i).filter == selectedNameFilter()) {
      chosen = i;
    }
  }
  return Choice{path, chosen};
}

}  // namespace qm
