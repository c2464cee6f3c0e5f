/*
 * Builds button bars from small configurations and checks what a host, an operator and a screen
 * reader get from them: layout, icons, signals, the checked button, keys, accessible tree,
 * meta-object and clean-up. A test writes its configuration with writeBar() into the tree that
 * init() has just renewed, and only then creates the widget, which reads it while being built. It
 * then drives the bar by mouse, key, accessible action or a call by name, as a host would, and
 * compares the lines of a HostLog and the checked button with what it expects. Tests of keys need
 * makeActiveWidget(), since only an active window has a focus widget. One test starts this program
 * again as another user, and that run uses the tree its parent wrote.
 */
#include "CButtonGroupWidget.h"
#include "CJsonReader.h"
#include "TestDataTree.h"
#include "ToolRun.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <unistd.h>

namespace {

// One entry of the configuration, with defaults for a plain visible button. The constructor lets a
// test name only the fields it is about, as in {"2", "Zwei"}.
struct Entry
{
    Entry(const QString &entryKey, const QString &caption, int action = 1, const QString &payload = {}, int visibility = 1,
          const QString &iconFile = QStringLiteral("icon.png"))
        : key(entryKey), name(caption), opt(action), data(payload), used(visibility), icon(iconFile)
    {
    }

    // Becomes the JSON key and, in the bar, the button's object name, by which a press finds its
    // entry again. The bar is ordered by it as text.
    QString key;
    QString name;
    // 1 sends the graph signal, 2 the navigation signal with each 2 of the data turned into 0, and
    // 3 the extern signal. Other values send nothing.
    int opt;
    QString data;
    // Only the value 2 hides the entry; 0, -1 and 3 show it just as 1 does.
    int used;
    // A file in the tree's image directory, or an absolute path. The default is the image that
    // init() writes.
    QString icon;
};

// Set in a run of this program as a user that may only read the configuration.
const char *const readerRun = "BGW_TEST_READER_RUN";

const char *const graphSignal = SIGNAL(onGraphClicked(QString, QString));
const char *const navigationSignal = SIGNAL(onNavigationClicked(QString, QString));
const char *const externSignal = SIGNAL(onExternClicked(QString, QString));

// What the host hears: every emission of the three signals, in order, as "signal name data".
class HostLog
{
public:
    explicit HostLog(QObject *widget)
    {
        // The order must match the names in take(), which pairs them with the spies by index.
        for (const char *signal : {graphSignal, navigationSignal, externSignal})
            spies.emplace_back(std::make_unique<QSignalSpy>(widget, signal));
    }

    // Returns what was heard since the last call and empties the spies. The lines come spy by spy,
    // so a test that presses buttons with different signals takes them after each press.
    QStringList take()
    {
        QStringList lines;
        const char *names[] = {"onGraphClicked", "onNavigationClicked", "onExternClicked"};
        for (size_t i = 0; i < spies.size(); ++i) {
            // Empty data still leaves the blank before it, so such a line ends in a space, as in
            // "onNavigationClicked Alarm ".
            for (const QList<QVariant> &arguments : qAsConst(*spies[i]))
                lines << QString::fromLatin1(names[i]) + QLatin1Char(' ') + arguments.at(0).toString()
                             + QLatin1Char(' ') + arguments.at(1).toString();
            spies[i]->clear();
        }
        return lines;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

QList<QPushButton *> buttonsOf(const QWidget *widget)
{
    // Children are found in the order in which they were created, which barLayout() shows to be
    // the order in the bar. The tests therefore use an index in this list as the bar's own index.
    return widget->findChildren<QPushButton *>();
}

// The bar's layout as text: "button:<key>" and "label" items, in order.
QStringList layoutItems(const QWidget *widget)
{
    QStringList items;
    const QLayout *layout = widget->layout();
    // A widget without a layout gives an empty list, and an item that is no widget counts as
    // "other".
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget *item = layout->itemAt(i)->widget();
        if (auto *button = qobject_cast<QPushButton *>(item))
            items << QStringLiteral("button:") + button->objectName();
        else if (qobject_cast<QLabel *>(item))
            items << QStringLiteral("label");
        else
            items << QStringLiteral("other");
    }
    return items;
}

// Exclusivity, checked after every press: at most one button checked, and the one expected.
void verifyChecked(const QWidget *widget, int expected)
{
    // With -1 no button may be checked. A QCOMPARE that fails here leaves only this helper; the
    // failure is recorded and the calling test goes on.
    const QList<QPushButton *> buttons = buttonsOf(widget);
    for (int i = 0; i < buttons.size(); ++i)
        QCOMPARE(buttons.at(i)->isChecked(), i == expected);
}

// A QIcon made from a file name loads lazily: what counts is whether it paints anything.
bool hasVisibleIcon(const QAbstractButton *button)
{
    return !button->icon().pixmap(QSize(16, 16)).isNull();
}

// Calls the slot by name, as a host does that knows the widget only through its meta-object. The
// answer -1 means that the call itself failed, since the bar answers 0 when nothing is checked.
int invokeGetCheckedButton(QObject *widget)
{
    int result = -1;
    if (!QMetaObject::invokeMethod(widget, "getCheckedButton", Q_RETURN_ARG(int, result)))
        qWarning("getCheckedButton could not be invoked");
    return result;
}

} // namespace

// QTest runs init() before every test and every data row, so no test sees the configuration of
// another. The tests never call each other and share only the tree and the helpers at the end of
// the class.
class CButtonGroupWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void barLayout_data();
    void barLayout();
    void buttonsCarryTheirEntry();
    void iconsComeFromTheImageDirectory();
    void iconsShowTheFilesPixels_data();
    void iconsShowTheFilesPixels();
    void missingSeparatorImageKeepsItsPlace();
    void imagesNamedForAPixelRatioShowAtIt_data();
    void imagesNamedForAPixelRatioShowAtIt();
    void errorBar_data();
    void errorBar();
    void aConfigurationTheHostMayOnlyReadIsShown();

    void pressEmitsTheEntrysSignal_data();
    void pressEmitsTheEntrysSignal();
    void navigationReplacementWorksOnACopy();
    void senderThatIsNoEntryEmitsNothing();
    void userClicksAreExclusive();
    void hostPressSelectsByIndex_data();
    void hostPressSelectsByIndex();
    void hostPressSignalsBeforeChecking();
    void userPressChecksBeforeSignalling();
    void pressingTheCheckedButtonSignalsAgain();
    void setCheckedButtonEmitsNothing_data();
    void setCheckedButtonEmitsNothing();
    void noButtonCheckedAnswersZero();
    void barWithoutButtonsIgnoresTheHost();
    void editModeBuildsTheSameBarAndEmitsNothing();

    void keys_data();
    void keys();
    void arrowsPassOverButtonsThatTakeNoFocus();
    void heldKeyPressesOnce_data();
    void heldKeyPressesOnce();
    void keysHandedOnByAScreenReaderPressEachTime_data();
    void keysHandedOnByAScreenReaderPressEachTime();
    void windowShortcutsLeaveTheBarsKeys();
    void accessibleTree();
    void accessibleTreeOfTheErrorBar();
    void accessibleNames_data();
    void accessibleNames();
    void accessiblePress_data();
    void accessiblePress();
    void accessiblePressKey_data();
    void accessiblePressKey();
    void otherButtonsKeepQtsView();
    void aReceiverMayDeleteTheBar_data();
    void aReceiverMayDeleteTheBar();

    void metaObjectIsTheHostInterface();
    void destructionDeletesEverythingOnce();

private:
    void writeBar(const QList<Entry> &entries, const QString &separator = QStringLiteral("sep.png"));
    // In edit mode the bar looks and checks as usual but sends no signals.
    std::unique_ptr<CButtonGroupWidget> makeWidget(bool editMode = false);
    std::unique_ptr<CButtonGroupWidget> makeActiveWidget(bool editMode = false);
    void writeOperatorBar();

    TestDataTree m_tree;
};

void CButtonGroupWidgetTest::init()
{
    // A run as another user builds the bar of the tree its parent wrote.
    if (qEnvironmentVariableIsSet(readerRun))
        return;
    // A row that needs the configuration to be missing relies on this fresh start.
    m_tree.reset();
    // The names are the defaults of Entry and of writeBar(), so a test that does not care about
    // images gets valid ones.
    m_tree.writeImage(QStringLiteral("icon.png"), Qt::darkGreen);
    m_tree.writeImage(QStringLiteral("sep.png"), Qt::gray, QSize(2, 24));
}

void CButtonGroupWidgetTest::writeBar(const QList<Entry> &entries, const QString &separator)
{
    QJsonObject top;
    // A null name leaves the key out, while an empty one is written as "". The two are different
    // configurations, and barLayout() tries both.
    if (!separator.isNull())
        top.insert(QStringLiteral("separator"), separator);
    for (const Entry &entry : entries) {
        // The object keeps its keys sorted, so the order in which a test lists its entries does
        // not matter, and two entries with the same key would leave only the later one.
        top.insert(entry.key, QJsonObject{{QStringLiteral("name"), entry.name},
                                          {QStringLiteral("used"), entry.used},
                                          {QStringLiteral("opt"), entry.opt},
                                          {QStringLiteral("icon"), entry.icon},
                                          {QStringLiteral("data"), entry.data}});
    }
    m_tree.writeConfig(QJsonDocument(top).toJson());
}

// Call it after writing the configuration. The bar is a window of its own here, and the wait for
// it to be exposed lets clicks and size checks work on real geometry. A timeout only warns; the
// checks that follow then decide.
std::unique_ptr<CButtonGroupWidget> CButtonGroupWidgetTest::makeWidget(bool editMode)
{
    auto widget = std::make_unique<CButtonGroupWidget>(nullptr, editMode);
    widget->resize(600, 40);
    widget->show();
    if (!QTest::qWaitForWindowExposed(widget.get()))
        qWarning("bar not exposed");
    return widget;
}

void CButtonGroupWidgetTest::barLayout_data()
{
    QTest::addColumn<QList<int>>("used"); // for the keys 1, 2, 3
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("items");

    const QString sep = QStringLiteral("sep.png");
    // Separators stand only between shown buttons: three buttons have two, one button has none,
    // and a hidden entry leaves no separator behind.
    QTest::newRow("three shown") << QList<int>{1, 1, 1} << sep
                                 << QStringList{"button:1", "label", "button:2", "label", "button:3"};
    QTest::newRow("middle hidden") << QList<int>{1, 2, 1} << sep << QStringList{"button:1", "label", "button:3"};
    QTest::newRow("first hidden") << QList<int>{2, 1, 1} << sep << QStringList{"button:2", "label", "button:3"};
    QTest::newRow("last hidden") << QList<int>{1, 1, 2} << sep << QStringList{"button:1", "label", "button:2"};
    QTest::newRow("one shown") << QList<int>{2, 0, 2} << sep << QStringList{"button:2"};
    // Hidden entries are no error: the bar is empty but normal, unlike the configurations without
    // any entry in errorBar_data().
    QTest::newRow("all hidden") << QList<int>{2, 2, 2} << sep << QStringList();
    QTest::newRow("no separator") << QList<int>{1, 1, 1} << QString()
                                  << QStringList{"button:1", "button:2", "button:3"};
    QTest::newRow("empty separator") << QList<int>{1, 1, 1} << QString(QLatin1String(""))
                                     << QStringList{"button:1", "button:2", "button:3"};
    // Guards against reading the value as a yes or no: 0 and -1 show the button as well.
    QTest::newRow("only 2 hides") << QList<int>{0, -1, 3} << sep
                                  << QStringList{"button:1", "label", "button:2", "label", "button:3"};
}

void CButtonGroupWidgetTest::barLayout()
{
    QFETCH(QList<int>, used);
    QFETCH(QString, separator);
    QFETCH(QStringList, items);
    QList<Entry> entries;
    // The keys count from 1, so used.at(0) belongs to "button:1" in the expected items.
    for (int i = 0; i < used.size(); ++i)
        entries << Entry{QString::number(i + 1), QStringLiteral("B%1").arg(i + 1), 1, {}, used.at(i)};
    writeBar(entries, separator);
    const auto widget = makeWidget();

    QCOMPARE(layoutItems(widget.get()), items);
    auto *layout = qobject_cast<QHBoxLayout *>(widget->layout());
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));

    // The reader is the first child, then the layout and the one exclusive group.
    const QObjectList children = widget->children();
    // The order of the children is part of the check, because code that walks children() sees it.
    QVERIFY(children.size() >= 3);
    QVERIFY(qobject_cast<CJsonReader *>(children.at(0)));
    QCOMPARE(children.at(1), layout);
    auto *group = qobject_cast<QButtonGroup *>(children.at(2));
    QVERIFY(group);
    QCOMPARE(widget->findChildren<QButtonGroup *>().size(), 1);
    QVERIFY(group->exclusive());

    // Ids are bar positions without gaps; the trailing label is gone, not just hidden.
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    QCOMPARE(group->buttons().size(), buttons.size());
    for (int i = 0; i < buttons.size(); ++i) {
        // With the middle entry hidden, the button with key 3 has id 1. Ids come from the place in
        // the bar and not from the key, and the host's index calls depend on that.
        QCOMPARE(group->id(buttons.at(i)), i);
        QCOMPARE(QStringLiteral("button:") + buttons.at(i)->objectName(), items.filter(QStringLiteral("button:")).at(i));
    }
    // Counting the labels among the children, and not only in the layout, would show one that was
    // taken out of the layout but never deleted.
    QCOMPARE(widget->findChildren<QLabel *>().size(), items.count(QStringLiteral("label")));
    const QList<QLabel *> labels = widget->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(label->objectName().isEmpty());
    }
    // A new bar has nothing checked until the operator or the host chooses.
    verifyChecked(widget.get(), -1);
}

void CButtonGroupWidgetTest::buttonsCarryTheirEntry()
{
    // Written as 2, 10, 1 and expected as 1, 10, 2: the keys are compared as text, not as numbers.
    writeBar({{QStringLiteral("2"), QStringLiteral("Zwei")}, {QStringLiteral("10"), QStringLiteral("总览")},
              {QStringLiteral("1"), QStringLiteral("One")}});
    const auto widget = makeWidget();
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    QCOMPARE(buttons.size(), 3);
    const QStringList keys{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2")};
    const QStringList texts{QStringLiteral("One"), QStringLiteral("总览"), QStringLiteral("Zwei")};
    for (int i = 0; i < buttons.size(); ++i) {
        const QPushButton *button = buttons.at(i);
        QCOMPARE(button->objectName(), keys.at(i));
        QCOMPARE(button->text(), texts.at(i));
        QVERIFY(button->isCheckable());
        QCOMPARE(button->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(button->parentWidget(), widget.get());
    }
    // Expanding buttons share the bar's width.
    widget->resize(900, 50);
    // At 600 wide, three buttons and two separators leave each button under 200, so more than 200
    // shows that the wider bar reached them. The check is retried because the layout may follow
    // the resize a little later.
    QTRY_VERIFY(buttons.at(0)->width() > 200);
    QCOMPARE(buttons.at(0)->width(), buttons.at(2)->width());
}

void CButtonGroupWidgetTest::iconsComeFromTheImageDirectory()
{
    // Lies beside the image directory, so it can be found only through its absolute path.
    const QString outside = m_tree.root() + QStringLiteral("/elsewhere.png");
    QImage(8, 8, QImage::Format_RGB32).save(outside);
    writeBar({{QStringLiteral("a"), QStringLiteral("in dir")},
              {QStringLiteral("b"), QStringLiteral("missing"), 1, {}, 1, QStringLiteral("nope.png")},
              {QStringLiteral("c"), QStringLiteral("empty"), 1, {}, 1, QString()},
              {QStringLiteral("d"), QStringLiteral("absolute"), 1, {}, 1, outside}});
    const auto widget = makeWidget();
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    QCOMPARE(buttons.size(), 4);
    QVERIFY(hasVisibleIcon(buttons.at(0)));
    // An image that is missing or not named costs the button its icon, but the button itself stays
    // in the bar.
    QVERIFY(!hasVisibleIcon(buttons.at(1)));
    QVERIFY(!hasVisibleIcon(buttons.at(2)));
    QCOMPARE(buttons.at(2)->text(), QStringLiteral("empty"));
    QVERIFY(hasVisibleIcon(buttons.at(3)));
    QFile::remove(outside);
}

void CButtonGroupWidgetTest::iconsShowTheFilesPixels_data()
{
    QTest::addColumn<int>("side");       // of a square of noise, which PNG cannot shrink
    QTest::addColumn<QString>("format"); // as written
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("least");   // bytes the file takes at least, and at most
    QTest::addColumn<qint64>("most");
    QTest::addColumn<qint64>("hole"); // bytes of nothing after the image, which no reader reads

    // A qint64, so that the products below are too and fit their columns; 3 GiB would not fit an
    // int.
    const qint64 mebibyte = qint64(1024) * 1024;
    QTest::newRow("an icon") << 24 << "PNG" << "noise.png" << qint64(1) << qint64(4096) << qint64(0);
    // Noise takes about three bytes a pixel: 400 × 400 × 3 is 480000 bytes, under the mebibyte of
    // 1048576, while the 700 × 700 × 3 of the next row is 1470000 and over it.
    QTest::newRow("under a mebibyte, held whole") << 400 << "PNG" << "noise.png" << 256 * qint64(1024) << mebibyte << qint64(0);
    QTest::newRow("over a mebibyte") << 700 << "PNG" << "noise.png" << mebibyte + 1 << 4 * mebibyte << qint64(0);
    // More than a byte array holds, were the file read whole.
    QTest::newRow("an icon and 3 GiB after it") << 24 << "PNG" << "noise.png" << qint64(1) << qint64(4096) << qint64(3) * 1024 * mebibyte;
    // The name's suffix is only a first guess: the content decides.
    QTest::newRow("a PNG named .jpg") << 24 << "PNG" << "noise.jpg" << qint64(1) << qint64(4096) << qint64(0);
    // Other formats go through other readers of Qt, and the pixels must come out the same.
    QTest::newRow("a BMP") << 24 << "BMP" << "noise.bmp" << qint64(1) << qint64(4096) << qint64(0);
    // Readers that read the same image again until told to go on to the next.
    QTest::newRow("an ICO") << 24 << "ICO" << "noise.ico" << qint64(1) << qint64(8192) << qint64(0);
    QTest::newRow("a TIFF") << 24 << "TIFF" << "noise.tiff" << qint64(1) << qint64(8192) << qint64(0);
}

// What the host's buttons show is the file's every pixel, however large the file.
void CButtonGroupWidgetTest::iconsShowTheFilesPixels()
{
    QFETCH(int, side);
    QFETCH(QString, format);
    QFETCH(QString, name);
    QFETCH(qint64, least);
    QFETCH(qint64, most);
    QFETCH(qint64, hole);
    QImage noise(side, side, QImage::Format_RGB32);
    // Seeded with the side, so a row has the same pixels in every run.
    QRandomGenerator random(side);
    // The top byte is set to full, as RGB32 wants it, so that comparing the images later compares
    // colours only.
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    const QString path = m_tree.imageDir() + QLatin1Char('/') + name;
    // The format is given and not taken from the name, which is how a PNG can be saved as
    // noise.jpg.
    QVERIFY(noise.save(path, format.toLatin1().constData()));
    const qint64 bytes = QFileInfo(path).size();
    // Makes sure that the row tests the size it claims to: another encoder might write a file on
    // the other side of the limit.
    QVERIFY2(bytes >= least && bytes <= most, qPrintable(QStringLiteral("the file takes %1 bytes").arg(bytes)));
    if (hole > 0) {
        QFile file(path);
        // Growing the file appends zeros after the image; its pixels are untouched.
        QVERIFY(file.resize(bytes + hole));
    }
    // Two buttons with one image file, for the comparison of cache keys at the end.
    writeBar({{QStringLiteral("a"), QStringLiteral("A"), 1, {}, 1, name}, {QStringLiteral("b"), QStringLiteral("B"), 1, {}, 1, name}});
    const auto widget = makeWidget();
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    QCOMPARE(buttons.size(), 2);
    const QIcon icon = buttons.at(0)->icon();
    // A single size, the file's own, shows that the image was neither scaled nor loaded twice
    // over.
    QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(side, side)});
    // The pixmap may come back in another format, and images of different formats do not compare
    // equal.
    QCOMPARE(icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_RGB32), noise);
    // Equal keys mean that both buttons hold the same icon, not two copies read from one file.
    QCOMPARE(buttons.at(1)->icon().cacheKey(), icon.cacheKey());
}

void CButtonGroupWidgetTest::missingSeparatorImageKeepsItsPlace()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A")}, {QStringLiteral("2"), QStringLiteral("B")}},
             QStringLiteral("no-such.png"));
    // The label stays in its place with no pixmap, so a missing image does not change the order or
    // number of items in the bar.
    const auto widget = makeWidget();
    QCOMPARE(layoutItems(widget.get()), (QStringList{"button:1", "label", "button:2"}));
    QVERIFY(widget->findChild<QLabel *>()->pixmap(Qt::ReturnByValue).isNull());
}

void CButtonGroupWidgetTest::imagesNamedForAPixelRatioShowAtIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");

    // The ratio comes from an @ with a digit and a small x; a capital X or a missing x leaves it
    // at 1, and a second suffix after it does no harm.
    QTest::newRow("plain name") << "line.png" << qreal(1);
    QTest::newRow("@2x") << "line@2x.png" << qreal(2);
    QTest::newRow("@3x") << "line@3x.png" << qreal(3);
    QTest::newRow("@2x before a second suffix") << "line@2x.big.png" << qreal(2);
    QTest::newRow("@1x") << "line@1x.png" << qreal(1);
    QTest::newRow("@2 without x") << "line@2.png" << qreal(1);
    QTest::newRow("@2X") << "line@2X.png" << qreal(1);
}

// An image named for a pixel ratio ("line@2x.png") shows at that ratio, as Qt loads it
// anywhere else: a separator drawn for a high-density screen stays as wide as it was meant.
void CButtonGroupWidgetTest::imagesNamedForAPixelRatioShowAtIt()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    const QString path = m_tree.imageDir() + QLatin1Char('/') + name;
    QImage image(6, 48, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(path, "PNG"));
    // Asks Qt first, so that a row with a wrong expectation fails here and does not blame the bar.
    QCOMPARE(QPixmap(path).devicePixelRatio(), ratio);
    writeBar({{QStringLiteral("1"), QStringLiteral("A")}, {QStringLiteral("2"), QStringLiteral("B")}}, name);
    const auto widget = makeWidget();
    const QLabel *separator = widget->findChild<QLabel *>();
    QVERIFY(separator);
    QCOMPARE(separator->pixmap(Qt::ReturnByValue).devicePixelRatio(), ratio);
    // A label filled by Qt itself is the measure for the size. The image has 6 × 48 pixels, so at
    // a ratio of 2 it takes up 3 × 24 and at 3 only 2 × 16.
    QLabel byQt;
    byQt.setPixmap(QPixmap(path));
    QCOMPARE(separator->sizeHint(), byQt.sizeHint());
}

void CButtonGroupWidgetTest::errorBar_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("fileExists");
    // None of these rows yields a single entry, whether the file is missing, cut off, empty or of
    // the wrong shape, and all must end in the same error button.
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("broken file") << QByteArray("{\"1\": {") << true;
    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("only a separator") << QByteArray(R"({"separator": "sep.png"})") << true;
    QTest::newRow("top-level array") << QByteArray(R"([{"1": {}}])") << true;
}

// The error bar is one plain button in a grid, without group, separators or object name. All that
// a host or an operator can do to it must go without a signal and without a check.
void CButtonGroupWidgetTest::errorBar()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, fileExists);
    // Without a file nothing is written, and the tree is as init() left it.
    if (fileExists)
        m_tree.writeConfig(content);
    const auto widget = makeWidget();
    HostLog host(widget.get());

    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    QCOMPARE(buttons.size(), 1);
    QPushButton *button = buttons.first();
    QCOMPARE(button->text(), QStringLiteral("配置错误!"));
    QVERIFY(!button->isCheckable());
    QVERIFY(button->objectName().isEmpty());
    QVERIFY(button->icon().isNull());
    QVERIFY(qobject_cast<QGridLayout *>(widget->layout()));
    QVERIFY(!widget->findChild<QButtonGroup *>());
    QVERIFY(!widget->findChild<QLabel *>());
    QVERIFY(qobject_cast<CJsonReader *>(widget->children().value(0)));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked", Q_ARG(int, 0)));
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, 0)));
    QVERIFY(!button->isChecked());
    // The host gets the same 0 as from a bar with nothing checked.
    QCOMPARE(invokeGetCheckedButton(widget.get()), 0);
    QCOMPARE(host.take(), QStringList());
}

// A host runs as a user that may read its configuration but not write it: the package
// installs the file as root's, mode 0644. The bar is built in a run of this program as that
// user; as root, whom no mode keeps from writing, that user is nobody.
void CButtonGroupWidgetTest::aConfigurationTheHostMayOnlyReadIsShown()
{
    // The child's half of the test. It returns before the code that starts a child, so there is no
    // endless chain of runs.
    if (qEnvironmentVariableIsSet(readerRun)) {
        // First makes sure that the file really is read-only for this user; otherwise the test
        // would pass without testing anything. access() goes by the real user id, which setpriv
        // changes along with the effective one.
        QVERIFY2(::access(QFile::encodeName(m_tree.configPath()).constData(), W_OK) != 0, "the file is writable");
        const auto widget = makeWidget();
        QCOMPARE(layoutItems(widget.get()), (QStringList{"button:1", "label", "button:2"}));
        QCOMPARE(buttonsOf(widget.get()).at(1)->text(), QStringLiteral("Alarms"));
        return;
    }
    writeBar({{QStringLiteral("1"), QStringLiteral("Overview")}, {QStringLiteral("2"), QStringLiteral("Alarms")}});
    const QString config = m_tree.configPath();
    // Decides two things: whether the file keeps its owner's write bit, and whether the child must
    // run as somebody else.
    const bool root = ::geteuid() == 0;
    // The owner's own file, without its write bit, stands in where root's is not at hand.
    QVERIFY(QFile::setPermissions(config, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                              | (root ? QFile::WriteOwner : QFile::Permissions())));
    QString program = QCoreApplication::applicationFilePath();
    // The child is told to run only this test.
    QStringList arguments{QStringLiteral("aConfigurationTheHostMayOnlyReadIsShown")};
    if (root) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("setpriv (util-linux) is needed to run as another user");
        // setpriv takes its own options first, then the program and that program's arguments. The
        // list is made before program is replaced, since it needs the old value. Clearing the
        // groups also takes away any write access that root's groups might give.
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), program}
            + arguments;
        program = setpriv;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the present environment, so the child differs from this run only in the
    // variable that tells it which half to do.
    environment.insert(QString::fromLatin1(readerRun), QStringLiteral("1"));
    const ToolResult run = runTool(program, arguments, QString(), environment);
    const QString said = run.out.join(QLatin1Char('\n')) + run.err;
    QVERIFY2(run.exitCode == 0, qPrintable(said));
    // An exit code of 0 alone is not enough, since a skipped test ends with it as well. The line
    // of the passed test shows that the child did the work.
    QVERIFY2(said.contains(QLatin1String("PASS   : CButtonGroupWidgetTest::aConfigurationTheHostMayOnlyReadIsShown()")), qPrintable(said));
}

void CButtonGroupWidgetTest::pressEmitsTheEntrysSignal_data()
{
    QTest::addColumn<int>("opt");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("expected");

    // The three known values of opt. Only navigation changes the data: the 2 in "abc2" survives in
    // the other two signals.
    QTest::newRow("graph") << 1 << QStringLiteral("abc2") << QStringLiteral("onGraphClicked Alarm abc2");
    QTest::newRow("extern") << 3 << QStringLiteral("abc2") << QStringLiteral("onExternClicked Alarm abc2");
    QTest::newRow("navigation 2") << 2 << QStringLiteral("2") << QStringLiteral("onNavigationClicked Alarm 0");
    // All three 2s go: 12_22 becomes 10_00.
    QTest::newRow("navigation 12_22") << 2 << QStringLiteral("12_22") << QStringLiteral("onNavigationClicked Alarm 10_00");
    QTest::newRow("navigation without 2") << 2 << QStringLiteral("n/0/13") << QStringLiteral("onNavigationClicked Alarm n/0/13");
    // Empty data is still a signal, with a blank at the end of the line. The null strings further
    // down mean no signal at all.
    QTest::newRow("navigation empty") << 2 << QString() << QStringLiteral("onNavigationClicked Alarm ");
    // Only the ASCII digit is replaced; the full-width 2 before it stays.
    QTest::newRow("navigation full-width digit") << 2 << QStringLiteral("２2") << QStringLiteral("onNavigationClicked Alarm ２0");
    QTest::newRow("opt 0") << 0 << QStringLiteral("x") << QString();
    QTest::newRow("opt 4") << 4 << QStringLiteral("x") << QString();
    QTest::newRow("opt -1") << -1 << QStringLiteral("x") << QString();
}

void CButtonGroupWidgetTest::pressEmitsTheEntrysSignal()
{
    QFETCH(int, opt);
    QFETCH(QString, data);
    QFETCH(QString, expected);
    // Tells null from empty, so a row can expect silence.
    const QStringList expectedLines = expected.isNull() ? QStringList() : QStringList{expected};
    // The caption, not the key, is what the host receives.
    writeBar({{QStringLiteral("1"), QStringLiteral("First"), 0}, {QStringLiteral("3"), QStringLiteral("Alarm"), opt, data}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    // The button with key 3 is at index 1, since there is no entry 2.
    QPushButton *button = buttonsOf(widget.get()).at(1);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(host.take(), expectedLines);
    verifyChecked(widget.get(), 1);

    // The button is already checked by the click. The host's press must give the same signal again
    // and leave the check alone.
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked", Q_ARG(int, 1)));
    QCOMPARE(host.take(), expectedLines);
    verifyChecked(widget.get(), 1);
}

// The data sent has its 2s replaced, and the stored entry must keep them. Were the entry itself
// changed, the reader would hand out "0_10" at the end.
void CButtonGroupWidgetTest::navigationReplacementWorksOnACopy()
{
    writeBar({{QStringLiteral("n"), QStringLiteral("Node"), 2, QStringLiteral("2_12")}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    for (int round = 0; round < 2; ++round) {
        // Without an argument the slot presses button 0.
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked"));
        QCOMPARE(host.take(), QStringList{QStringLiteral("onNavigationClicked Node 0_10")});
    }
    const auto *reader = widget->findChild<CJsonReader *>();
    QVERIFY(reader);
    QCOMPARE(reader->getButtonInfo(QStringLiteral("n")).data, QStringLiteral("2_12"));
}

void CButtonGroupWidgetTest::senderThatIsNoEntryEmitsNothing()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("One"), 1, QStringLiteral("g")}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    QPushButton *button = buttonsOf(widget.get()).constFirst();
    // The slot looks the entry up by the sender's object name, so a renamed button has none.
    button->setObjectName(QStringLiteral("not a key"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The check does not depend on the entry: the button toggles itself within its group, whatever
    // the slot finds.
    QVERIFY(button->isChecked());
    // Invoked by name there is no sender at all.
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "slotButtonClicked"));
    QCOMPARE(host.take(), QStringList());
}

void CButtonGroupWidgetTest::userClicksAreExclusive()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 1, QStringLiteral("a")},
              {QStringLiteral("2"), QStringLiteral("B"), 3, QStringLiteral("b")},
              {QStringLiteral("3"), QStringLiteral("C"), 2, QStringLiteral("c2")}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    const QStringList expected{QStringLiteral("onGraphClicked A a"), QStringLiteral("onExternClicked B b"),
                               QStringLiteral("onNavigationClicked C c0")};
    // Takes in jumps over a button, a second click on the checked button, where a plain toggle
    // would clear the check, and a return to the first.
    for (int i : {0, 2, 1, 1, 0}) {
        QTest::mouseClick(buttons.at(i), Qt::LeftButton);
        verifyChecked(widget.get(), i);
        QCOMPARE(invokeGetCheckedButton(widget.get()), i);
        QCOMPARE(host.take(), QStringList{expected.at(i)});
    }
}

void CButtonGroupWidgetTest::hostPressSelectsByIndex_data()
{
    // A QVariant, because a row must also be able to say that no index is given at all.
    QTest::addColumn<QVariant>("index"); // invalid: the default-argument form
    QTest::addColumn<int>("pressed");
    for (int k = 0; k < 3; ++k)
        QTest::addRow("index %d", k) << QVariant(k) << k;
    // Every index outside the bar, too large or negative, falls back to the first button and is
    // not ignored.
    QTest::newRow("index n") << QVariant(3) << 0;
    QTest::newRow("large index") << QVariant(1000) << 0;
    QTest::newRow("negative index") << QVariant(-1) << 0;
    QTest::newRow("most negative") << QVariant(std::numeric_limits<int>::min()) << 0;
    QTest::newRow("default argument") << QVariant() << 0;
}

void CButtonGroupWidgetTest::hostPressSelectsByIndex()
{
    QFETCH(QVariant, index);
    QFETCH(int, pressed);
    // The hidden second entry shows what an index counts: the shown buttons and not the entries,
    // so index 1 is the button with key 3 and caption B.
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 1, QStringLiteral("a")},
              {QStringLiteral("2"), QStringLiteral("Hidden"), 1, QStringLiteral("h"), 2},
              {QStringLiteral("3"), QStringLiteral("B"), 1, QStringLiteral("b")},
              {QStringLiteral("4"), QStringLiteral("C"), 1, QStringLiteral("c")}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    // Start from another button checked so that the press visibly moves the check.
    widget->findChildren<QPushButton *>().at(pressed == 1 ? 2 : 1)->setChecked(true);

    // A call by name does not fill in default arguments. The form without an index is a method of
    // its own in the meta-object and must be found there.
    if (index.isValid())
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked", Q_ARG(int, index.toInt())));
    else
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked"));

    const QStringList captions{QStringLiteral("A a"), QStringLiteral("B b"), QStringLiteral("C c")};
    QCOMPARE(host.take(), QStringList{QStringLiteral("onGraphClicked ") + captions.at(pressed)});
    verifyChecked(widget.get(), pressed);
    QCOMPARE(invokeGetCheckedButton(widget.get()), pressed);
}

// When the host presses, the signal goes out while the old button is still checked, and the check
// moves afterwards. A receiver that asks for the checked button gets the previous one, the
// opposite of a click.
void CButtonGroupWidgetTest::hostPressSignalsBeforeChecking()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 1}, {QStringLiteral("2"), QStringLiteral("B"), 1}});
    const auto widget = makeWidget();
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, 0)));
    // Filled by the receiver during the signal, since afterwards the two orders look the same.
    QList<int> seen;
    QList<bool> pressedChecked;
    QPushButton *second = buttonsOf(widget.get()).at(1);
    connect(widget.get(), &CButtonGroupWidget::onGraphClicked, this, [&] {
        seen << invokeGetCheckedButton(widget.get());
        pressedChecked << second->isChecked();
    });
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked", Q_ARG(int, 1)));
    QCOMPARE(seen, QList<int>{0});
    QCOMPARE(pressedChecked, QList<bool>{false});
    verifyChecked(widget.get(), 1);
}

// A click toggles the button before its signal reaches the bar's slot, so the receiver already
// sees index 1.
void CButtonGroupWidgetTest::userPressChecksBeforeSignalling()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 1}, {QStringLiteral("2"), QStringLiteral("B"), 1}});
    const auto widget = makeWidget();
    QList<int> seen;
    connect(widget.get(), &CButtonGroupWidget::onGraphClicked, this,
            [&] { seen << invokeGetCheckedButton(widget.get()); });
    QTest::mouseClick(buttonsOf(widget.get()).at(1), Qt::LeftButton);
    QCOMPARE(seen, QList<int>{1});
}

void CButtonGroupWidgetTest::pressingTheCheckedButtonSignalsAgain()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 3, QStringLiteral("prog")}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    QPushButton *button = buttonsOf(widget.get()).constFirst();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked", Q_ARG(int, 0)));
    // Two clicks and one host press, three signals: a repeated press is not swallowed because the
    // button is already checked.
    QCOMPARE(host.take(), QStringList(QVector<QString>(3, QStringLiteral("onExternClicked A prog")).toList()));
    QVERIFY(button->isChecked());
}

void CButtonGroupWidgetTest::setCheckedButtonEmitsNothing_data()
{
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<int>("checked");
    // The fallback is that of a host press: 3 and -7 lead to the first button.
    QTest::newRow("index 0") << QVariant(0) << 0;
    QTest::newRow("index 2") << QVariant(2) << 2;
    QTest::newRow("index n") << QVariant(3) << 0;
    QTest::newRow("negative") << QVariant(-7) << 0;
    QTest::newRow("default argument") << QVariant() << 0;
}

void CButtonGroupWidgetTest::setCheckedButtonEmitsNothing()
{
    QFETCH(QVariant, index);
    QFETCH(int, checked);
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 1}, {QStringLiteral("2"), QStringLiteral("B"), 2},
              {QStringLiteral("3"), QStringLiteral("C"), 3}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    // Starts from button 1, which no row expects at the end, so the check has to move in all of
    // them.
    buttonsOf(widget.get()).at(1)->setChecked(true);
    if (index.isValid())
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, index.toInt())));
    else
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton"));
    verifyChecked(widget.get(), checked);
    QCOMPARE(invokeGetCheckedButton(widget.get()), checked);
    QCOMPARE(host.take(), QStringList());
}

// The answer 0 has two meanings, no button checked and first button checked, and the host cannot
// tell them apart. Both cases are fixed here.
void CButtonGroupWidgetTest::noButtonCheckedAnswersZero()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A")}, {QStringLiteral("2"), QStringLiteral("B")}});
    const auto widget = makeWidget();
    QCOMPARE(invokeGetCheckedButton(widget.get()), 0);
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, 1)));
    QCOMPARE(invokeGetCheckedButton(widget.get()), 1);
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, 0)));
    QCOMPARE(invokeGetCheckedButton(widget.get()), 0);
}

void CButtonGroupWidgetTest::barWithoutButtonsIgnoresTheHost()
{
    // The single entry is hidden, so the bar has its group but no buttons. The fallback to index 0
    // then has nothing to press either, and each call must simply return.
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 1, QStringLiteral("a"), 2}});
    const auto widget = makeWidget();
    HostLog host(widget.get());
    QVERIFY(buttonsOf(widget.get()).isEmpty());
    QVERIFY(widget->findChild<QButtonGroup *>());
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked", Q_ARG(int, 0)));
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "onButtonClicked"));
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, 3)));
    QCOMPARE(invokeGetCheckedButton(widget.get()), 0);
    QCOMPARE(host.take(), QStringList());
}

void CButtonGroupWidgetTest::editModeBuildsTheSameBarAndEmitsNothing()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A"), 1, QStringLiteral("a")},
              {QStringLiteral("2"), QStringLiteral("B"), 2, QStringLiteral("b2")},
              {QStringLiteral("3"), QStringLiteral("C"), 3, QStringLiteral("c"), 1, QStringLiteral("none.png")}});
    const auto normal = makeWidget(false);
    const auto editing = makeWidget(true);
    // What the designer of a screen sees must be what the host will show: the same items, names,
    // captions, icons and ids.
    QCOMPARE(layoutItems(editing.get()), layoutItems(normal.get()));
    const QList<QPushButton *> normalButtons = buttonsOf(normal.get());
    const QList<QPushButton *> buttons = buttonsOf(editing.get());
    const auto *group = editing->findChild<QButtonGroup *>();
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons.at(i)->objectName(), normalButtons.at(i)->objectName());
        QCOMPARE(buttons.at(i)->text(), normalButtons.at(i)->text());
        QCOMPARE(hasVisibleIcon(buttons.at(i)), hasVisibleIcon(normalButtons.at(i)));
        QVERIFY(buttons.at(i)->isCheckable());
        QCOMPARE(group->id(buttons.at(i)), i);
    }

    HostLog host(editing.get());
    // Clicks still move the check, and the log is read only at the end, after clicks on all three
    // signals and a host press.
    for (int i : {1, 0, 2}) {
        QTest::mouseClick(buttons.at(i), Qt::LeftButton);
        verifyChecked(editing.get(), i);
    }
    QVERIFY(QMetaObject::invokeMethod(editing.get(), "onButtonClicked", Q_ARG(int, 1)));
    verifyChecked(editing.get(), 1);
    QCOMPARE(invokeGetCheckedButton(editing.get()), 1);
    QCOMPARE(host.take(), QStringList());
}

// The operator's bar: four entries, one of each signal, and separators between them.
void CButtonGroupWidgetTest::writeOperatorBar()
{
    // Keys 1 to 4 are the buttons 0 to 3. The 2 in "alarms/2" is heard as "alarms/0" by the tests
    // that use this bar.
    writeBar({{QStringLiteral("1"), QStringLiteral("Overview"), 1, QStringLiteral("displays/overview")},
              {QStringLiteral("2"), QStringLiteral("Alarms"), 2, QStringLiteral("alarms/2")},
              {QStringLiteral("3"), QStringLiteral("Logbook"), 3, QStringLiteral("logbook --new-entry")},
              {QStringLiteral("4"), QStringLiteral("Trends"), 1, QStringLiteral("displays/trends")}});
}

// Keys and focus need an active window: until then QApplication::focusWidget() does not give the
// bar's button. As in makeWidget(), a timeout only warns.
std::unique_ptr<CButtonGroupWidget> CButtonGroupWidgetTest::makeActiveWidget(bool editMode)
{
    auto widget = makeWidget(editMode);
    QApplication::setActiveWindow(widget.get());
    if (!QTest::qWaitForWindowActive(widget.get()))
        qWarning("bar not active");
    return widget;
}

void CButtonGroupWidgetTest::keys_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("mirrored");
    // Kept apart from focus, because moving the focus must not move the check.
    QTest::addColumn<int>("checked"); // before the keys; -1: none
    QTest::addColumn<int>("focus");
    // Each number is a key with its modifiers added in, as QKeySequence has them; keys() takes
    // them apart again.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("focusAfter");
    QTest::addColumn<int>("checkedAfter");
    QTest::addColumn<QStringList>("heard");

    const int l = Qt::Key_Left, r = Qt::Key_Right, u = Qt::Key_Up, d = Qt::Key_Down;
    const QStringList nothing;
    QTest::newRow("right along a checked bar") << false << false << 0 << 0 << QList<int>{r, r, r} << 3 << 0 << nothing;
    QTest::newRow("left along a checked bar") << false << false << 3 << 3 << QList<int>{l, l} << 1 << 3 << nothing;
    QTest::newRow("right stops at the end") << false << false << 3 << 3 << QList<int>{r} << 3 << 3 << nothing;
    QTest::newRow("left stops at the start") << false << false << 0 << 0 << QList<int>{l} << 0 << 0 << nothing;
    // From button 1 the keys lead to 2, 1 and 0, and nothing gets checked on the way.
    QTest::newRow("unchecked bar") << false << false << -1 << 1 << QList<int>{r, l, l} << 0 << -1 << nothing;
    QTest::newRow("down and up") << false << false << 1 << 1 << QList<int>{d, d, u} << 2 << 1 << nothing;
    QTest::newRow("end") << false << false << 1 << 1 << QList<int>{int(Qt::Key_End)} << 3 << 1 << nothing;
    QTest::newRow("home") << false << false << 2 << 2 << QList<int>{int(Qt::Key_Home)} << 0 << 2 << nothing;
    // In a bar from right to left the next button lies to the left: 0, 1, 2 and then back to 1.
    QTest::newRow("mirrored bar") << false << true << 0 << 0 << QList<int>{l, l, r} << 1 << 0 << nothing;
    QTest::newRow("space presses the focused button")
        << false << false << 0 << 2 << QList<int>{int(Qt::Key_Space)} << 2 << 2
        << QStringList{"onExternClicked Logbook logbook --new-entry"};
    QTest::newRow("return presses the focused button") << false << false << 0 << 1 << QList<int>{int(Qt::Key_Return)}
                                                       << 1 << 1 << QStringList{"onNavigationClicked Alarms alarms/0"};
    QTest::newRow("enter presses the focused button") << false << false << -1 << 3 << QList<int>{int(Qt::Key_Enter)}
                                                      << 3 << 3 << QStringList{"onGraphClicked Trends displays/trends"};
    // Moving over Alarms presses nothing: only the button on which Return arrives is heard.
    QTest::newRow("arrows then return") << false << false << 0 << 0 << QList<int>{r, r, int(Qt::Key_Return)} << 2 << 2
                                        << QStringList{"onExternClicked Logbook logbook --new-entry"};
    QTest::newRow("return on the checked button presses again")
        << false << false << 1 << 1 << QList<int>{int(Qt::Key_Return), int(Qt::Key_Space)} << 1 << 1
        << QStringList{"onNavigationClicked Alarms alarms/0", "onNavigationClicked Alarms alarms/0"};
    // With a modifier a key is the host's: Qt's own handling would move along the group
    // and click each button reached.
    const int shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier), alt = int(Qt::AltModifier),
              meta = int(Qt::MetaModifier), keypad = int(Qt::KeypadModifier);
    QTest::newRow("shift+right on a checked bar") << false << false << 0 << 0 << QList<int>{shift | r, shift | r} << 0 << 0 << nothing;
    QTest::newRow("ctrl+left on a checked bar") << false << false << 3 << 3 << QList<int>{ctrl | l} << 3 << 3 << nothing;
    QTest::newRow("alt+down") << false << false << 1 << 1 << QList<int>{alt | d} << 1 << 1 << nothing;
    QTest::newRow("super+end") << false << false << 1 << 1 << QList<int>{meta | int(Qt::Key_End)} << 1 << 1 << nothing;
    QTest::newRow("shift+return") << false << false << 0 << 1 << QList<int>{shift | int(Qt::Key_Return)} << 1 << 0 << nothing;
    QTest::newRow("ctrl+enter") << false << false << -1 << 2 << QList<int>{ctrl | keypad | int(Qt::Key_Enter)} << 2 << -1 << nothing;
    QTest::newRow("shift+space") << false << false << 0 << 2 << QList<int>{shift | int(Qt::Key_Space)} << 2 << 0 << nothing;
    // The keypad mark is the one modifier that does not take a key away from the bar.
    QTest::newRow("keypad arrows are plain arrows") << false << false << 0 << 0 << QList<int>{keypad | r, keypad | r} << 2 << 0 << nothing;
    // In edit mode focus and check behave the same, only the signals are absent.
    QTest::newRow("edit mode: arrows move") << true << false << 0 << 0 << QList<int>{r, r} << 2 << 0 << nothing;
    QTest::newRow("edit mode: return checks") << true << false << 0 << 0 << QList<int>{r, int(Qt::Key_Return)} << 1 << 1
                                              << nothing;
    QTest::newRow("edit mode: space checks") << true << false << 0 << 3 << QList<int>{int(Qt::Key_Space)} << 3 << 3
                                             << nothing;
}

void CButtonGroupWidgetTest::keys()
{
    QFETCH(bool, editMode);
    QFETCH(bool, mirrored);
    QFETCH(int, checked);
    QFETCH(int, focus);
    QFETCH(QList<int>, keys);
    QFETCH(int, focusAfter);
    QFETCH(int, checkedAfter);
    QFETCH(QStringList, heard);
    writeOperatorBar();
    const auto widget = makeActiveWidget(editMode);
    // Turned round after the bar was built and shown, so the direction must be read when a key
    // arrives and not once at the start.
    if (mirrored)
        widget->setLayoutDirection(Qt::RightToLeft);
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    QCOMPARE(buttons.size(), 4);
    if (checked >= 0)
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, checked)));
    // Gives the button the focus without pressing it, so focus and check can start on different
    // buttons.
    buttons.at(focus)->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), buttons.at(focus));
    HostLog host(widget.get());

    // The focus is asked for anew with every key, since the key before may have moved it.
    for (int key : qAsConst(keys)) {
        // The modifiers are the bits inside the mask and the key is all the rest.
        const auto modifiers = Qt::KeyboardModifiers(key & int(Qt::KeyboardModifierMask));
        const auto code = Qt::Key(key & ~int(Qt::KeyboardModifierMask));
        // Enter sits on the keypad, so it gets that modifier even when the row does not give it.
        QTest::keyClick(QApplication::focusWidget(), code, code == Qt::Key_Enter ? modifiers | Qt::KeypadModifier : modifiers);
    }

    QCOMPARE(host.take(), heard);
    QCOMPARE(QApplication::focusWidget(), buttons.at(focusAfter));
    verifyChecked(widget.get(), checkedAfter);
}

void CButtonGroupWidgetTest::arrowsPassOverButtonsThatTakeNoFocus()
{
    writeOperatorBar();
    const auto widget = makeActiveWidget();
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    // What a host may do to its bar's buttons.
    buttons.at(1)->setEnabled(false);
    // Two ways of taking no focus side by side: button 1 is disabled, and button 2 is enabled but
    // its policy refuses. Right from 0 has to land on 3.
    buttons.at(2)->setFocusPolicy(Qt::NoFocus);
    buttons.at(0)->setFocus(Qt::TabFocusReason);
    HostLog host(widget.get());
    QTest::keyClick(buttons.at(0), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), buttons.at(3));
    QTest::keyClick(buttons.at(3), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), buttons.at(0));
    // With the last button hidden as well, End finds only button 0, where the focus already is.
    buttons.at(3)->hide();
    QTest::keyClick(buttons.at(0), Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), buttons.at(0));
    QCOMPARE(host.take(), QStringList());
}

void CButtonGroupWidgetTest::heldKeyPressesOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("releasesLost");
    // These rows flag their repeats as Qt does when it recognises them.
    QTest::newRow("return") << int(Qt::Key_Return) << false;
    QTest::newRow("space") << int(Qt::Key_Space) << false;
    // Presses without releases between them, and without the repeat flag: what a remote
    // desktop may send for a held key.
    QTest::newRow("return, releases lost") << int(Qt::Key_Return) << true;
    QTest::newRow("enter, releases lost") << int(Qt::Key_Enter) << true;
    QTest::newRow("space, releases lost") << int(Qt::Key_Space) << true;
}

void CButtonGroupWidgetTest::heldKeyPressesOnce()
{
    QFETCH(int, key);
    QFETCH(bool, releasesLost);
    writeOperatorBar();
    const auto widget = makeActiveWidget();
    QPushButton *button = buttonsOf(widget.get()).at(2);
    button->setFocus(Qt::TabFocusReason);
    HostLog host(widget.get());
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    // What an X server sends for a held key: a press, then repeated release and press pairs.
    const auto send = [&](QEvent::Type type, bool repeated) {
        // The event goes straight to the button, without a time and without being offered to the
        // shortcuts first, so only the flag or the missing release marks a repeat.
        QKeyEvent event(type, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, text, repeated);
        QApplication::sendEvent(button, &event);
    };
    // One press, five repeats and one release: 12 events with the releases, 7 without. Either way
    // the host must hear a single press.
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 5; ++i) {
        if (!releasesLost)
            send(QEvent::KeyRelease, true);
        // With the releases lost the presses carry no flag either, so the bar has to remember that
        // the key is still down.
        send(QEvent::KeyPress, !releasesLost);
    }
    send(QEvent::KeyRelease, false);
    QCOMPARE(host.take(), QStringList{"onExternClicked Logbook logbook --new-entry"});
    verifyChecked(widget.get(), 2);
}

void CButtonGroupWidgetTest::keysHandedOnByAScreenReaderPressEachTime_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

// While a screen reader runs, Qt's bridge to it takes each key event after Qt has offered the
// press to the shortcuts, and hands it on later, with no time on it, as an event of its own,
// which Qt offers to the shortcuts again: one press, seen twice by the button.
void CButtonGroupWidgetTest::keysHandedOnByAScreenReaderPressEachTime()
{
    // The opposite of a held key: the same press comes by twice, and the bar must not take the
    // second sight of it for a repeat. Three strokes must give three signals.
    QFETCH(int, key);
    writeOperatorBar();
    const auto widget = makeActiveWidget();
    QPushButton *button = buttonsOf(widget.get()).at(2);
    button->setFocus(Qt::TabFocusReason);
    HostLog host(widget.get());
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    for (int i = 0; i < 3; ++i) {
        // The offer to the shortcuts. It must answer false, as no shortcut has the key, or Qt
        // would not go on to deliver the press.
        QVERIFY(!qt_sendShortcutOverrideEvent(button, 0, key, modifiers, text));
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(button, &press);
        // The real release between two strokes is what makes the next one a new press.
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(button, &release);
    }
    const QString heard = QStringLiteral("onExternClicked Logbook logbook --new-entry");
    QCOMPARE(host.take(), (QStringList{heard, heard, heard}));
}

// The window has shortcuts on Right, Return and End, and Qt would normally run them in place of
// the key press. While a button has the focus, the bar must claim these keys when they are offered
// to the shortcuts.
void CButtonGroupWidgetTest::windowShortcutsLeaveTheBarsKeys()
{
    writeOperatorBar();
    QWidget window;
    auto *bar = new CButtonGroupWidget(&window, false);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(bar);
    int triggered = 0;
    // One key to move, one to press and one to jump, all without a modifier. With a modifier the
    // host's shortcut would win.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Right), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_End)}) {
        auto *action = new QAction(&window);
        action->setShortcut(key);
        connect(action, &QAction::triggered, &window, [&triggered] { ++triggered; }); // clazy:exclude=lambda-in-connect
        window.addAction(action);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QList<QPushButton *> buttons = buttonsOf(bar);
    buttons.at(0)->setFocus(Qt::TabFocusReason);
    HostLog host(bar);

    // QTest offers the key to the shortcuts first, as a real press would be; an event sent
    // straight to the button would bypass what is tested here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), buttons.at(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(host.take(), QStringList{"onNavigationClicked Alarms alarms/0"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), buttons.at(3));
    // Read last, after all three keys, so that one shortcut firing at any point is enough to fail.
    QCOMPARE(triggered, 0);
}

void CButtonGroupWidgetTest::accessibleTree()
{
    writeOperatorBar();
    const auto widget = makeWidget();
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, 1)));
    // The interface belongs to Qt's accessibility cache and is not deleted here.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(widget.get());
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::ToolBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Button bar"));

    // The buttons and nothing else: the separators between them say nothing.
    const QList<QPushButton *> buttons = buttonsOf(widget.get());
    QCOMPARE(widget->findChildren<QLabel *>().size(), 3);
    // Four, although the layout has seven items: the three separators are left out.
    QCOMPARE(bar->childCount(), buttons.size());
    const QStringList names{"Overview", "Alarms", "Logbook", "Trends"};
    for (int i = 0; i < buttons.size(); ++i) {
        QAccessibleInterface *child = bar->child(i);
        QVERIFY(child);
        QCOMPARE(child->object(), buttons.at(i));
        // The way down and the way back must agree, since a screen reader walks the tree in both
        // directions.
        QCOMPARE(bar->indexOfChild(child), i);
        QCOMPARE(child->parent(), bar);
        // A checkable button would be a check box in Qt's own view, as otherButtonsKeepQtsView()
        // shows. Here it is a button that can be pressed, and the checked state tells which one is
        // chosen.
        QCOMPARE(child->role(), QAccessible::Button);
        QCOMPARE(child->text(QAccessible::Name), names.at(i));
        QVERIFY(child->state().checkable);
        QCOMPARE(child->state().checked, i == 1);
        QVERIFY(child->state().focusable);
        QVERIFY(child->actionInterface());
        // Press comes first among the actions, and toggle must not be offered: a second press does
        // not uncheck a button in this bar.
        QCOMPARE(child->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
        QVERIFY(!child->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    }
    const QList<QLabel *> separators = widget->findChildren<QLabel *>();
    for (QLabel *separator : separators) {
        // A separator still has an interface when it is asked for directly. The bar does not know
        // it as a child, and it calls itself invisible, so a reader that finds it in another way
        // passes over it.
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(separator);
        QVERIFY(label);
        QCOMPARE(bar->indexOfChild(label), -1);
        QVERIFY(label->state().invisible);
    }
}

void CButtonGroupWidgetTest::accessibleTreeOfTheErrorBar()
{
    // Broken on purpose, which leads to the bar with the single error button. A screen reader must
    // be able to read that message too.
    m_tree.writeConfig("{ not json");
    const auto widget = makeWidget();
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(widget.get());
    QVERIFY(bar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Button bar"));
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface *button = bar->child(0);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("配置错误!"));
    QVERIFY(!button->state().checkable);
}

void CButtonGroupWidgetTest::accessibleNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("icon");
    // What a screen reader says for the button. The first of these that is not blank is used:
    // caption, data, icon name without its suffix, key, and at last the place in the bar.
    QTest::addColumn<QString>("spoken");

    QTest::newRow("caption") << "7" << "Overview" << "displays/overview" << "icon.png" << "Overview";
    QTest::newRow("mnemonic") << "7" << "&Alarms" << "a" << "icon.png" << "Alarms";
    QTest::newRow("ampersand") << "7" << "Fish && Chips" << "a" << "icon.png" << "Fish & Chips";
    QTest::newRow("no caption: payload") << "7" << "" << "displays/trends" << "icon.png" << "displays/trends";
    // Only the last suffix goes, so "trends.line" stays whole.
    QTest::newRow("no caption, no payload: icon") << "7" << "" << "" << "trends.line.png" << "trends.line";
    QTest::newRow("nothing but the key") << "7" << "" << "" << "" << "7";
    // A caption that reads as nothing is no name either.
    QTest::newRow("blank caption: payload") << "7" << " " << "displays/trends" << "icon.png" << "displays/trends";
    // Blank means blank to the ear: white space and a lone mnemonic mark count as no caption.
    QTest::newRow("caption of white space: payload") << "7" << "\t\n" << "displays/trends" << "icon.png" << "displays/trends";
    QTest::newRow("caption of only a mnemonic mark: payload") << "7" << "&" << "displays/trends" << "icon.png" << "displays/trends";
    QTest::newRow("blank caption, blank payload: icon") << "7" << " " << " " << "trends.png" << "trends";
    // The icon's name is a space before its suffix, so it is passed over and the key is next.
    QTest::newRow("blank caption, payload, icon: the key") << "7" << " " << " " << " .png" << "7";
    // The position counts from 1, unlike the indexes of the host's calls.
    QTest::newRow("nothing, not even a key: the position") << "" << "" << "" << "" << "Button 1";
    QTest::newRow("nothing, a blank key: the position") << " " << " " << " " << "" << "Button 1";
}

void CButtonGroupWidgetTest::accessibleNames()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, data);
    QFETCH(QString, icon);
    QFETCH(QString, spoken);
    writeBar({{key, name, 1, data, 1, icon}});
    const auto widget = makeWidget();
    QPushButton *button = buttonsOf(widget.get()).constFirst();
    // The caption on the screen stays as configured; the substitute is only spoken.
    QCOMPARE(button->text(), name);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

void CButtonGroupWidgetTest::accessiblePress_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("press") << false << 0 << 2 << 1 << QStringList{"onExternClicked Logbook logbook --new-entry"};
    QTest::newRow("press the checked button") << false << 1 << 1 << 1 << QStringList{"onNavigationClicked Alarms alarms/0"};
    // Two requests in a row before the event loop runs: the second must not merge with the first.
    QTest::newRow("two presses, two clicks")
        << false << -1 << 3 << 2 << QStringList{"onGraphClicked Trends displays/trends", "onGraphClicked Trends displays/trends"};
    QTest::newRow("edit mode only checks") << true << 0 << 2 << 1 << QStringList();
}

void CButtonGroupWidgetTest::accessiblePress()
{
    QFETCH(bool, editMode);
    QFETCH(int, checked);
    QFETCH(int, button);
    QFETCH(int, presses);
    QFETCH(QStringList, heard);
    writeOperatorBar();
    const auto widget = makeWidget(editMode);
    if (checked >= 0)
        QVERIFY(QMetaObject::invokeMethod(widget.get(), "setCheckedButton", Q_ARG(int, checked)));
    HostLog host(widget.get());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(buttonsOf(widget.get()).at(button));
    QVERIFY(accessible && accessible->actionInterface());

    // A screen reader's request goes through the action interface, with no mouse, key or focus
    // involved, and has to end in the same signal and check as a click.
    for (int i = 0; i < presses; ++i)
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The click follows the request's answer: it is a posted call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(host.take(), heard);
    verifyChecked(widget.get(), button);
}

void CButtonGroupWidgetTest::accessiblePressKey_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    // What a screen reader announces as the key of Press: the caption's Alt letter, as for
    // Qt's own buttons, else Space, which presses the focused button.
    QTest::newRow("mnemonic") << "&Alarms" << "Alt+A";
    QTest::newRow("mnemonic inside the caption") << "Log&book" << "Alt+B";
    QTest::newRow("no mnemonic") << "Overview" << "Space";
    QTest::newRow("an ampersand is no mnemonic") << "Fish && Chips" << "Space";
}

void CButtonGroupWidgetTest::accessiblePressKey()
{
    QFETCH(QString, caption);
    QFETCH(QString, key);
    writeBar({{QStringLiteral("1"), caption}});
    const auto widget = makeWidget();
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(buttonsOf(widget.get()).constFirst());
    QVERIFY(button && button->actionInterface());
    // The expected key goes through QKeySequence too, so both sides use the spelling of the
    // platform the test runs on.
    const QString native = QKeySequence(key).toString(QKeySequence::NativeText);
    QCOMPARE(button->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{native});
}

void CButtonGroupWidgetTest::otherButtonsKeepQtsView()
{
    QWidget window;
    // A checkable button outside any bar, the case most easily mistaken for one of the bar's own.
    auto *button = new QPushButton(QStringLiteral("Host's own"), &window);
    button->setCheckable(true);
    auto *label = new QLabel(QStringLiteral("label"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    writeOperatorBar();
    // A bar exists before anything is asked, so that whatever it changes in the accessibility of
    // its own parts would also show on the host's widgets.
    const auto widget = makeWidget();
    // Qt's usual role for a checkable push button, which the bar replaces only for its own
    // buttons.
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->role(), QAccessible::CheckBox);
    QVERIFY(!QAccessible::queryAccessibleInterface(label)->state().invisible);
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Client);
}

// A host that changes screens on a press deletes the screen, bar and all, inside the signal.
void CButtonGroupWidgetTest::aReceiverMayDeleteTheBar_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("heard");

    // The first three rows take a host press through each of the three signals; the rest reach one
    // signal by mouse, keys and screen reader. Each way has other code still to run after the
    // signal returns.
    QTest::newRow("host press, display") << "host" << 0 << "onGraphClicked Overview displays/overview";
    QTest::newRow("host press, navigation") << "host" << 1 << "onNavigationClicked Alarms alarms/0";
    QTest::newRow("host press, program") << "host" << 2 << "onExternClicked Logbook logbook --new-entry";
    QTest::newRow("mouse") << "mouse" << 1 << "onNavigationClicked Alarms alarms/0";
    QTest::newRow("return") << "return" << 1 << "onNavigationClicked Alarms alarms/0";
    QTest::newRow("space") << "space" << 1 << "onNavigationClicked Alarms alarms/0";
    QTest::newRow("screen reader") << "reader" << 1 << "onNavigationClicked Alarms alarms/0";
}

void CButtonGroupWidgetTest::aReceiverMayDeleteTheBar()
{
    QFETCH(QString, press);
    QFETCH(int, button);
    QFETCH(QString, heard);
    writeOperatorBar();
    // A bare pointer, since the receiver deletes the screen in the middle of the test. The bar is
    // its child and goes with it.
    auto *screen = new QWidget;
    QPointer<CButtonGroupWidget> bar = new CButtonGroupWidget(screen, false);
    screen->resize(600, 40);
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
    // Both pointers turn null when their object is deleted, so they can be tested at the end.
    QPointer<QPushButton> pressed = buttonsOf(bar).at(button);
    QStringList log;
    // Runs inside the signal. The line is logged first, and after the delete the bar, the button
    // and the screen are all gone, so nothing on the way back may use them.
    const auto leave = [&](const QString &signal, const QString &name, const QString &data) {
        log << signal + QLatin1Char(' ') + name + QLatin1Char(' ') + data;
        delete screen;
    };
    connect(bar, &CButtonGroupWidget::onGraphClicked, this,
            [&](const QString &name, const QString &data) { leave(QStringLiteral("onGraphClicked"), name, data); });
    connect(bar, &CButtonGroupWidget::onNavigationClicked, this,
            [&](const QString &name, const QString &data) { leave(QStringLiteral("onNavigationClicked"), name, data); });
    connect(bar, &CButtonGroupWidget::onExternClicked, this,
            [&](const QString &name, const QString &data) { leave(QStringLiteral("onExternClicked"), name, data); });

    if (press == QLatin1String("host")) {
        QVERIFY(QMetaObject::invokeMethod(bar, "onButtonClicked", Q_ARG(int, button)));
    } else if (press == QLatin1String("mouse")) {
        QTest::mouseClick(pressed, Qt::LeftButton);
    } else if (press == QLatin1String("reader")) {
        QAccessible::queryAccessibleInterface(pressed)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press was only posted, so the signal and the deletion take place inside this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    } else {
        pressed->setFocus(Qt::TabFocusReason);
        // The press of the key deletes the button, and its release comes when the button no longer
        // exists.
        QTest::keyClick(pressed, press == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
    }

    // Exactly one line: the signal went out once and nothing followed it from the deleted bar.
    QCOMPARE(log, QStringList{heard});
    QVERIFY(bar.isNull());
    QVERIFY(pressed.isNull());
}

// Hosts reach the bar through its meta-object, by name and signature. A method added, renamed or
// moved changes what they find, and this test makes such a change visible.
void CButtonGroupWidgetTest::metaObjectIsTheHostInterface()
{
    const QMetaObject &meta = CButtonGroupWidget::staticMetaObject;
    QCOMPARE(meta.className(), "CButtonGroupWidget");
    QCOMPARE(meta.superClass(), &QWidget::staticMetaObject);
    // The count includes what was inherited and the offset is where the class's own begin, so
    // equal numbers mean that the class adds none.
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    QCOMPARE(meta.constructorCount(), 0);

    struct Method
    {
        QMetaMethod::MethodType type;
        QMetaMethod::Access access;
        const char *result;
        const char *signature;
        QList<QByteArray> parameterNames;
    };
    // Compared by position, so the order matters as well: signals first, then the slots, each form
    // without its argument right after the full one.
    const QList<Method> expected{
        {QMetaMethod::Signal, QMetaMethod::Public, "void", "onNavigationClicked(QString,QString)", {"objName", "naviNode"}},
        {QMetaMethod::Signal, QMetaMethod::Public, "void", "onGraphClicked(QString,QString)", {"objName", "graph"}},
        {QMetaMethod::Signal, QMetaMethod::Public, "void", "onExternClicked(QString,QString)", {"objName", "program"}},
        {QMetaMethod::Slot, QMetaMethod::Public, "void", "onButtonClicked(int)", {"index"}},
        {QMetaMethod::Slot, QMetaMethod::Public, "void", "onButtonClicked()", {}},
        {QMetaMethod::Slot, QMetaMethod::Public, "int", "getCheckedButton()", {}},
        {QMetaMethod::Slot, QMetaMethod::Public, "void", "setCheckedButton(int)", {"index"}},
        {QMetaMethod::Slot, QMetaMethod::Public, "void", "setCheckedButton()", {}},
        {QMetaMethod::Slot, QMetaMethod::Private, "void", "slotButtonClicked()", {}},
    };
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), QByteArray(expected.at(i).signature));
        QCOMPARE(method.methodType(), expected.at(i).type);
        QCOMPARE(method.access(), expected.at(i).access);
        // Only the methods from the offset on are looked at, so QWidget's own are left out of the
        // comparison.
        QCOMPARE(method.typeName(), expected.at(i).result);
        QCOMPARE(method.parameterNames(), expected.at(i).parameterNames);
        // Only Qt's own types cross to the host: nothing to register.
        for (int p = 0; p < method.parameterCount(); ++p)
            QVERIFY(method.parameterType(p) < QMetaType::User);
    }
    // The default-argument entries are clones of the full ones.
    QVERIFY(meta.method(meta.methodOffset() + 4).attributes() & QMetaMethod::Cloned);
    // Index 7 is setCheckedButton() and index 4 above is onButtonClicked(), counted from 0 in the
    // expected list.
    QVERIFY(meta.method(meta.methodOffset() + 7).attributes() & QMetaMethod::Cloned);

    writeBar({{QStringLiteral("1"), QStringLiteral("A")}});
    const auto widget = makeWidget();
    QVERIFY(widget->inherits("CButtonGroupWidget"));
    QVERIFY(widget->inherits("QWidget"));
    QVERIFY(widget->inherits("QObject"));
    QVERIFY(!widget->inherits("QPushButton"));
    // The cast by name must give the object's own address for its class and null for a null name.
    QCOMPARE(widget->qt_metacast("CButtonGroupWidget"), static_cast<void *>(widget.get()));
    QCOMPARE(widget->qt_metacast(nullptr), nullptr);
}

void CButtonGroupWidgetTest::destructionDeletesEverythingOnce()
{
    writeBar({{QStringLiteral("1"), QStringLiteral("A")}, {QStringLiteral("2"), QStringLiteral("B")},
              {QStringLiteral("3"), QStringLiteral("C")}});
    auto widget = makeWidget();
    const QList<QObject *> children = widget->findChildren<QObject *>();
    // Each of these pointers turns null when its object is deleted. They are checked after the bar
    // is gone.
    QList<QPointer<QObject>> everything;
    for (QObject *child : children)
        everything << child;
    // Eight at least: three for the bar itself, three buttons and the two separators between them.
    QVERIFY(everything.size() >= 3 + 3 + 2); // reader, layout, group, buttons, labels
    auto *reader = widget->findChild<CJsonReader *>();
    QVERIFY(reader);
    QSignalSpy readerGone(reader, &QObject::destroyed);
    // The widget deletes its reader itself, while it is still a CButtonGroupWidget, not
    // later with the rest of QWidget's children.
    QByteArray ownerWhenReaderDied;
    // Needed because the unique_ptr is already empty while reset() deletes the widget.
    QWidget *owner = widget.get();
    // Notes which children go before the reader. Only addresses are compared, because an object
    // that reports its destruction is already half gone.
    struct Order
    {
        QObject *reader;
        bool readerSeen = false;
        QList<QObject *> beforeReader;
        void destroyed(QObject *child)
        {
            if (child == reader)
                readerSeen = true;
            else if (!readerSeen)
                beforeReader << child;
        }
    } order{reader, false, {}};
    // The connections end with scope, before the locals they write to: the references
    // cannot dangle, which the analyser cannot see.
    QObject scope;
    // The class name tells how far the owner's destruction has come: CButtonGroupWidget while its
    // own destructor runs, QWidget once that is over and the remaining children are deleted.
    connect(reader, &QObject::destroyed, &scope, [&] { ownerWhenReaderDied = owner->metaObject()->className(); }); // clazy:exclude=lambda-in-connect
    for (QObject *child : children)
        connect(child, &QObject::destroyed, &scope, [&order, child] { order.destroyed(child); }); // clazy:exclude=lambda-in-connect

    widget.reset();
    QCOMPARE(readerGone.count(), 1);
    QCOMPARE(ownerWhenReaderDied, QByteArray("CButtonGroupWidget"));
    // No other child may go before the reader, which the order of QWidget's children alone would
    // not prove.
    QVERIFY(order.beforeReader.isEmpty());
    for (const QPointer<QObject> &object : qAsConst(everything))
        QVERIFY(object.isNull());
}

// Supplies main() with a QApplication, which the widgets need.
QTEST_MAIN(CButtonGroupWidgetTest)
#include "tst_cbuttongroupwidget.moc"
