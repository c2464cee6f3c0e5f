#pragma once

#include <QColor>

// Colours for text that reads on the view's background whatever the palette, light or dark:
// a contrast of at least 4.5:1, as WCAG asks of text.
namespace ReadableColour {

constexpr double textContrast = 4.5;

// WCAG's contrast ratio of two colours, 1 to 21.
double contrast(const QColor &a, const QColor &b);

// wanted, lighter on a dark base and darker on a light one, with its hue kept, until it reads
// on base; text where no lightness of that hue does.
QColor on(const QColor &base, const QColor &wanted, const QColor &text);

} // namespace ReadableColour
