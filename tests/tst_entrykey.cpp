// Keys for new entries: each sorts where it is asked to, as the module sorts keys (as text),
// and reads as a number where one fits.
#include "EntryKey.h"

#include <QRandomGenerator>
#include <QTest>

#include <optional>

class EntryKeyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void between_data();
    void between();
    void alwaysSortsBetween();
};

namespace {

// Turns an absent neighbour into the null pointer that between() takes for "none". An empty
// optional and an optional holding an empty string are thus different questions. The pointers
// refer to the caller's optionals, so they are good for this one call.
QString call(const std::optional<QString> &previous, const std::optional<QString> &next)
{
    return EntryKey::between(previous ? &*previous : nullptr, next ? &*next : nullptr);
}

} // namespace

void EntryKeyTest::between_data()
{
    QTest::addColumn<QString>("previous"); // "-": none
    QTest::addColumn<QString>("next");     // "-": none
    QTest::addColumn<QString>("key");
    QTest::newRow("the first of all") << "-" << "-" << "1";
    QTest::newRow("the next number") << "3" << "-" << "4";
    QTest::newRow("after 9: 10 would sort after 1") << "9" << "-" << "90";
    QTest::newRow("after 99") << "99" << "-" << "990";
    QTest::newRow("between 1 and 2") << "1" << "2" << "10";
    // As text, "190" follows "19" because it extends it, and precedes "2" because its first
    // character is smaller.
    QTest::newRow("between 19 and 2") << "19" << "2" << "190";
    // Whatever sorts between "1" and "10" must start with "1" and go on with a character below
    // '0'. No digit does, but '.' does, hence "1.1".
    QTest::newRow("no number between 1 and 10") << "1" << "10" << "1.1";
    QTest::newRow("after a name") << "trends" << "-" << "trends.1";
    QTest::newRow("between two names") << "a" << "b" << "a.1";
    QTest::newRow("before the first") << "-" << "1" << "0";
    QTest::newRow("a leading zero is no number") << "07" << "-" << "07.1";
    // "separator" itself would fit between these two, but the configuration uses that key for the
    // image between buttons, so it must not be handed out as an entry's key.
    QTest::newRow("never the separator") << "separato" << "separatp" << "separato.1";
    QTest::newRow("nothing short enough") << "a" << "a!" << QString();
}

void EntryKeyTest::between()
{
    QFETCH(QString, previous);
    QFETCH(QString, next);
    QFETCH(QString, key);
    // The word "-" is taken for "none" in this table, so a neighbour that is really "-" can be
    // tried in the random test alone.
    const auto given = [](const QString &word) { return word == QLatin1String("-") ? std::nullopt : std::optional<QString>(word); };
    QCOMPARE(call(given(previous), given(next)), key);
}

void EntryKeyTest::alwaysSortsBetween()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    // The seed goes into the failure text, so a failing run can be repeated by putting that number
    // here.
    QRandomGenerator random(seed);
    static const QString pieces[] = {QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("0"), QStringLiteral("10"),
                                     QStringLiteral("a"), QStringLiteral("."), QStringLiteral("-"), QStringLiteral("Z"),
                                     QStringLiteral("ü"), QStringLiteral(" ")};
    for (int round = 0; round < 2000; ++round) {
        QString a;
        QString b;
        // The upper limit is excluded: one to three pieces, so at most six characters, as with
        // "10" three times.
        for (int i = random.bounded(1, 4); i > 0; --i)
            a += pieces[random.bounded(int(std::size(pieces)))];
        for (int i = random.bounded(1, 4); i > 0; --i)
            b += pieces[random.bounded(int(std::size(pieces)))];
        // Two equal keys leave no room between them.
        if (a == b)
            continue;
        // bounded(5) is 0 about once in five rounds, and that neighbour is then left out; both are
        // missing in about one round of 25.
        const std::optional<QString> previous = random.bounded(5) ? std::optional<QString>(qMin(a, b)) : std::nullopt;
        const std::optional<QString> next = random.bounded(5) ? std::optional<QString>(qMax(a, b)) : std::nullopt;
        const QString key = call(previous, next);
        const QString where = QStringLiteral("seed %1: between %2 and %3 came %4")
                                  .arg(seed)
                                  .arg(previous.value_or(QStringLiteral("(none)")), next.value_or(QStringLiteral("(none)")), key);
        if (key.isNull()) {
            // Only when next is previous and a rest that no key of the characters tried sorts
            // before: one that begins below '-', or "-" itself.
            const QString base = previous.value_or(QString());
            // With no previous key the base is empty and the rest is the whole of next. For "a"
            // and "a b" the rest is " b", whose space is below '-', so a null key is accepted
            // there.
            const QString rest = next ? next->mid(base.size()) : QString();
            QVERIFY2(next && next->startsWith(base) && !rest.isEmpty() && (rest.front() < QLatin1Char('-') || rest == QLatin1String("-")),
                     qPrintable(where));
            continue;
        }
        QVERIFY2((!previous || *previous < key) && (!next || key < *next), qPrintable(where));
    }
}

QTEST_GUILESS_MAIN(EntryKeyTest)
#include "tst_entrykey.moc"
