// Changing page: the window fits itself to the page, the part buttons follow, and the shown
// page's state goes to the instrument again, so that it has what the user sees.
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>

#include "app/Mainform.h"
#include "effect/EffectPage.h"

namespace qm {

namespace {

constexpr int kEffectPageHeight = 169;
constexpr int kMultiPageHeight = 201;

}  // namespace

void TForm1::PCChange()
{
  const bool effectShown = PC->currentWidget() == Effect;
  fitToPage(effectShown ? kEffectPageHeight : kMultiPageHeight);
  for (QPushButton* button : {PageP, PageM, PInit}) {
    button->setEnabled(!effectShown);
  }
  if (effectShown) {
    Effect->showAgain();
  } else {
    Part->showAgain();
  }
  Ctrl->move(0, PC->height() + 1);
}

}  // namespace qm
