// How the window draws under Fusion: the value displays (the multi page's value labels and CH,
// "Rest" and "Tick") are framed on all four sides, in a light and in a dark palette, their text
// kept a little off the frame; and what the window keeps drawn (the frames, the group boxes,
// the page control's pane) follows a change of palette.
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>
#include <cstdlib>

#include "EditorSession.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "effect/EffectPage.h"
#include "multi/MultiPage.h"
#include "record/RecordPanel.h"
#include "widgets/Labels.h"

using namespace qm;
using namespace qm::test;

namespace {

// Whether a column of the image, between two rows, is all of one colour.
bool plainColumn(const QImage& image, int x, int top, int bottom)
{
  for (int y = top; y <= bottom; ++y) {
    if (image.pixel(x, y) != image.pixel(x, top)) {
      return false;
    }
  }
  return true;
}

}  // namespace

class WindowLooksTest : public QObject, private EditorSession {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }
  void cleanup()
  {
    stopEditor();
    QApplication::setPalette(QApplication::style()->standardPalette());
  }

  void framedWholeWithRoomInside_data()
  {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
      for (const char* name : {"ToneName", "Lv", "Detune", "CH", "REST", "GTInput"}) {
        QTest::newRow(qPrintable(QString(name) + (dark ? ", dark" : ", light"))) << name << dark;
      }
    }
  }

  void framedWholeWithRoomInside()
  {
    QFETCH(QString, label);
    QFETCH(bool, dark);
    if (dark) {
      QApplication::setPalette(darkPalette());
    }
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* shown = form->findChild<QLabel*>(label);
    QVERIFY(shown != nullptr);
    const QImage image = shown->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    // The middle of each side is drawn alike (a sunken panel of QFrame draws the light sides in
    // a colour a light window hides), and apart from the inside next to it.
    const int top = qGray(image.pixel(w / 2, 0));
    const int bottom = qGray(image.pixel(w / 2, h - 1));
    const int left = qGray(image.pixel(0, h / 2));
    const int right = qGray(image.pixel(w - 1, h / 2));
    const int inside = qGray(image.pixel(2, h / 2));
    for (const int side : {bottom, left, right}) {
      QVERIFY2(std::abs(side - top) <= 2,
               qPrintable(QString("sides %1 %2 %3 %4").arg(top).arg(bottom).arg(left).arg(right)));
    }
    QVERIFY2(std::abs(top - inside) >= 10,
             qPrintable(QString("side %1 inside %2").arg(top).arg(inside)));
    // The two columns inside the frame on either side carry no text (the rounded corners and the
    // frame's inner shadow left out).
    for (const int x : {1, 2, w - 3, w - 2}) {
      QVERIFY2(plainColumn(image, x, 3, h - 4), qPrintable(QString("column %1").arg(x)));
    }
  }

  // A window that was drawn, then sees the palette change (a desktop going dark), draws what it
  // keeps drawn (the page control's pane, the group boxes, the value labels' frames) as a window
  // made afresh in that palette: each drawn on its own, its children left out.
  void whatIsKeptDrawnFollowsThePalette()
  {
    const auto pictures = [this] {
      QList<QImage> shots;
      // The shown page first, before a page change resizes anything.
      for (const int page : {0, 1}) {
        if (page != child<QTabWidget>(*form, "PC")->currentIndex()) {
          child<QTabWidget>(*form, "PC")->setCurrentIndex(page);
          QCoreApplication::processEvents();
        }
        QList<QWidget*> kept{child<QTabWidget>(*form, "PC"),
                             page == 0 ? static_cast<QWidget*>(child<QGroupBox>(*form, "GroupBox2"))
                                       : static_cast<QWidget*>(child<QGroupBox>(*form, "Ai2"))};
        for (QLabel* label : form->findChildren<QLabel*>()) {
          if (dynamic_cast<TValueLabel*>(label) != nullptr && label->isVisible()) {
            kept << label;
          }
        }
        for (QWidget* widget : kept) {
          QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
          image.fill(Qt::transparent);
          widget->render(&image, {}, {}, {});
          shots << image;
        }
      }
      child<QTabWidget>(*form, "PC")->setCurrentIndex(0);
      return shots;
    };
    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QList<QImage> light = pictures();
    QApplication::setPalette(darkPalette());
    QCoreApplication::processEvents();
    const QList<QImage> changed = pictures();
    QVERIFY(changed != light);

    startEditor();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(pictures(), changed);
  }
};

QTEST_MAIN(WindowLooksTest)
#include "test_window_looks.moc"
