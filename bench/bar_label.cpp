// Floor for one bar change as the user sees it: the label update and the repaint, offscreen.
// Mode 0: a plain window with one scroll bar and one label at fixed places; mode 1: eight rows
// of radio button, label and bar in a grid layout. Prints the median and 95th percentile of
// 1000 changes, each one setSliderPosition and then processEvents.
#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  const int mode = argc > 1 ? std::atoi(argv[1]) : 0;
  QWidget w;
  w.resize(369, 257);
  QFont f;
  f.setFamilies({"IPAPGothic"});
  f.setPixelSize(13);
  w.setFont(f);
  std::vector<QScrollBar*> bars;
  std::vector<QLabel*> labels;
  if (mode == 0) {
    auto* l = new QLabel("+00", &w);
    l->setGeometry(120, 10, 100, 20);
    auto* b = new QScrollBar(Qt::Horizontal, &w);
    b->setGeometry(230, 10, 130, 17);
    b->setRange(-50, 50);
    bars.push_back(b);
    labels.push_back(l);
  } else {
    auto* g = new QGridLayout(&w);
    for (int i = 0; i < 8; ++i) {
      g->addWidget(new QRadioButton("Level", &w), i, 0);
      auto* l = new QLabel("+00", &w);
      g->addWidget(l, i, 1);
      auto* b = new QScrollBar(Qt::Horizontal, &w);
      b->setRange(-50, 50);
      g->addWidget(b, i, 2);
      bars.push_back(b);
      labels.push_back(l);
    }
  }
  QObject::connect(bars[0], &QScrollBar::valueChanged, labels[0],
                   [&](int v) { labels[0]->setText(QString::asprintf("%+03d", v)); });
  w.show();
  for (int i = 0; i < 20; ++i) {
    app.processEvents();
  }
  std::vector<long long> ns;
  QElapsedTimer t;
  int v = -50;
  for (int k = 0; k < 1000; ++k) {
    v = v >= 50 ? -50 : v + 1;
    t.start();
    bars[0]->setSliderPosition(v);
    app.processEvents();
    ns.push_back(t.nsecsElapsed());
  }
  std::sort(ns.begin(), ns.end());
  std::printf("mode %d: with events median %.3f ms p95 %.3f ms\n", mode,
              static_cast<double>(ns[ns.size() / 2]) / 1e6,
              static_cast<double>(ns[ns.size() * 95 / 100]) / 1e6);
}
