#include "Spelling.h"

#include <QVector>

namespace Spelling {

namespace {

// Letters added, left out or changed to make a into b.
int distance(const QString &a, const QString &b)
{
    QVector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = qMin(qMin(row[j] + 1, row[j - 1] + 1), diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1));
            diagonal = above;
        }
    }
    return row[b.size()];
}

constexpr int slips = 2;

} // namespace

bool looksLike(const QString &written, const QString &meant)
{
    // Lengths that differ by more than the slips allowed cannot be within them.
    return qAbs(written.size() - meant.size()) <= slips && distance(written.toLower(), meant.toLower()) <= slips;
}

QString closest(const QString &written, const QStringList &names)
{
    QString best;
    int bestDistance = slips + 1;
    const QString lower = written.toLower();
    for (const QString &name : names) {
        if (name == written)
            return QString();
        if (qAbs(written.size() - name.size()) > slips)
            continue;
        const int d = distance(lower, name.toLower());
        if (d < bestDistance) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace Spelling
