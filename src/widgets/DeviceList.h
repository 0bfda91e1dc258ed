// The device list: a drop-down list that asks for its entries to be made again each time it is
// about to open, so that a device plugged in meanwhile is there to pick.
#pragma once

#include <QComboBox>

namespace qm {

class TDeviceList : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

  void showPopup() override;

 signals:
  // Before the popup opens; a handler connected directly refills the list in time.
  void popupRequested();
};

}  // namespace qm
