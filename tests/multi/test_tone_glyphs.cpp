// The tone names drawn legibly where the window shows them: in the picker's list, the Tone row and
// the monitor's list, every "mm" and "nn" keeps a blank pixel column between its two letters.
// Run on a Japanese system, whose default face is fontconfig's choice for Japanese (the
// monospaced IPAGothic, whose "m" fills its half-width cell at 12 px), in both languages, once at
// 1x and once at 2x (QT_SCALE_FACTOR=2).
#include <QAction>
#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "EditorSession.h"
#include "RecordingBackend.h"
#include "WidgetTestKit.h"
#include "monitor/MidiMonitor.h"
#include "multi/ToneMaps.h"
#include "multi/TonePicker.h"

using namespace qm;
using namespace qm::test;

namespace {

// A column is blank when none of its pixels is covered by more than a quarter: the faint edge a
// smoothed letter leaves still reads as a gap, a stem or a half-covered column does not.
constexpr int kBlank = 255 * 3 / 4;

// The grey of the darkest pixel in column x: 255 where nothing is drawn.
int darkest(const QImage& image, int x)
{
  int grey = 255;
  for (int y = 0; y < image.height(); ++y) {
    grey = std::min(grey, qGray(image.pixel(x, y)));
  }
  return grey;
}

// `runs` drawn black on white as the views draw them, at the window's pixel ratio.
QImage draw(const QList<QGlyphRun>& runs, QSizeF size, qreal ratio)
{
  QImage image((size * ratio).toSize() + QSize(1, 1), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  for (const QGlyphRun& run : runs) {
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  return image;
}

// The pairs of `text` ("HammerPiano" at 2) drawn in `font` that run together: no blank pixel
// column lies between the right edge of the first letter's ink and the left edge of the second's.
QStringList mergedPairs(const QString& text, const QFont& font, qreal ratio)
{
  QTextLayout layout(text, font);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setPosition(QPointF(2, 2));
  layout.endLayout();
  const QSizeF size(line.naturalTextWidth() + 4, line.height() + 4);
  const QImage whole = draw(layout.glyphRuns(), size, ratio);
  QStringList merged;
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text.mid(i, 2) != "mm" && text.mid(i, 2) != "nn") {
      continue;
    }
    const QImage first = draw(layout.glyphRuns(i, 1), size, ratio);
    const QImage second = draw(layout.glyphRuns(i + 1, 1), size, ratio);
    int firstRight = -1;
    int secondLeft = whole.width();
    for (int x = 0; x < whole.width(); ++x) {
      if (darkest(first, x) < kBlank) {
        firstRight = x;
      }
      if (darkest(second, x) < kBlank) {
        secondLeft = std::min(secondLeft, x);
      }
    }
    bool gap = false;
    for (int x = firstRight + 1; x < secondLeft; ++x) {
      gap = gap || darkest(whole, x) >= kBlank;
    }
    if (!gap) {
      merged << QString("%1 (\"%2\" at %3)").arg(text, text.mid(i, 2)).arg(i);
    }
  }
  return merged;
}

// The 237 labels of both maps, as the picker lists them.
QStringList allToneLabels()
{
  QStringList labels;
  for (const bool mapX5 : {false, true}) {
    for (int tone = 0; tone < kToneCount; ++tone) {
      labels << QString::fromStdString(toneLabel(tone, mapX5));
    }
  }
  return labels;
}

}  // namespace

class ToneGlyphsTest : public QObject, private EditorSession {
  Q_OBJECT

  // The font and pixel ratio of the picker's list, opened as a user opens it.
  bool pickerFont(QFont& font, qreal& ratio)
  {
    bool opened = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* picker = qobject_cast<TTonePicker*>(QApplication::activeModalWidget());
      if (picker != nullptr && picker->isVisible() && !opened) {
        opened = true;
        poll.stop();
        const auto* list = picker->findChild<QListWidget*>("ToneList");
        font = list->font();
        ratio = list->devicePixelRatioF();
        picker->reject();
      }
    });
    poll.start(10);
    QTest::mouseDClick(form->findChild<QLabel*>("ToneName"), Qt::LeftButton);
    return opened;
  }

 private slots:
  void cleanup() { stopEditor(); }

  void everyDoubledLetterKeepsItsGap_data()
  {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("place");
    for (const QByteArray language : {"ja", "en"}) {
      for (const char* place : {"picker", "Tone row", "monitor"}) {
        QTest::addRow("%s, %s", language.constData(), place) << language << QString(place);
      }
    }
  }

  void everyDoubledLetterKeepsItsGap()
  {
    QFETCH(QByteArray, language);
    QFETCH(QString, place);
    startEditor({"Port A"}, storedDevice(1) + "Language=" + language + "\n");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QFont font;
    qreal ratio = 1;
    if (place == "picker") {
      QVERIFY(pickerFont(font, ratio));
    } else if (place == "Tone row") {
      const auto* row = form->findChild<QLabel*>("ToneName");
      font = row->font();
      ratio = row->devicePixelRatioF();
    } else {
      form->findChild<QAction*>("Monitor1")->trigger();
      auto* monitor = form->findChild<MidiMonitor*>();
      QVERIFY(monitor != nullptr);
      QVERIFY(QTest::qWaitForWindowExposed(monitor));
      const auto* list = monitor->findChild<QTableView*>("MonitorView");
      font = list->font();
      ratio = list->devicePixelRatioF();
    }
    QCOMPARE(ratio, qApp->devicePixelRatio());

    QStringList merged;
    int pairs = 0;
    for (const QString& label : allToneLabels()) {
      pairs += label.count("mm") + label.count("nn");
      merged += mergedPairs(label, font, ratio);
    }
    QVERIFY(pairs > 0);
    QVERIFY2(merged.isEmpty(), qPrintable(QFontInfo(font).family() + ": " + merged.join(", ")));
  }
};

QTEST_MAIN(ToneGlyphsTest)
#include "test_tone_glyphs.moc"
