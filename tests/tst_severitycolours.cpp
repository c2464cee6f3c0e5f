// The checker's severities read on the view's background, light or dark: each text's colour, as
// drawn, stands at 4.5:1 or more against the base, measured from the view's own pixels.
#include "DiagnosticsModel.h"
#include "ReadableColour.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

class SeverityColoursTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void severitiesRead_data();
    void severitiesRead();
};

void SeverityColoursTest::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void SeverityColoursTest::severitiesRead_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    // Fusion's dark base, as a desktop's dark theme gives it.
    QTest::newRow("dark") << QColor(0x3d, 0x3d, 0x3d) << QColor(0xee, 0xee, 0xee);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("mid grey") << QColor(0x80, 0x80, 0x80) << QColor(Qt::black);
}

void SeverityColoursTest::severitiesRead()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::WindowText, text);
    QApplication::setPalette(palette);

    DiagnosticsModel model;
    Diagnostic error;
    error.severity = Diagnostic::Error;
    error.text = QStringLiteral("an error");
    Diagnostic warning;
    warning.severity = Diagnostic::Warning;
    warning.text = QStringLiteral("a warning");
    model.show({error, warning});
    QTableView view;
    view.setModel(&model);
    QFont font = view.font();
    font.setPixelSize(16);
    view.setFont(font);
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage shot = view.viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
        const QRect cell = view.visualRect(model.index(row, DiagnosticsModel::Severity));
        const QColor background = shot.pixelColor(cell.topLeft() + QPoint(1, 1));
        QCOMPARE(background, base);
        // The glyphs' strokes are drawn in the text's colour; their edges are blended with the base.
        double best = 1;
        QColor drawn;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const double contrast = ReadableColour::contrast(shot.pixelColor(x, y), background);
                if (contrast > best) {
                    best = contrast;
                    drawn = shot.pixelColor(x, y);
                }
            }
        }
        QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("row %1: %2 on %3 is %4:1")
                                              .arg(row)
                                              .arg(drawn.name(), background.name())
                                              .arg(best, 0, 'f', 2)));
        // Still red and amber: told apart from the plain text and from each other.
        QVERIFY2(drawn.red() > drawn.blue(), qPrintable(drawn.name()));
        if (row == 0)
            QVERIFY2(drawn.red() > drawn.green(), qPrintable(drawn.name()));
    }
}

QTEST_MAIN(SeverityColoursTest)
#include "tst_severitycolours.moc"
