// What one change on the "ai2Effect" page draws, in the real main window: the bar or arrows that
// moved and the label beside them, nothing else; the box around the rows is drawn under them
// without its title, and nothing is laid out again.
#include <QGroupBox>
#include <QLabel>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QtTest>

#include "EditorSession.h"
#include "PaintLog.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "widgets/UpDown.h"

using namespace qm;
using namespace qm::test;

namespace {

// The application's style, noting every group box it draws with a title.
class TitleWatch : public QProxyStyle {
 public:
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget = nullptr) const override
  {
    if (control == CC_GroupBox) {
      if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
          box != nullptr && !box->text.isEmpty()) {
        ++titled;
      }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

  mutable int titled = 0;
};

}  // namespace

class EffectRepaintTest : public QObject, private EditorSession {
  Q_OBJECT

 private slots:
  void cleanup() { stopEditor(); }

  void aChangeRepaintsOnlyItsRow_data()
  {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("fx2");  // EF2 selected first
    for (const bool fx2 : {false, true}) {
      const char* effect = fx2 ? " with FX2" : " with FX1";
      QTest::newRow(qPrintable(QString("Bal1") + effect)) << "Bal1"
                                                          << "DF_1" << fx2;
      QTest::newRow(qPrintable(QString("Bal2") + effect)) << "Bal2"
                                                          << "DF_2" << fx2;
      QTest::newRow(qPrintable(QString("Source") + effect)) << "Source"
                                                            << "Src" << fx2;
      QTest::newRow(qPrintable(QString("Amount") + effect)) << "Amount"
                                                            << "Src2" << fx2;
    }
  }

  void aChangeRepaintsOnlyItsRow()
  {
    QFETCH(QString, control);
    QFETCH(QString, label);
    QFETCH(bool, fx2);
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    TEffectPage* page = child<TEffectPage>(*form, "Effect");
    if (fx2) {
      QTest::mouseClick(child<QRadioButton>(*page, "EF2"), Qt::LeftButton);
      QVERIFY(child<QRadioButton>(*page, "EF2")->isChecked());
    }
    TitleWatch watch;
    child<QGroupBox>(*page, "Ai2")->setStyle(&watch);
    auto* changed = page->findChild<QWidget*>(control);
    const auto* shown = page->findChild<QLabel*>(label);
    QVERIFY(changed != nullptr && shown != nullptr);
    // The focus settled first: the control that loses it draws itself again.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    changed->setFocus();
    settle(form.get());
    const QRegion allowed = QRegion(inWindow(changed)).united(inWindow(shown));

    const auto step = [changed] {
      if (auto* bar = qobject_cast<QScrollBar*>(changed)) {
        QTest::keyClick(bar, bar->value() < bar->maximum() ? Qt::Key_Right : Qt::Key_Left);
      } else {
        auto* arrows = qobject_cast<TUpDown*>(changed);
        QTest::keyClick(arrows, arrows->Position() < arrows->Max() ? Qt::Key_Up : Qt::Key_Down);
      }
    };
    // The window's first key press also redraws the control that showed the focus before the
    // test moved it: the second step is the one of a drag.
    step();
    settle(form.get());
    const QString before = shown->text();

    PaintLog log(form.get());
    watch.titled = 0;
    step();
    QVERIFY(shown->text() != before);
    settle(form.get());

    const QStringList outside = log.outside(allowed);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(", ")));
    QVERIFY(log.drew(shown));
    QCOMPARE(log.layoutRequests, 0);
    QCOMPARE(watch.titled, 0);
    child<QGroupBox>(*page, "Ai2")->setStyle(nullptr);
  }

  // Drawn whole, the box still has its title.
  void theBoxDrawnWholeHasItsTitle()
  {
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(clickTab(child<QTabWidget>(*form, "PC"), 1));
    TitleWatch watch;
    child<QGroupBox>(*form, "Ai2")->setStyle(&watch);
    settle(form.get());
    watch.titled = 0;
    child<QGroupBox>(*form, "Ai2")->repaint();
    QCOMPARE(watch.titled, 1);
    child<QGroupBox>(*form, "Ai2")->setStyle(nullptr);
  }
};

QTEST_MAIN(EffectRepaintTest)
#include "test_effect_repaint.moc"
