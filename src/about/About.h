// The About dialog: product name, version, the author's address and two lines about the
// program. The main window makes one instance on first use and shows it modally each time.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

namespace qm {

class TOKRightDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOKRightDlg(QWidget* parent = nullptr);

  // Shows a web page in the user's browser; false when the desktop says it cannot (no opener).
  // An opener that starts and then fails (xdg-open without a browser) still counts as opened:
  // the desktop does not report back.
  std::function<bool(const QUrl&)> openPage;

  // Centres the dialog on its main window (or on the screen without one) each time it opens.
  void setVisible(bool visible) override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FormCreate();
  void retranslate();
  void CancelBtnClick();
  void Label4Click();
  void open(const char* address);

  // The controls, by their objectNames.
  QLabel* verinfo = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace qm
