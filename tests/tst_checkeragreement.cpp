// The checker's model of a bar against the bar the module's own code builds from the same
// bytes, over the fuzzers' seed corpus and files that once made them disagree.
#include "BarAgreement.h"
#include "TestDataTree.h"

#include <QDirIterator>
#include <QTest>

namespace {

// Bytes with NULs in them, as written.
template<int N>
QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// An object of size members, one entry each, in which the key "d" stands at first and at
// second; with inEntry, one entry of size members instead, in which "name" does.
QByteArray withTwoCopies(int size, int first, int second, bool inEntry)
{
    QByteArrayList members;
    for (int i = 0; i < size; ++i) {
        const QByteArray number = QByteArray::number(i);
        const bool copy = i == first || i == second;
        members << (inEntry ? (copy ? "\"name\": \"N" + number + '"' : "\"x" + number + "\": " + number)
                            : '"' + (copy ? QByteArray("d") : number) + "\": {\"name\": \"N" + number + "\", \"opt\": 1}");
    }
    const QByteArray object = '{' + members.join(", ") + '}';
    return inEntry ? "{\"1\": " + object + ", \"2\": {\"name\": \"B\"}}" : object;
}

} // namespace

class CheckerAgreementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void checkerAndModuleAgree_data();
    void checkerAndModuleAgree();

private:
    TestDataTree m_tree;
};

void CheckerAgreementTest::initTestCase()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("i.png"));
}

void CheckerAgreementTest::checkerAndModuleAgree_data()
{
    QTest::addColumn<QByteArray>("content");
    QDirIterator corpus(QStringLiteral(BGW_CORPUS_DIR), QDir::Files);
    while (corpus.hasNext()) {
        QFile file(corpus.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(QStringLiteral("corpus/") + corpus.fileName())) << file.readAll();
    }
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"1\": {\"name\": \"A\", \"opt\": 1}}");
    QTest::newRow("byte-order mark, white space first") << QByteArray(" \xEF\xBB\xBF{\"1\": {\"name\": \"A\"}}");
    QTest::newRow("key given twice") << QByteArray(R"({"1": {"name": "A", "opt": 1}, "1": {"name": "B", "opt": 3}})");
    QTest::newRow("escaped quote before a brace")
        << QByteArray(R"({"a": {"name": "\"}", "opt": 2, "data": "\\\"2"}, "b": {"name": "B", "opt": 1}})");
    QTest::newRow("surrogate pair in a key") << QByteArray(R"({"\ud83d\ude00": {"name": "x", "opt": 1}, "z": {}})");
    QTest::newRow("separator given twice") << QByteArray(R"({"separator": "i.png", "1": {}, "2": {}, "separator": 3})");
    // Qt 5 takes keys that agree up to a raw NUL, with one length, for one member.
    QTest::newRow("raw NUL at the start of two keys") << bytes("{\"\0a\": {\"name\": \"A\", \"opt\": 1}, \"\0b\": {\"name\": \"B\"}}");
    QTest::newRow("raw NUL inside two keys") << bytes("{\"1\0x\": {\"name\": \"A\"}, \"1\0y\": {\"name\": \"B\"}, \"2\": {}}");
    QTest::newRow("raw NUL, keys of two lengths") << bytes("{\"\0a\": {\"name\": \"A\"}, \"\0bc\": {\"name\": \"B\"}}");
    QTest::newRow("raw NUL and its escape") << bytes("{\"\0a\": {\"name\": \"A\"}, \"\\u0000a\": {\"name\": \"B\"}}");
    // Qt 5 sorts an object's members with an unstable sort above 16 of them.
    for (const bool inEntry : {false, true}) {
        for (const int size : {16, 17, 18, 20, 33, 40, 200}) {
            const int middle = size / 2;
            const QVector<QPair<int, int>> places{{0, size - 1}, {0, middle}, {middle, size - 1}, {middle, middle + 1}, {3, middle}, {0, 1}};
            for (const auto &place : places) {
                QTest::addRow("%s of %d members, copies at %d and %d", inEntry ? "entry" : "top level", size, place.first, place.second)
                    << withTwoCopies(size, place.first, place.second, inEntry);
            }
        }
    }
    QTest::newRow("three copies among 40 members") << QByteArray(withTwoCopies(40, 5, 20, false)).replace("\"30\":", "\"d\":");
    QTest::newRow("escaped and plain copies among 20 members") << QByteArray(withTwoCopies(20, 10, 19, false)).replace("\"d\": {\"name\": \"N10\"", "\"\\u0064\": {\"name\": \"N10\"");
    // Escaped surrogates beside U+FF01: Qt orders by code units and by code points at once.
    QTest::newRow("keys Qt orders inconsistently")
        << QByteArray(withTwoCopies(17, 13, 14, false))
               .replace("\"1\":", "\"\\ud83d\\ude00\":")
               .replace("\"6\":", "\"\\ud83d\\ude00\":")
               .replace("\"16\":", "\"\\uff01\":");
    QTest::newRow("an unpaired surrogate beside U+FFFD") << QByteArray("{\"\\ud800\": {\"name\": \"A\"}, \"\xEF\xBF\xBD\": {\"name\": \"B\"}}");
    QTest::newRow("all hidden, separator set") << QByteArray(R"({"separator": "i.png", "1": {"used": 2}})");
}

void CheckerAgreementTest::checkerAndModuleAgree()
{
    QFETCH(QByteArray, content);
    const QString difference = barDisagreement(content);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(CheckerAgreementTest)
#include "tst_checkeragreement.moc"
