/*
 * Packs what decides how a frame looks into one comparable value, with the palette reduced to its
 * cache key.
 */
#include "widgets/StylePicture.h"

#include <QStyleOption>

namespace qm {

StylePicture::Look StylePicture::lookOf(const QStyleOption& option, const QRect& rect, qreal ratio,
                                        const QString& text)
{
  return {rect, ratio, int(option.state), option.palette.cacheKey(), text};
}

}  // namespace qm
