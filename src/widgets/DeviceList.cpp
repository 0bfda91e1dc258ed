/*
 * The signal goes out first because QComboBox::showPopup() sizes the popup from the entries it
 * finds.
 */
#include "widgets/DeviceList.h"

namespace qm {

void TDeviceList::showPopup()
{
  emit popupRequested();
  QComboBox::showPopup();
}

}  // namespace qm
