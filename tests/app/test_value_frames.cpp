// The value displays of the window (the multi page's value labels and CH, "Rest" and "Tick")
// are framed on all four sides under Fusion, in a light and in a dark palette, and their text
// keeps a little room from the frame.
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QtTest>
#include <cstdlib>

#include "EditorSession.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "multi/MultiPage.h"
#include "record/RecordPanel.h"

using namespace qm;
using namespace qm::test;

namespace {

QPalette darkPalette()
{
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(53, 53, 53));
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Base, QColor(35, 35, 35));
  palette.setColor(QPalette::Text, Qt::white);
  palette.setColor(QPalette::Button, QColor(53, 53, 53));
  palette.setColor(QPalette::ButtonText, Qt::white);
  palette.setColor(QPalette::Light, QColor(80, 80, 80));
  palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
  palette.setColor(QPalette::Mid, QColor(40, 40, 40));
  palette.setColor(QPalette::Dark, QColor(25, 25, 25));
  palette.setColor(QPalette::Shadow, QColor(10, 10, 10));
  return palette;
}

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

class ValueFramesTest : public QObject, private EditorSession {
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
};

QTEST_MAIN(ValueFramesTest)
#include "test_value_frames.moc"
