#pragma once

#include <QString>
#include <QStringList>

// One finding of the checker.
struct Diagnostic
{
    enum Severity { Error, Warning, Note };


    Severity severity = Note;
    int line = 0;   // 0 when the finding is about the file as a whole
    int column = 0; // in characters
    QStringList path; // the member it is about, outermost first: {"2", "used"}
    QString text;

    static QString severityName(Severity severity);
    // "2".used, the way a member's path is written in messages.
    static QString pathText(const QStringList &path);
};

// Moved in memory as its lists grow, not copied: a large file has a hundred thousand.
Q_DECLARE_TYPEINFO(Diagnostic, Q_MOVABLE_TYPE);
