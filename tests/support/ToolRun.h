#pragma once

#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ToolResult
{
    bool finished = false;
    int exitCode = -1; // -1 unless the program exited by itself
    QStringList out; // stdout, one entry per line
    QString err;
};

// Runs a program to its end (at most a minute).
ToolResult runTool(const QString &program, const QStringList &arguments, const QString &workingDirectory = QString(),
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Copies files into the running test program's own directory, so that a program copied
// there sees this test's data tree as its own.
bool copyBesideTest(const QStringList &files);

// One of Qt's own directories (binaries, plugins), as the Qt in use names it.
QString qtDirectory(decltype(QLibraryInfo::BinariesPath) which);
