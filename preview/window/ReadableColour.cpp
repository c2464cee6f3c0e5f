/*
 * Turns both colours into relative luminance, compares them as a ratio, and steps a wanted
 * colour's lightness away from the base until that ratio is high enough.
 */
#include "ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace ReadableColour {

namespace {

double luminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    // Larger over smaller makes the argument order irrelevant; white and black give 1.05 / 0.05 =
    // 21.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor on(const QColor &base, const QColor &wanted, const QColor &text)
{
    // Towards white on a base darker than the middle grey of contrast, towards black otherwise.
    const bool darkBase = contrast(base, Qt::white) > contrast(base, Qt::black);
    const QColor hsl = wanted.toHsl();
    // Step 0 keeps the wanted lightness; step 50 is white or black, whichever contrasts more, at
    // least about 4.58 on an opaque base.
    for (int step = 0; step <= 50; ++step) {
        const double lightness = darkBase ? hsl.lightnessF() + (1 - hsl.lightnessF()) * step / 50.0
                                          : hsl.lightnessF() * (1 - step / 50.0);
        // A grey's hue of -1 passes through, so it stays grey.
        QColor candidate = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
        if (contrast(candidate, base) >= textContrast)
            return candidate;
    }
    return text;
}

} // namespace ReadableColour
