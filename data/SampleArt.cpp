// Draws the sample data's icons and separator: bgw-sample-art <back_pixmap dir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <functional>

namespace {

const QColor ink(0x1f, 0x4e, 0x79);
const QColor accent(0xd9, 0x6c, 0x06);

// QImage leaves new pixels uninitialized, so the fill is what makes the background transparent;
// without it each icon would be drawn over whatever the memory held.
QImage canvas(int size = 32)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void overview(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Cells start at 4 and at 4 + 13 = 17 and are 11 wide, which leaves a gap of 2 between them
    // and ends the grid at 28, 4 short of the canvas edge.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            p.drawRoundedRect(QRectF(4 + column * 13, 4 + row * 13, 11, 11), 2, 2);
    // Drawn last at (17, 17), the accent square takes the same rectangle as the lower right ink
    // square and covers it.
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(17, 17, 11, 11), 2, 2);
}

void trends(QPainter &p)
{
    p.setPen(QPen(ink, 2));
    p.drawLine(4, 4, 4, 28);
    p.drawLine(4, 28, 28, 28);
    p.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF points[] = {{6, 22}, {12, 15}, {17, 19}, {22, 9}, {27, 12}};
    p.drawPolyline(points, 5);
}

void alarms(QPainter &p)
{
    QPainterPath bell;
    bell.moveTo(16, 4);
    bell.cubicTo(8, 4, 9, 14, 8, 20);
    bell.lineTo(5, 24);
    bell.lineTo(27, 24);
    bell.lineTo(24, 20);
    // Mirrors the first curve about x = 16 and ends where the path began, so the bell is closed.
    bell.cubicTo(23, 14, 24, 4, 16, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawPath(bell);
    p.setBrush(ink);
    p.drawEllipse(QPointF(16, 27), 3, 3);
}

void reports(QPainter &p)
{
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 4, 18, 24));
    p.setPen(QPen(accent, 2));
    for (int y = 10; y <= 22; y += 4)
        p.drawLine(11, y, 21, y);
}

void logbook(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(6, 4, 20, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 8, 13, 4));
    p.setBrush(accent);
    p.drawRect(QRectF(6, 4, 4, 24));
}

void map(QPainter &p)
{
    QPainterPath pin;
    pin.moveTo(16, 29);
    pin.cubicTo(8, 19, 7, 15, 7, 12);
    // The box has its centre at (16, 12) and a radius of 9, so the arc starts at (7, 12), where
    // the curve before it ends, and its sweep of -180 runs clockwise over the top to (25, 12).
    pin.arcTo(QRectF(7, 3, 18, 18), 180, -180);
    pin.cubicTo(25, 15, 24, 19, 16, 29);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(pin);
    p.setBrush(accent);
    p.drawEllipse(QPointF(16, 12), 4, 4);
}

QImage separator()
{
    QImage image(4, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient fade(0, 0, 0, 32);
    fade.setColorAt(0, Qt::transparent);
    fade.setColorAt(0.5, ink);
    fade.setColorAt(1, Qt::transparent);
    // Columns 1 and 2 of the four are painted, which leaves a transparent column on either side.
    p.fillRect(QRectF(1, 0, 2, 32), fade);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    // Raster painting of shapes needs no application object, so this runs without a display.
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: bgw-sample-art <back_pixmap directory>\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const std::pair<const char *, std::function<void(QPainter &)>> icons[] = {
        {"overview.png", overview}, {"trends.png", trends}, {"alarms.png", alarms},
        {"reports.png", reports},   {"logbook.png", logbook}, {"map.png", map},
    };
    bool ok = true;
    for (const auto &[name, draw] : icons) {
        QImage image = canvas();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        painter.end();
        // save() stands before && ok, so an image that cannot be written does not keep the later
        // ones from being tried, while ok stays false.
        ok = image.save(dir + QLatin1Char('/') + QLatin1String(name)) && ok;
    }
    ok = separator().save(dir + QStringLiteral("/separator.png")) && ok;
    if (!ok)
        err << "could not write the images into " << dir << '\n';
    return ok ? 0 : 1;
}
