// A picture the style drew, kept while the look it was drawn for stays. The widgets whose style
// draws the same frame anew on every paint (the group box, the framed value labels, the page
// control), also for a change of one row clipped to that row, copy it instead.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QStyleOption;

namespace qm {

class StylePicture {
 public:
  // What a picture was drawn for: where it goes (its size, and for the page control's pane its
  // place too), the device pixel ratio, the style option's state and palette, and any text the
  // style lays out around it (a group box's title).
  struct Look {
    QRect rect;
    qreal ratio = 0;
    int state = 0;
    qint64 palette = 0;
    QString text;
    bool operator==(const Look&) const = default;
  };
  static Look lookOf(const QStyleOption& option, const QRect& rect, qreal ratio,
                     const QString& text = {});

  // The picture of look: drawn by draw(QPixmap&) onto a transparent pixmap of the look's size
  // when none is kept or the one kept was drawn for another look.
  template <typename Draw>
  const QPixmap& of(const Look& look, Draw&& draw)
  {
    if (pixmap_.isNull() || look != drawn_) {
      pixmap_ = QPixmap(look.rect.size() * look.ratio);
      pixmap_.setDevicePixelRatio(look.ratio);
      pixmap_.fill(Qt::transparent);
      draw(pixmap_);
      drawn_ = look;
    }
    return pixmap_;
  }

  // Drawn anew at the next paint: the style, the font or the direction changed, which no look
  // names.
  void forget() { pixmap_ = QPixmap(); }

 private:
  QPixmap pixmap_;
  Look drawn_;
};

}  // namespace qm
