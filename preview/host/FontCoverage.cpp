#include "FontCoverage.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QSet>
#include <QVector>

namespace FontCoverage {

QString undrawable(const QString &text)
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
    QString missing;
    QSet<uint> seen;
    const QVector<uint> characters = text.toUcs4();
    for (const uint character : characters) {
        if (QChar::isSpace(character) || QChar::category(character) == QChar::Other_Control || seen.contains(character))
            continue;
        seen.insert(character);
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
