// Qt's own save dialog for a file of one of several formats, each a name filter with its
// suffix: the filter the user picks sets the suffix added to a name typed without one, and a
// suffix typed wins over the filter. It asks before it replaces a file.
#pragma once

#include <QFileDialog>
#include <QList>
#include <optional>

namespace qm {

class TFormatSaveDialog : public QFileDialog {
 public:
  struct Format {
    QString filter;  // "Standard MIDI File (*.mid)"
    QString suffix;  // "mid"
  };

  TFormatSaveDialog(const QString& name, QWidget* parent);

  // The formats, their filters in the language now chosen; the dialog shows the first one's
  // filter. Until the user picks one, a name without suffix takes the suffix of the first
  // formats set.
  void setFormats(const QList<Format>& formats);

  // Shows format `index` (of the formats set) as chosen, its filter and its suffix.
  void chooseFormat(int index);

  // Shows the dialog; the path chosen and the index of its format, nothing after Cancel.
  struct Choice {
    QString path;
    int format;
  };
  std::optional<Choice> choose();

 private:
  QList<Format> formats_;
};

}  // namespace qm
