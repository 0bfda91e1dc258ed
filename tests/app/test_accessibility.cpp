// What a screen reader learns of the main window's controls: a name that says what each one
// edits, its role and its current value.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QtTest>

#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "record/RecordPanel.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

// What a screen reader announces as the control's name. On Linux a list is named by the label
// it is the buddy of, and its own name is its current entry.
QString nameOf(QAccessibleInterface* info)
{
  if (info->role() == QAccessible::ComboBox) {
    const auto labels = info->relations(QAccessible::Label);
    // A list without a label gives an empty name, which fails the comparison in the test instead
    // of reading from an empty list.
    return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
  }
  return info->text(QAccessible::Name);
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // The value column is read according to the role: the checked state for a check box, the text of
  // the current entry for a list, and a number for bars and spin controls.
  void controlsReportNameRoleAndValue_data()
  {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Level bar") << "SC2"
                               << "Level" << int(QAccessible::ScrollBar) << QVariant(127);
    QTest::newRow("Detune bar") << "SC7"
                                << "Detune" << int(QAccessible::ScrollBar) << QVariant(0);
    QTest::newRow("FX balance") << "Bal1"
                                << "エフェクトバランス 1" << int(QAccessible::ScrollBar)
                                << QVariant(50);
    QTest::newRow("tick") << "UD1"
                          << "Tick" << int(QAccessible::SpinBox) << QVariant(16);
    QTest::newRow("modulation amount")
        << "Amount"
        << "モジュレーション量" << int(QAccessible::SpinBox) << QVariant(0);
    QTest::newRow("device list") << "Midi_out"
                                 << "MIDI 出力デバイス" << int(QAccessible::ComboBox)
                                 << QVariant("Port A");
    QTest::newRow("effect type") << "EfctBox"
                                 << "Effect" << int(QAccessible::ComboBox) << QVariant("");
    QTest::newRow("switch") << "EXC_SW"
                            << "MIDI 送信" << int(QAccessible::CheckBox) << QVariant(true);
  }

  void controlsReportNameRoleAndValue()
  {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    ScratchSettings settings;
    // The stored device and the backend's port are both set up before the form is made, so that
    // the form can start with them; the device list's row expects to find Port A selected.
    settings.writeFile(storedDevice(1));
    RecordingBackend midi({"Port A"});
    MidiOutPort formPort(midi);
    TForm1 form(formPort);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto* widget = form.findChild<QWidget*>(control);
    // Checked before use, so that a renamed or missing control fails its own row and does not
    // crash the whole run.
    QVERIFY(widget != nullptr);
    QAccessibleInterface* info = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(info != nullptr);
    QCOMPARE(nameOf(info), name);
    QCOMPARE(int(info->role()), role);
    // A check box tells its value through its state and a list through its text; the other roles
    // need a value interface, which may be null and is therefore checked first.
    if (role == int(QAccessible::CheckBox)) {
      QCOMPARE(info->state().checked, value.toBool());
    } else if (role == int(QAccessible::ComboBox)) {
      QCOMPARE(info->text(QAccessible::Value), value.toString());
    } else {
      QVERIFY(info->valueInterface() != nullptr);
      // Both sides are compared as integers, because the type inside the returned QVariant is up
      // to the accessible interface.
      QCOMPARE(info->valueInterface()->currentValue().toInt(), value.toInt());
    }
  }

  void aSpinControlsStepIsReadBackAsItsValue()
  {
    ScratchSettings settings;
    RecordingBackend midi;
    MidiOutPort formPort(midi);
    TForm1 form(formPort);
    TUpDown* tick = child<TUpDown>(form, "UD1");
    // Each click on the up arrow moves the control by one, as TUpDown::stepBy() limits every step
    // to that.
    clickArrow(tick, QStyle::SC_SpinBoxUp, 3);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(tick)->valueInterface();
    // The tick starts at 16, so three steps up give 19. The bounds 1 and 127 show that the
    // control's own range is reported and not a default one.
    QCOMPARE(value->currentValue().toInt(), 19);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 127);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
