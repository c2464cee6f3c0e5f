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
