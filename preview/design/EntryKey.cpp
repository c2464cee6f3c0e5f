#include "EntryKey.h"

#include "ButtonInfoSchema.h"

#include <QStringList>

#include <algorithm>

namespace EntryKey {

namespace {

bool isWholeNumber(const QString &key)
{
    return !key.isEmpty() && key.size() <= 9 && (key.size() == 1 || key.at(0) != QLatin1Char('0'))
        && std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

QString between(const QString *previous, const QString *next)
{
    const auto fits = [&](const QString &key) {
        return (!previous || *previous < key) && (!next || key < *next) && key != ButtonInfoSchema::separatorMember;
    };
    // Numbers first: the next one, else the smallest of each greater length, since numbers of
    // one length sort as text as they do as numbers.
    if (!previous || isWholeNumber(*previous)) {
        QStringList numbers;
        if (!previous) {
            numbers << QStringLiteral("1") << QStringLiteral("0");
        } else {
            numbers << QString::number(previous->toLongLong() + 1);
            for (int extra = 1; extra <= 3; ++extra)
                numbers << *previous + QString(extra, QLatin1Char('0'));
        }
        for (const QString &number : qAsConst(numbers)) {
            if (fits(number))
                return number;
        }
    }
    const QString base = previous ? *previous : QString();
    for (int n = 1; n <= 9; ++n) {
        QString key = base + QStringLiteral(".") + QString::number(n);
        if (fits(key))
            return key;
    }
    // Suffixes of up to three characters, in the order keys sort.
    static const QString alphabet = QStringLiteral("-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
    QStringList suffixes{QString()};
    for (int length = 1; length <= 3; ++length) {
        QStringList longer;
        for (const QString &suffix : qAsConst(suffixes)) {
            for (const QChar c : alphabet) {
                QString key = base + suffix + c;
                if (fits(key))
                    return key;
                longer << suffix + c;
            }
        }
        suffixes = longer;
    }
    return QString();
}

} // namespace EntryKey
