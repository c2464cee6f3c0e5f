// Configurations nobody should write, and what the bar makes of them: the defined result,
// never a crash, a hang or a write.
#include "CButtonGroupWidget.h"
#include "CJsonReader.h"
#include "LogCapture.h"
#include "RegularFile.h"
#include "TestDataTree.h"
#include "Watchdog.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

enum class Setup { File, Directory, DanglingLink, LinkToValidFile, Fifo, LinkToDevZero };

// What this process has read so far, in bytes, from any file or device; -1 where the system
// does not tell.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

QByteArray manyEntries(int count)
{
    QByteArray json = "{\"separator\": \"i.png\"";
    for (int i = 0; i < count; ++i)
        json += ",\n\"" + QByteArray::number(i).rightJustified(5, '0') + "\": {\"name\": \"Entry " + QByteArray::number(i)
                + "\", \"used\": 1, \"opt\": 1, \"icon\": \"i.png\", \"data\": \"displays/entry/" + QByteArray::number(i) + "\"}";
    return json + "}";
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class HostileConfigsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void definedResult_data();
    void definedResult();
    void twentyThousandEntriesAreRealButtons();

private:
    TestDataTree m_tree;
};

void HostileConfigsTest::init()
{
    m_tree.reset();
    m_tree.writeImage(QStringLiteral("i.png"));
}

void HostileConfigsTest::definedResult_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("buttons"); // -1: the error bar, with one ERROR record
    QTest::addColumn<int>("used");    // the first entry's "used" as read

    const QByteArray valid = R"({"a": {"name": "A", "used": 1, "opt": 1, "icon": "i.png"}})";
    QTest::newRow("empty file") << Setup::File << QByteArray() << -1 << 0;
    QTest::newRow("only whitespace") << Setup::File << QByteArray(" \t\r\n\n  ") << -1 << 0;
    QTest::newRow("UTF-8 byte-order mark") << Setup::File << QByteArray("\xef\xbb\xbf") + valid << 1 << 1;
    QTest::newRow("invalid UTF-8 in a name") << Setup::File << QByteArray("{\"a\": {\"name\": \"\xc3\x28\"}}") << -1 << 0;
    QTest::newRow("invalid UTF-8 in a key") << Setup::File << QByteArray("{\"\xed\xa0\x80\": {}}") << -1 << 0;
    QTest::newRow("NUL bytes after the document") << Setup::File << valid + QByteArray(4, '\0') << -1 << 0;
    QTest::newRow("NUL byte inside") << Setup::File << QByteArray("{\"a\"\0: {}}", 10) << -1 << 0;
    QTest::newRow("escaped NUL in a key") << Setup::File << QByteArray(R"({"a\u0000b": {"used": 3}})") << 1 << 3;
    QTest::newRow("nesting 10000 deep")
        << Setup::File << "{\"a\": " + QByteArray(10000, '[') + QByteArray(10000, ']') + "}" << -1 << 0;
    QTest::newRow("objects nested 10000 deep")
        << Setup::File << QByteArray("{\"a\":").repeated(10000) + "1" + QByteArray(10000, '}') << -1 << 0;
    QTest::newRow("key of 1 MB") << Setup::File << "{\"" + QByteArray(1 << 20, 'k') + "\": {\"used\": 1}}" << 1 << 1;
    QTest::newRow("1e400") << Setup::File << QByteArray(R"({"a": {"used": 1e400}})") << -1 << 0;
    QTest::newRow("-1e400") << Setup::File << QByteArray(R"({"a": {"used": -1e400}})") << -1 << 0;
    QTest::newRow("-0") << Setup::File << QByteArray(R"({"a": {"used": -0}})") << 1 << 0;
    QTest::newRow("2147483648") << Setup::File << QByteArray(R"({"a": {"used": 2147483648}})") << 1 << 0;
    QTest::newRow("-2147483649") << Setup::File << QByteArray(R"({"a": {"used": -2147483649}})") << 1 << 0;
    QTest::newRow("2^53 + 2") << Setup::File << QByteArray(R"({"a": {"used": 9007199254740994}})") << 1 << 0;
    QTest::newRow("duplicate keys")
        << Setup::File << QByteArray(R"({"a": {"used": 2}, "a": {"used": 5}, "b": {"used": 2}})") << 1 << 5;
    QTest::newRow("a directory where the file should be") << Setup::Directory << QByteArray() << -1 << 0;
    QTest::newRow("a dangling symlink") << Setup::DanglingLink << QByteArray() << -1 << 0;
    QTest::newRow("a symlink to a valid file") << Setup::LinkToValidFile << valid << 1 << 1;
    QTest::newRow("a FIFO") << Setup::Fifo << QByteArray() << -1 << 0;
    QTest::newRow("a symlink to /dev/zero") << Setup::LinkToDevZero << QByteArray() << -1 << 0;
    // Valid JSON all the same: only its size makes it unreadable.
    QTest::newRow("beyond the bound")
        << Setup::File << valid + QByteArray(int(RegularFile::configurationLimit) - valid.size() + 1, ' ') << -1 << 0;
    QTest::newRow("at the bound") << Setup::File << valid + QByteArray(int(RegularFile::configurationLimit) - valid.size(), ' ')
                                  << 1 << 1;
}

void HostileConfigsTest::definedResult()
{
    QFETCH(Setup, setup);
    QFETCH(QByteArray, content);
    QFETCH(int, buttons);
    QFETCH(int, used);

    switch (setup) {
    case Setup::File:
        m_tree.writeConfig(content);
        break;
    case Setup::Directory:
        QVERIFY(QDir().mkpath(m_tree.configPath()));
        break;
    case Setup::DanglingLink:
        QVERIFY(QFile::link(m_tree.dataDir() + QStringLiteral("/nowhere.json"), m_tree.configPath()));
        break;
    case Setup::LinkToValidFile:
        m_tree.writeFile(m_tree.dataDir() + QStringLiteral("/real.json"), content);
        QVERIFY(QFile::link(m_tree.dataDir() + QStringLiteral("/real.json"), m_tree.configPath()));
        break;
    case Setup::Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(m_tree.configPath()).constData(), 0600) == 0);
        break;
    case Setup::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_tree.configPath()));
        break;
    }
    const QByteArray before = m_tree.snapshot();

    LogCapture log;
    const qint64 readBefore = bytesRead();
    {
        const Watchdog watchdog(std::string("building a bar from ") + QTest::currentDataTag(), 120);
        CButtonGroupWidget widget(nullptr, false);
        // No more than the bound is read, whatever the file is.
        if (readBefore >= 0)
            QVERIFY2(bytesRead() - readBefore <= RegularFile::configurationLimit + 1024 * 1024,
                     qPrintable(QString::number(bytesRead() - readBefore)));
        const QList<QPushButton *> found = widget.findChildren<QPushButton *>();
        if (buttons < 0) {
            QCOMPARE(found.size(), 1);
            QCOMPARE(found.first()->text(), QStringLiteral("配置错误!"));
            QVERIFY(!widget.findChild<QButtonGroup *>());
            QCOMPARE(log.records().size(), size_t(1));
            QCOMPARE(log.records().front().level, 40000);
        } else {
            QCOMPARE(found.size(), buttons);
            QVERIFY(log.records().empty());
            const CJsonReader *reader = widget.findChild<CJsonReader *>();
            const auto table = reader->getButtonInfoMap();
            QCOMPARE(table.first().used, used);
            QCOMPARE(found.first()->objectName(), table.firstKey());
        }
        // Whatever the bar holds, the host may press and query it.
        for (int index : {0, 1, -1, 100000})
            QVERIFY(QMetaObject::invokeMethod(&widget, "onButtonClicked", Q_ARG(int, index)));
        int checked = -1;
        QVERIFY(QMetaObject::invokeMethod(&widget, "getCheckedButton", Q_RETURN_ARG(int, checked)));
        QCOMPARE(checked, 0);
    }
    QCOMPARE(m_tree.snapshot(), before);
}

void HostileConfigsTest::twentyThousandEntriesAreRealButtons()
{
    const QByteArray json = manyEntries(20000);
    QVERIFY(json.size() > 1900000);
    m_tree.writeConfig(json);
    const QByteArray before = m_tree.snapshot();

    CButtonGroupWidget widget(nullptr, false);
    const QList<QPushButton *> buttons = widget.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 20000);
    const QButtonGroup *group = widget.findChild<QButtonGroup *>();
    QCOMPARE(group->id(buttons.last()), 19999);
    QCOMPARE(buttons.last()->objectName(), QStringLiteral("19999"));
    QCOMPARE(widget.findChildren<QLabel *>().size(), 19999);

    QSignalSpy graph(&widget, SIGNAL(onGraphClicked(QString, QString)));
    QVERIFY(QMetaObject::invokeMethod(&widget, "onButtonClicked", Q_ARG(int, 19999)));
    QCOMPARE(graph.count(), 1);
    QCOMPARE(graph.at(0).at(1).toString(), QStringLiteral("displays/entry/19999"));
    int checked = -1;
    QVERIFY(QMetaObject::invokeMethod(&widget, "getCheckedButton", Q_RETURN_ARG(int, checked)));
    QCOMPARE(checked, 19999);
    QCOMPARE(m_tree.snapshot(), before);
}

QTEST_MAIN(HostileConfigsTest)
#include "tst_hostileconfigs.moc"
