#include "overview/PartsDelegate.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "multi/PartParams.h"
#include "overview/PartsModel.h"

namespace qm {

namespace {

constexpr double kReadable = 4.5;

double luminance(const QColor& colour)
{
  const auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

QColor mix(const QColor& from, const QColor& to, double share)
{
  const auto blend = [share](double a, double b) { return a + (b - a) * share; };
  return QColor::fromRgbF(static_cast<float>(blend(from.redF(), to.redF())),
                          static_cast<float>(blend(from.greenF(), to.greenF())),
                          static_cast<float>(blend(from.blueF(), to.blueF())));
}

// ground tinted toward tint by share, less where the ink would no longer read on it. A palette
// whose ink does not read on its own ground gets the ground itself.
QColor readableTint(const QColor& ground, const QColor& tint, const QColor& ink, double share)
{
  for (; share > 0; share -= 0.05) {
    const QColor tinted = mix(ground, tint, share);
    if (contrastRatio(tinted, ink) >= kReadable) {
      return tinted;
    }
  }
  return ground;
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The selection tints the cell instead of filling it with the highlight colour, on which the
// palette's highlighted text often reads at less than 4.5:1 (Fusion's light and dark blue).
CellColours cellColours(const QPalette& palette, bool selected)
{
  const QColor base = palette.color(QPalette::Base);
  const QColor tint = palette.color(QPalette::Highlight);
  const QColor ink = palette.color(QPalette::Text);
  const QColor ground = selected ? readableTint(base, tint, ink, 0.3) : base;
  return {ground, readableTint(base, tint, ink, selected ? 0.6 : 0.4), ink};
}

std::optional<BarSpan> barSpan(int kind, int v)
{
  switch (kind) {
    case kLevel:
      return BarSpan{0, v / 127.0};
    case kSendC:
    case kSendD:
      // 10 is "Program": the part's own program decides.
      return v < 10 ? std::optional<BarSpan>(BarSpan{0, v / 9.0}) : std::nullopt;
    case kPanpot:
      // -1 is OFF and 31 "Program"; A15 (0) the left end, Center (15) none, B15 (30) the right.
      if (v < 0 || v > 30) {
        return std::nullopt;
      }
      return BarSpan{std::min(0.5, v / 30.0), std::max(0.5, v / 30.0)};
    default:
      return std::nullopt;
  }
}

void PartsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const CellColours colours = cellColours(cell.palette, cell.state & QStyle::State_Selected);
  painter->save();
  painter->fillRect(cell.rect, colours.ground);
  if (const auto span = barSpan(index.column(), index.data(PartsModel::ValueRole).toInt())) {
    // Inside the grid lines, a pixel of the ground left above and below.
    const QRectF room = QRectF(cell.rect).adjusted(1, 2, -1, -2);
    QRectF bar(room.left() + room.width() * span->from, room.top(),
               room.width() * (span->to - span->from), room.height());
    if (bar.width() > 0 && bar.width() < 1) {
      bar.setWidth(1);
    }
    painter->fillRect(bar, colours.bar);
  }
  const QStyle* style = cell.widget != nullptr ? cell.widget->style() : nullptr;
  const int margin =
      style != nullptr ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1
                       : 3;
  const QRect textRoom = cell.rect.adjusted(margin, 0, -margin, 0);
  painter->setPen(colours.ink);
  painter->setFont(cell.font);
  painter->drawText(textRoom, static_cast<int>(cell.displayAlignment),
                    cell.fontMetrics.elidedText(cell.text, Qt::ElideRight, textRoom.width()));
  // The current cell framed in the ink: the style's focus frame would tint the cell and the bar
  // under the text.
  if (cell.state & QStyle::State_HasFocus) {
    painter->setPen(QPen(colours.ink, 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(cell.rect.adjusted(0, 0, -1, -1));
  }
  // Waiting for MIDI Learn: framed as a waiting bar is, in the highlight colour.
  if (index.data(PartsModel::LearnWaitingRole).toBool()) {
    constexpr int kWidth = 2;
    painter->setPen(QPen(cell.palette.color(QPalette::Highlight), kWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(cell.rect).adjusted(1, 1, -1, -1));
  }
  painter->restore();
}

}  // namespace qm
