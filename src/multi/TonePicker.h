// A quick way to the Tone row's value: the 237 tone labels of the map in use, narrowed by what
// the user types ("piano", "A04").
#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;

namespace qm {

class TTonePicker : public QDialog {
  Q_OBJECT

 public:
  // Lists the labels as the Tone row shows them, in the X5DR map's names when mapX5 is set, with
  // `current` selected.
  TTonePicker(bool mapX5, int current, QWidget* parent = nullptr);

  // Shows the dialog; the tone chosen with Enter or a double click, nothing after Escape.
  std::optional<int> choose();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void filterChanged(const QString& text);

  // The controls, by their objectNames.
  QLineEdit* ToneFilter = nullptr;
  QListWidget* ToneList = nullptr;
};

}  // namespace qm
