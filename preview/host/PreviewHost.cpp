/*
 * Loads a plugin module, has it build a bar widget, and then drives and reads that bar by slot
 * names, signal names and child widgets alone. A successful load must come before a bar is
 * created, since creation goes through the interface pointer that loading finds. The newest bar is
 * held by a guarded pointer that turns null when the widget is destroyed, so later calls find no
 * bar instead of a dangling one. Calls made to the bar and signals heard from it meet in one log,
 * which goes to the output stream first and then to listeners.
 */
#include "PreviewHost.h"

#include "CheckedFile.h"
#include "CPluginWidgetInterface.h"
#include "FontCoverage.h"
#include "NativePath.h"
#include "PluginBuild.h"
#include "Quoted.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QImageWriter>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QWidget>

// Only a reference to the stream is kept, so out must outlive the host.
PreviewHost::PreviewHost(QTextStream &out, QObject *parent)
    : QObject(parent)
    , m_out(out)
{
}

bool PreviewHost::load(const QString &modulePath, QString *error)
{
    m_loader.setFileName(modulePath);
    if (!m_loader.load()) {
        *error = m_loader.errorString();
        // The file is read for its Qt version only after a failed load. With an unknown build, or
        // the same major version, the loader's own text stands alone.
        const PluginBuild build = PluginBuild::read(modulePath);
        if (build.isKnown() && build.major != QT_VERSION_MAJOR) {
            *error += tr(". The module was built for Qt %1; this preview runs on Qt %2")
                          .arg(build.version(), QLatin1String(qVersion()));
        }
        return false;
    }
    // The cast goes by the interface's id, so it gives null for a plugin of another kind as well
    // as for a missing root object.
    m_plugin = qobject_cast<CPluginWidgetInterface *>(m_loader.instance());
    if (!m_plugin) {
        *error = tr("%1 does not implement %2").arg(m_loader.fileName(), QStringLiteral(CPluginWidgetInterface_iid));
        return false;
    }
    return true;
}

QString PreviewHost::modulePath() const
{
    return m_loader.fileName();
}

// A second call moves the host's calls to the new bar; an earlier one that still lives stays
// connected to the log.
QWidget *PreviewHost::createBar(QWidget *parent, bool editMode)
{
    QWidget *widget = nullptr;
    QObject *object = nullptr;
    m_plugin->createWidget(parent, editMode, &widget, &object, {});
    m_bar = widget;
    // Connected by text because the widget's class is unknown here: a signal or slot renamed on
    // either side still compiles and fails only at run time.
    connect(widget, SIGNAL(onNavigationClicked(QString,QString)), this, SLOT(navigationClicked(QString,QString)));
    connect(widget, SIGNAL(onGraphClicked(QString,QString)), this, SLOT(graphClicked(QString,QString)));
    connect(widget, SIGNAL(onExternClicked(QString,QString)), this, SLOT(externClicked(QString,QString)));
    return widget;
}

QWidget *PreviewHost::bar() const
{
    return m_bar;
}

void PreviewHost::press(int index)
{
    if (!m_bar)
        return;
    // Logged before the call, so that signals the press sets off appear below it in the log.
    log(QStringLiteral("onButtonClicked(%1)").arg(index));
    QMetaObject::invokeMethod(m_bar, "onButtonClicked", Q_ARG(int, index));
}

void PreviewHost::check(int index)
{
    if (!m_bar)
        return;
    log(QStringLiteral("setCheckedButton(%1)").arg(index));
    QMetaObject::invokeMethod(m_bar, "setCheckedButton", Q_ARG(int, index));
}

BarSnapshot PreviewHost::snapshot() const
{
    return BarSnapshot::of(m_bar);
}

int PreviewHost::checkedPosition() const
{
    // The group's checked button, found among the buttons, without reading every button's
    // texts as a snapshot does: a reload asks it of a bar of thousands.
    const QButtonGroup *group = m_bar ? m_bar->findChild<QButtonGroup *>() : nullptr;
    QPushButton *checked = group ? qobject_cast<QPushButton *>(group->checkedButton()) : nullptr;
    if (!checked)
        return -1;
    const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>();
    return int(buttons.indexOf(checked));
}

int PreviewHost::buttonCount() const
{
    return int(snapshot().buttons.size());
}

int PreviewHost::query()
{
    if (!m_bar)
        return 0;
    // Stays 0 if the bar has no such method to invoke.
    int checked = 0;
    QMetaObject::invokeMethod(m_bar, "getCheckedButton", Q_RETURN_ARG(int, checked));
    QStringList states;
    const BarSnapshot bar = snapshot();
    for (const BarSnapshot::Button &button : bar.buttons) {
        if (button.checked)
            states << QString::number(button.position);
    }
    // The module's answer stands beside what the buttons themselves show, so a disagreement is
    // visible: with positions 0 and 3 checked, the line ends in "checked buttons: 0 3".
    log(QStringLiteral("getCheckedButton() = %1; checked buttons: %2")
              .arg(checked)
              .arg(states.isEmpty() ? QStringLiteral("none") : states.join(QLatin1Char(' '))));
    return checked;
}

QString PreviewHost::undrawable() const
{
    if (!m_bar)
        return QString();
    // All captions are joined into one text, so a character missing from several buttons is
    // reported once.
    QString captions;
    const BarSnapshot bar = snapshot();
    for (const BarSnapshot::Button &button : bar.buttons)
        captions += button.caption;
    return FontCoverage::undrawable(captions);
}

bool PreviewHost::saveScreenshot(const QString &path, qreal scale, QString *error)
{
    if (!m_bar) {
        *error = tr("cannot write %1: there is no bar").arg(path);
        return false;
    }
    // Style and font must be settled before the size hint is asked for.
    m_bar->ensurePolished();
    // A size already set is kept. Otherwise the hint is used, with 640x48 as the least: a hint of
    // 300x60 gives 640x60.
    if (!m_bar->testAttribute(Qt::WA_Resized))
        m_bar->resize(m_bar->sizeHint().expandedTo(QSize(640, 48)));
    // A bar of thousands of buttons is wider than any image viewer shows; only the part
    // within the cap is drawn, which also keeps the painting of its children shallow.
    const QSize full = m_bar->size();
    const QSize shown = full.boundedTo(QSize(screenshotMaximum.width() / int(scale), screenshotMaximum.height() / int(scale)));
    QPixmap pixmap(shown * scale);
    // The pixmap holds device pixels while the bar paints in its own units: 640x48 at scale 2
    // fills 1280x96 pixels.
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap's content is undefined and the render call below leaves out the window
    // background, so the fill supplies it.
    pixmap.fill(m_bar->palette().color(QPalette::Window));
    m_bar->render(&pixmap, QPoint(), QRegion(QRect(QPoint(), shown)), QWidget::DrawChildren);
    // Made in memory, then written as the tools write every file: only a regular file, a full
    // disk an error, never a short file told as written.
    QByteArray png;
    QBuffer buffer(&png);
    QImageWriter writer(&buffer, "png");
    if (!buffer.open(QIODevice::WriteOnly) || !writer.write(pixmap.toImage())) {
        *error = tr("cannot write %1: %2").arg(path, writer.errorString());
        return false;
    }
    if (!CheckedFile::write(path, png, error))
        return false;
    print(QStringLiteral("screenshot: %1 (%2x%3 pixels)").arg(NativePath::display(path)).arg(pixmap.width()).arg(pixmap.height()));
    // These sizes are in the bar's units, unlike the pixel size in the line before.
    if (shown != full)
        print(QStringLiteral("screenshot: the bar is %1x%2; only its first %3x%4 are drawn")
                  .arg(full.width()).arg(full.height()).arg(shown.width()).arg(shown.height()));
    return true;
}

void PreviewHost::print(const QString &line)
{
    m_out << line << '\n';
    // Flushed line by line, so that what was logged is already out if the module then crashes.
    m_out.flush();
}

void PreviewHost::log(const QString &line)
{
    print(line);
    Q_EMIT logged(line);
}

void PreviewHost::navigationClicked(const QString &objName, const QString &naviNode)
{
    log(QStringLiteral("onNavigationClicked objName=%1 naviNode=%2").arg(quoted(objName), quoted(naviNode)));
}

void PreviewHost::graphClicked(const QString &objName, const QString &graph)
{
    log(QStringLiteral("onGraphClicked objName=%1 graph=%2").arg(quoted(objName), quoted(graph)));
}

void PreviewHost::externClicked(const QString &objName, const QString &program)
{
    log(QStringLiteral("onExternClicked objName=%1 program=%2").arg(quoted(objName), quoted(program)));
}
