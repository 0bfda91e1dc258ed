// Floor for one bar change as the user sees it: the label update and the repaint, offscreen.
// Mode 0: a plain window with one scroll bar and one label at fixed places; mode 1: eight rows
// of radio button, label and bar in a grid layout (bench/BarLabelFloor.h). Prints the median
// and 95th percentile of 1000 changes, each one setSliderPosition and then processEvents.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BarLabelFloor.h"

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  const int mode = argc > 1 ? std::atoi(argv[1]) : 0;
  qm::bench::BarLabelFloor floor(mode);
  floor.window.show();
  for (int i = 0; i < 20; ++i) {
    app.processEvents();
  }
  std::vector<long long> ns;
  QElapsedTimer t;
  for (int k = 0; k < 1000; ++k) {
    t.start();
    floor.change();
    app.processEvents();
    ns.push_back(t.nsecsElapsed());
  }
  std::sort(ns.begin(), ns.end());
  std::printf("mode %d: with events median %.3f ms p95 %.3f ms\n", mode,
              static_cast<double>(ns[ns.size() / 2]) / 1e6,
              static_cast<double>(ns[ns.size() * 95 / 100]) / 1e6);
}
