/*
 * Reads a whole setup off the window's pages, or enters one through them with clicks and keys, and
 * turns a setup into message text or a file. Tab 0 of "PC" shows one part at a time, stepped by
 * "PageP"; on tab 1 the same controls serve whichever of "EF1" and "EF2" is selected. Each read or
 * move must therefore follow the click that brings up its part or effect.
 */
#include "SetupGestures.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "multi/MultiPage.h"
#include "setup/SetupWriter.h"
#include "widgets/UpDown.h"

namespace qm::test {

namespace {

// The label counts parts from 1 and the setup from 0, so "1" gives 0. A label that is no number
// gives -1, which matches no part.
int shownPart(const TForm1& form)
{
  return child<QLabel>(form, "CH")->text().toInt() - 1;
}

QScrollBar* bar(const TForm1& form, int kind)
{
  return child<TMultiPage>(form, "Part")->findChild<QScrollBar*>(QString("SC%1").arg(kind + 1));
}

QRadioButton* effectButton(const TForm1& form, int e)
{
  return e == 0 ? child<QRadioButton>(form, "EF1") : child<QRadioButton>(form, "EF2");
}

// From position 5 to 8 this makes three Up clicks, and none when the arrows are already there. The
// position is read back because a limit of the range can stop them short.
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
  const int page = child<QTabWidget>(form, "PC")->currentIndex();
  Setup shown;
  if (clickTab(child<QTabWidget>(form, "PC"), 0)) {
    for (int step = 0; step < kParts; ++step) {
      for (int kind = 0; kind < kKinds; ++kind) {
        // The slot comes from the label rather than from step, so the reading may start at any
        // part: with part index 5 shown, the first pass fills index 5.
        shown.parts.set(shownPart(form), kind, bar(form, kind)->value());
      }
      QTest::mouseClick(child<QPushButton>(form, "PageP"), Qt::LeftButton);
    }
  }
  // Remembered before the loop below selects both effects in turn, so that the user's choice can
  // be put back.
  const int selected = child<TEffectPage>(form, "Effect")->selectedEffect();
  if (clickTab(child<QTabWidget>(form, "PC"), 1)) {
    for (const int e : {0, 1}) {
      QTest::mouseClick(effectButton(form, e), Qt::LeftButton);
      auto& fx = shown.fx.values;
      fx[typeSlot(e)] = child<QComboBox>(form, "EfctBox")->currentIndex();
      fx[sourceSlot(e)] = child<TUpDown>(form, "Source")->Position();
      fx[amountSlot(e)] = child<TUpDown>(form, "Amount")->Position();
      fx[bal1Slot(e)] = child<QScrollBar>(form, "Bal1")->value();
      fx[bal2Slot(e)] = child<QScrollBar>(form, "Bal2")->value();
      // This slot does not depend on the effect, so both passes write it and the second value
      // stays.
      fx[kPlaceSlot] = child<QComboBox>(form, "Place")->currentIndex();
    }
    QTest::mouseClick(effectButton(form, selected), Qt::LeftButton);
  }
  // When the first page cannot be brought back, the caller gets a default Setup instead of the
  // reading.
  if (!clickTab(child<QTabWidget>(form, "PC"), page)) {
    return {};
  }
  return shown;
}

bool enterSetup(TForm1& form, const Setup& setup, const std::vector<int>& parts)
{
  if (!clickTab(child<QTabWidget>(form, "PC"), 1)) {
    return false;
  }
  TEffectPage& effect = *child<TEffectPage>(form, "Effect");
  pickEntry(child<QComboBox>(effect, "Place"), setup.fx.values[kPlaceSlot]);
  for (const int e : {0, 1}) {
    QTest::mouseClick(effectButton(form, e), Qt::LeftButton);
    // The chain runs from left to right and stops at the first control that misses its value,
    // leaving those already moved as they are.
    if (!chooseWithKeys(child<QComboBox>(effect, "EfctBox"), setup.fx.values[typeSlot(e)]) ||
        !stepTo(child<TUpDown>(effect, "Source"), setup.fx.values[sourceSlot(e)]) ||
        !stepTo(child<TUpDown>(effect, "Amount"), setup.fx.values[amountSlot(e)]) ||
        !moveTo(child<QScrollBar>(effect, "Bal1"), setup.fx.values[bal1Slot(e)]) ||
        !moveTo(child<QScrollBar>(effect, "Bal2"), setup.fx.values[bal2Slot(e)])) {
      return false;
    }
  }
  // The place was picked before the effects were moved, and is checked only now, so a change those
  // moves made to it is noticed as well.
  if (child<QComboBox>(effect, "Place")->currentIndex() != setup.fx.values[kPlaceSlot] ||
      !clickTab(child<QTabWidget>(form, "PC"), 0)) {
    return false;
  }
  for (const int part : parts) {
    // At most kParts clicks, so a part number that never shows ends the search and fails in the
    // check below.
    for (int step = 0; step < kParts && shownPart(form) != part; ++step) {
      QTest::mouseClick(child<QPushButton>(form, "PageP"), Qt::LeftButton);
    }
    for (int kind = 0; kind < kKinds; ++kind) {
      if (shownPart(form) != part || !moveTo(bar(form, kind), setup.parts.get(part, kind))) {
        return false;
      }
    }
  }
  return true;
}

QStringList setupOrder(const Setup& setup, int curPart)
{
  QStringList messages;
  for (const auto& message : setupMessages(setup, curPart)) {
    messages << QString::fromStdString(toHex(message));
  }
  return messages;
}

bool writeSetupSyx(const QString& path, const Setup& setup)
{
  const std::vector<std::uint8_t> bytes = encodeSetupSyx(setup, 0);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
             qint64(bytes.size());
}

}  // namespace qm::test
