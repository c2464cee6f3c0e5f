#include "FontCoverage.h"

#include <QFont>
#include <QFontDatabase>
#include <QRawFont>
#include <QSet>
#include <QVector>

namespace FontCoverage {

namespace {

// Every installed family, made only when the default font leaves a character out: on a
// desktop with hundreds of fonts this is the costly part.
const QVector<QRawFont> &allFonts()
{
    static const QVector<QRawFont> fonts = [] {
        QVector<QRawFont> raw;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        const QStringList families = QFontDatabase::families();
#else
        const QStringList families = QFontDatabase().families();
#endif
        for (const QString &family : families)
            raw << QRawFont::fromFont(QFont(family));
        return raw;
    }();
    return fonts;
}

} // namespace

QString undrawable(const QString &text)
{
    // The font the bar's buttons use draws most characters; the others are looked for in
    // every installed family, as Qt's fallback does.
    const QRawFont first = QRawFont::fromFont(QFont());
    QString missing;
    QSet<uint> seen;
    const QVector<uint> characters = text.toUcs4();
    for (const uint character : characters) {
        if (QChar::isSpace(character) || QChar::category(character) == QChar::Other_Control || seen.contains(character))
            continue;
        seen.insert(character);
        if (first.supportsCharacter(character))
            continue;
        const QVector<QRawFont> &fonts = allFonts();
        const bool drawn = std::any_of(fonts.cbegin(), fonts.cend(),
                                       [character](const QRawFont &font) { return font.supportsCharacter(character); });
        if (!drawn) {
            const char32_t one = character;
            missing += QString::fromUcs4(&one, 1);
        }
    }
    return missing;
}

} // namespace FontCoverage
