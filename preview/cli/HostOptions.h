#pragma once

#include "CommandLine.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

// The preview host's options. They are read before any application object exists,
// because they choose which one to make: none at all for --help, a QCoreApplication for
// the run that lays out a private tree, and a QApplication on the offscreen platform or a
// display for the run that shows the bar.
struct HostOptions
{
    Q_DECLARE_TR_FUNCTIONS(HostOptions)

public:
    QString config;       // --config; empty when not given
    QString images;       // --images; empty when not given
    QString module;       // --module; empty for the module beside the program
    bool editMode = false;
    QString screenshot;   // --screenshot; empty when not given
    qreal scale = 1;
    QList<int> presses;
    int hostWidth = 0;    // --host-width; 0: as wide as the bar asks
    QString lang;
    // Between the preview and its copy in a private tree, and for tools that drive the window;
    // the names as NativePath::toEscapedWord gives them.
    QString sourceConfig;
    QString sourceImages;
    bool announce = false;
    // Qt's own options (-style Fusion, -reverse, -platform xcb, …), as given: the application
    // object takes them, and the copy in a private tree is given them too.
    QStringList qtOptions;

    // Whether the run lays out a private tree for an author's own file.
    bool wantsPrivateTree() const { return (!config.isEmpty() || !images.isEmpty()) && sourceConfig.isEmpty(); }
    // The words that the copy in a private tree takes from this run.
    QStringList forwarded() const;

    // Reads arguments (the program name first). Needs no application object; on Error,
    // error says what is wrong with which word.
    [[nodiscard]] static CommandLine::Outcome parse(const QStringList &arguments, HostOptions *options, QString *error);
    // The usage text; the application object must exist.
    static QString helpText();
};
