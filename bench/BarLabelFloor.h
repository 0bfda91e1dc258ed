// The floor for one bar change as the user sees it, shared by the floor program bench/bar_label
// and the benchmark, which runs it beside the editor in the same process: mode 0 is a plain
// window with one scroll bar and one label at fixed places; mode 1 eight rows of radio button,
// label and bar in a grid layout. The first bar's change rewrites the first label.
#pragma once

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <vector>

namespace qm::bench {

class BarLabelFloor {
 public:
  explicit BarLabelFloor(int mode)
  {
    window.resize(369, 257);
    QFont font;
    font.setFamilies({"IPAPGothic"});
    font.setPixelSize(13);
    window.setFont(font);
    if (mode == 0) {
      auto* label = new QLabel("+00", &window);
      label->setGeometry(120, 10, 100, 20);
      auto* bar = new QScrollBar(Qt::Horizontal, &window);
      bar->setGeometry(230, 10, 130, 17);
      bar->setRange(-50, 50);
      bars_.push_back(bar);
      labels_.push_back(label);
    } else {
      auto* grid = new QGridLayout(&window);
      for (int i = 0; i < 8; ++i) {
        grid->addWidget(new QRadioButton("Level", &window), i, 0);
        auto* label = new QLabel("+00", &window);
        grid->addWidget(label, i, 1);
        auto* bar = new QScrollBar(Qt::Horizontal, &window);
        bar->setRange(-50, 50);
        grid->addWidget(bar, i, 2);
        bars_.push_back(bar);
        labels_.push_back(label);
      }
    }
    QObject::connect(bars_[0], &QScrollBar::valueChanged, labels_[0],
                     [this](int v) { labels_[0]->setText(QString::asprintf("%+03d", v)); });
  }

  // One change: the first bar one step on, back to the start after the end. The caller runs the
  // event loop after it, which draws the change.
  void change()
  {
    value_ = value_ >= 50 ? -50 : value_ + 1;
    bars_[0]->setSliderPosition(value_);
  }

  QWidget window;

 private:
  std::vector<QScrollBar*> bars_;
  std::vector<QLabel*> labels_;
  int value_ = -50;
};

}  // namespace qm::bench
