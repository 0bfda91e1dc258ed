// Where the MIDI monitor opens the first time: beside the main window, never over it, inside the
// screen's available area. Run on a large screen and on a small one at twice the scale (see
// CMakeLists.txt), with the main window at each edge of the screen and in its middle.
#include <QScreen>
#include <QtTest>

#include "EditorSession.h"
#include "ModalAnswers.h"
#include "WidgetTestKit.h"
#include "app/Mainform.h"
#include "monitor/MidiMonitor.h"

using namespace qm;
using namespace qm::test;

namespace {

enum class Side { Right, Below, Left, Above, None };

const char* sideName(Side side)
{
  switch (side) {
    case Side::Right:
      return "right";
    case Side::Below:
      return "below";
    case Side::Left:
      return "left";
    case Side::Above:
      return "above";
    case Side::None:
      break;
  }
  return "none";
}

// The room on each side of `main` inside `area`, as wide or high as the area.
QRect room(Side side, const QRect& main, const QRect& area)
{
  switch (side) {
    case Side::Right:
      return QRect(QPoint(main.right() + 1, area.top()), area.bottomRight());
    case Side::Below:
      return QRect(QPoint(area.left(), main.bottom() + 1), area.bottomRight());
    case Side::Left:
      return QRect(area.topLeft(), QPoint(main.left() - 1, area.bottom()));
    case Side::Above:
      return QRect(area.topLeft(), QPoint(area.right(), main.top() - 1));
    case Side::None:
      break;
  }
  return {};
}

// The side of `main` whose edge `placed` touches.
Side touching(const QRect& placed, const QRect& main)
{
  if (placed.left() == main.right() + 1) {
    return Side::Right;
  }
  if (placed.top() == main.bottom() + 1) {
    return Side::Below;
  }
  if (placed.right() == main.left() - 1) {
    return Side::Left;
  }
  if (placed.bottom() == main.top() - 1) {
    return Side::Above;
  }
  return Side::None;
}

QString shown(const QRect& r)
{
  return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool holds(const QRect& space, const QSize& size)
{
  return space.width() >= size.width() && space.height() >= size.height();
}

}  // namespace

class MonitorPlaceTest : public QObject, private EditorSession {
  Q_OBJECT

  QRect before;  // the main window's frame before the monitor opened

  // Starts the window on a first run, moves its frame's top left to `at` (the place in the
  // area's free space, from 0,0 to 1,1) and opens the monitor with its shortcut.
  MidiMonitor* open(QPointF at)
  {
    startEditor({"Port A"}, {});
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
      return nullptr;
    }
    const QRect area = form->screen()->availableGeometry();
    const QSize outer = form->frameGeometry().size();
    form->move(area.left() + qRound(at.x() * (area.width() - outer.width())),
               area.top() + qRound(at.y() * (area.height() - outer.height())));
    if (!bringToFront(*form)) {
      return nullptr;
    }
    before = form->frameGeometry();
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    MidiMonitor* monitor = form->findChild<MidiMonitor*>();
    return monitor != nullptr && QTest::qWaitForWindowExposed(monitor) ? monitor : nullptr;
  }

 private slots:
  void cleanup() { stopEditor(); }

  void opensBesideTheMainWindow_data()
  {
    QTest::addColumn<QPointF>("at");
    QTest::newRow("top left") << QPointF(0, 0);
    QTest::newRow("top right") << QPointF(1, 0);
    QTest::newRow("bottom right") << QPointF(1, 1);
    QTest::newRow("bottom centre") << QPointF(0.5, 1);
    QTest::newRow("centre") << QPointF(0.5, 0.5);
  }

  // Right of the main window, else below, left or above it: the first side whose room holds its
  // first size. Where none does, in the room that shows the most of it, smaller but not below
  // its minimum; the main window moves aside only where no room holds even that.
  void opensBesideTheMainWindow()
  {
    QFETCH(QPointF, at);
    MidiMonitor* monitor = open(at);
    QVERIFY(monitor != nullptr);
    const QRect area = monitor->screen()->availableGeometry();
    const QRect main = form->frameGeometry();
    const QRect placed = monitor->frameGeometry();
    const QSize frame = placed.size() - monitor->size();
    const QSize first = monitor->sizeHint() + frame;
    Side wanted = Side::None;
    bool roomForLeast = false;
    for (const Side side : {Side::Right, Side::Below, Side::Left, Side::Above}) {
      const QRect space = room(side, before, area);
      roomForLeast = roomForLeast || holds(space, monitor->minimumSizeHint() + frame);
      if (wanted == Side::None && holds(space, first)) {
        wanted = side;
      }
    }
    const QString seen = QString("main %1, monitor %2 (first %3x%4) in %5")
                             .arg(shown(main), shown(placed))
                             .arg(first.width())
                             .arg(first.height())
                             .arg(shown(area));
    QVERIFY2(area.contains(placed) && area.contains(main), qPrintable(seen));
    QVERIFY2(main == before || !roomForLeast, qPrintable(seen));
    QVERIFY2(!placed.intersects(main), qPrintable(seen));
    const Side side = touching(placed, main);
    QVERIFY2(side != Side::None, qPrintable(seen));
    if (wanted != Side::None) {
      QVERIFY2(side == wanted, qPrintable(seen + " on the " + sideName(side)));
      QCOMPARE(placed.size(), first);
    } else {
      QVERIFY2(placed.width() < first.width() || placed.height() < first.height(),
               qPrintable(seen));
      QVERIFY(holds(placed, monitor->minimumSizeHint()));
    }
  }

  // Only the first opening places it: closed and opened again, it comes back where it was,
  // also after the main window moved.
  void reopensWhereItWas()
  {
    MidiMonitor* monitor = open({0, 0});
    QVERIFY(monitor != nullptr);
    const QRect first = monitor->geometry();
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(!monitor->isVisible());
    form->move(form->pos() + QPoint(40, 30));
    child<QAction>(*form, "Monitor1")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(monitor));
    QCOMPARE(monitor->geometry(), first);
  }
};

QTEST_MAIN(MonitorPlaceTest)
#include "test_monitor_place.moc"
