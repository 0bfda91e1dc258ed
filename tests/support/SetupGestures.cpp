#include "SetupGestures.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "multi/MultiPage.h"
#include "widgets/UpDown.h"

namespace qm::test {

namespace {

int shownPart(const TForm1& form)
{
  return form.Part->CH->text().toInt() - 1;
}

QScrollBar* bar(const TForm1& form, int kind)
{
  return form.Part->findChild<QScrollBar*>(QString("SC%1").arg(kind + 1));
}

QRadioButton* effectButton(const TForm1& form, int e)
{
  return e == 0 ? form.Effect->EF1 : form.Effect->EF2;
}

bool stepTo(TUpDown* arrows, int position)
{
  const int steps = position - arrows->Position();
  clickArrow(arrows, steps > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, std::abs(steps));
  return arrows->Position() == position;
}

// The list's entry with the keys: Home, then Down. The last entries of a long list sit under the
// scroll arrow of its pop-up, where a click does not reach them.
bool chooseWithKeys(QComboBox* list, int index)
{
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < index; ++i) {
    QTest::keyClick(list, Qt::Key_Down);
  }
  return list->currentIndex() == index;
}

}  // namespace

Setup setupOnThePages(TForm1& form)
{
  const int page = form.PC->currentIndex();
  Setup shown;
  if (clickTab(form.PC, 0)) {
    for (int step = 0; step < kParts; ++step) {
      for (int kind = 0; kind < kKinds; ++kind) {
        shown.parts.set(shownPart(form), kind, bar(form, kind)->value());
      }
      QTest::mouseClick(form.PageP, Qt::LeftButton);
    }
  }
  const int selected = form.Effect->selectedEffect();
  if (clickTab(form.PC, 1)) {
    for (const int e : {0, 1}) {
      QTest::mouseClick(effectButton(form, e), Qt::LeftButton);
      auto& fx = shown.fx.values;
      fx[typeSlot(e)] = form.Effect->EfctBox->currentIndex();
      fx[sourceSlot(e)] = form.Effect->Source->Position();
      fx[amountSlot(e)] = form.Effect->Amount->Position();
      fx[bal1Slot(e)] = form.Effect->Bal1->value();
      fx[bal2Slot(e)] = form.Effect->Bal2->value();
      fx[kPlaceSlot] = form.Effect->Place->currentIndex();
    }
    QTest::mouseClick(effectButton(form, selected), Qt::LeftButton);
  }
  if (!clickTab(form.PC, page)) {
    return {};
  }
  return shown;
}

bool enterSetup(TForm1& form, const Setup& setup, const std::vector<int>& parts)
{
  if (!clickTab(form.PC, 1)) {
    return false;
  }
  TEffectPage& effect = *form.Effect;
  pickEntry(effect.Place, setup.fx.values[kPlaceSlot]);
  for (const int e : {0, 1}) {
    QTest::mouseClick(effectButton(form, e), Qt::LeftButton);
    if (!chooseWithKeys(effect.EfctBox, setup.fx.values[typeSlot(e)]) ||
        !stepTo(effect.Source, setup.fx.values[sourceSlot(e)]) ||
        !stepTo(effect.Amount, setup.fx.values[amountSlot(e)]) ||
        !moveTo(effect.Bal1, setup.fx.values[bal1Slot(e)]) ||
        !moveTo(effect.Bal2, setup.fx.values[bal2Slot(e)])) {
      return false;
    }
  }
  if (effect.Place->currentIndex() != setup.fx.values[kPlaceSlot] || !clickTab(form.PC, 0)) {
    return false;
  }
  for (const int part : parts) {
    for (int step = 0; step < kParts && shownPart(form) != part; ++step) {
      QTest::mouseClick(form.PageP, Qt::LeftButton);
    }
    for (int kind = 0; kind < kKinds; ++kind) {
      if (shownPart(form) != part || !moveTo(bar(form, kind), setup.parts.get(part, kind))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace qm::test
