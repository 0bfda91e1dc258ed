// How a cell of the parts overview is drawn: its text over a bar where people would rather look
// than read (Level, Send C and Send D from the left, Panpot from the centre), in colours taken
// from the palette and checked to keep the text readable (a contrast of at least 4.5:1) on the
// bar and on the cell, selected or not, in light and dark palettes alike.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <optional>

class QPalette;

namespace qm {

// WCAG's contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The colours of a cell: its ground, its bar and the ink of its text.
struct CellColours {
  QColor ground;
  QColor bar;
  QColor ink;
};
CellColours cellColours(const QPalette& palette, bool selected);

// The share of the cell's width the bar of kind covers at v, from (0 the left edge, 0.5 the
// centre) to (1 the right edge); nothing for the kinds and values shown as text only (Tone,
// the signed kinds, Panpot OFF and "Program", Send C and D "Program").
struct BarSpan {
  double from;
  double to;
};
std::optional<BarSpan> barSpan(int kind, int v);

class PartsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace qm
