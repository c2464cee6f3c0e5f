// A host for the bar on a real X server: it loads the module as a host does and puts one bar
// below a line edit in a window of the kind named ("widget", "dialog" or "main window"), with
// shortcuts of its own on Ctrl+Right and Ctrl+Return. On standard output, a line each:
//   ready                              the window is shown and active, a bar button focused
//   key press|release KEY MODIFIERS repeat=0|1 time=MS   every key event the focused widget gets,
//                                      KEY and MODIFIERS in hexadecimal, as Qt numbers them
//   focus line edit|button N
//   heard SIGNAL CAPTION DATA          what the bar told the host
//   shortcut NAME                      a host shortcut fired
// Usage: bgw-keyhost MODULE KIND
#include "CPluginWidgetInterface.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPluginLoader>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void say(const QString &line)
{
    // The test reads these lines: a host that cannot write them must not go on as if it had.
    if (std::fputs(qPrintable(line + QLatin1Char('\n')), stdout) == EOF || std::fflush(stdout) != 0)
        std::_Exit(3);
}

class Listener : public QObject
{
    Q_OBJECT

public:
    Listener(QWidget *window, QWidget *bar, QLineEdit *edit)
        : m_window(window)
        , m_bar(bar)
        , m_edit(edit)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        // Ready once the window has the keyboard, with the bar's first button focused.
        if (type == QEvent::WindowActivate && watched == m_window && !m_ready) {
            m_ready = true;
            m_bar->findChildren<QPushButton *>().constFirst()->setFocus(Qt::TabFocusReason);
            say(QStringLiteral("ready"));
        }
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched == QApplication::focusWidget()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            say(QStringLiteral("key %1 %2 %3 repeat=%4 time=%5")
                    .arg(type == QEvent::KeyPress ? QStringLiteral("press") : QStringLiteral("release"))
                    .arg(key->key(), 0, 16)
                    .arg(int(key->modifiers()), 0, 16)
                    .arg(key->isAutoRepeat() ? 1 : 0)
                    .arg(key->timestamp()));
        }
        if (type == QEvent::FocusIn && watched == QApplication::focusWidget())
            say(QStringLiteral("focus ") + nameOf(watched));
        return QObject::eventFilter(watched, event);
    }

public Q_SLOTS:
    void graph(const QString &name, const QString &data) { say(QStringLiteral("heard onGraphClicked ") + name + QLatin1Char(' ') + data); }
    void navigation(const QString &name, const QString &data) { say(QStringLiteral("heard onNavigationClicked ") + name + QLatin1Char(' ') + data); }
    void extern_(const QString &name, const QString &data) { say(QStringLiteral("heard onExternClicked ") + name + QLatin1Char(' ') + data); }

private:
    QString nameOf(QObject *object) const
    {
        if (object == m_edit)
            return QStringLiteral("line edit");
        const QList<QPushButton *> buttons = m_bar->findChildren<QPushButton *>();
        const int at = int(buttons.indexOf(qobject_cast<QPushButton *>(object)));
        return at >= 0 ? QStringLiteral("button %1").arg(at) : QString::fromLatin1(object->metaObject()->className());
    }

    QWidget *m_window;
    QWidget *m_bar;
    QLineEdit *m_edit;
    bool m_ready = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        // Nowhere is left to tell a failed write to standard error.
        (void)std::fputs("usage: bgw-keyhost MODULE KIND\n", stderr);
        return 2;
    }
    QPluginLoader loader(QString::fromLocal8Bit(argv[1]));
    auto *plugin = qobject_cast<CPluginWidgetInterface *>(loader.instance());
    if (!plugin) {
        (void)std::fprintf(stderr, "bgw-keyhost: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    const QString kind = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<QWidget> window;
    QWidget *content = nullptr;
    if (kind == QLatin1String("dialog")) {
        window = std::make_unique<QDialog>();
        content = window.get();
    } else if (kind == QLatin1String("main window")) {
        auto main = std::make_unique<QMainWindow>();
        content = new QWidget;
        main->setCentralWidget(content);
        window = std::move(main);
    } else {
        window = std::make_unique<QWidget>();
        content = window.get();
    }
    window->setWindowTitle(QStringLiteral("bgw-keyhost"));
    auto *layout = new QVBoxLayout(content);
    auto *edit = new QLineEdit;
    layout->addWidget(edit);
    QWidget *bar = nullptr;
    plugin->createWidget(content, false, &bar, nullptr, {});
    layout->addWidget(bar);

    Listener listener(window.get(), bar, edit);
    app.installEventFilter(&listener);
    QObject::connect(bar, SIGNAL(onGraphClicked(QString, QString)), &listener, SLOT(graph(QString, QString)));
    QObject::connect(bar, SIGNAL(onNavigationClicked(QString, QString)), &listener, SLOT(navigation(QString, QString)));
    QObject::connect(bar, SIGNAL(onExternClicked(QString, QString)), &listener, SLOT(extern_(QString, QString)));
    for (const auto &[key, name] : {std::pair<int, const char *>{int(Qt::ControlModifier) | Qt::Key_Right, "Ctrl+Right"},
                                   std::pair<int, const char *>{int(Qt::ControlModifier) | Qt::Key_Return, "Ctrl+Return"}}) {
        auto *action = new QAction(window.get());
        action->setShortcut(QKeySequence(key));
        const QString said = QLatin1String(name);
        QObject::connect(action, &QAction::triggered, &listener, [said] { say(QStringLiteral("shortcut ") + said); });
        window->addAction(action);
    }

    window->resize(600, 100);
    window->show();
    return app.exec();
}

#include "KeyHost.moc"
