#pragma once

#include "Diagnostic.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

// The configurations that paths name, as `check PATH...` takes them: a path that is not a
// folder is a configuration file as it is; a folder is searched, below it, for the sites'
// configurations as the module finds them: model/ButtonGroupWidget.json in a folder "data",
// and model/*.json beside a folder back_pixmap/. Folders whose names start with "." are not
// searched, and a folder reached twice (through a link) is searched once. What keeps part of
// a tree from being searched is a finding about that path; no file is opened, so a FIFO
// never blocks the search.
class SiteSearch
{
    Q_DECLARE_TR_FUNCTIONS(SiteSearch)

public:
    struct Found
    {
        QString path; // as given, or the folder given joined with the path below it
        // A finding about the path instead of a configuration (FolderUnreadable, LinkLoop,
        // NoConfiguration), or none.
        bool problem = false;
        Diagnostic::Kind kind = Diagnostic::Kind::CannotRead;
        Diagnostic::Severity severity = Diagnostic::Note;
        QString text;
    };

    explicit SiteSearch(const QStringList &paths);

    // Ordered by the paths' bytes, each path once.
    const QVector<Found> &found() const { return m_found; }
    // Whether a path given was a folder.
    bool searchedFolders() const { return m_searchedFolders; }

    // Whether a file named name in folder (as an absolute, clean path) is a configuration
    // as the module finds one.
    static bool isConfiguration(const QString &folder, const QString &name);

private:
    QVector<Found> m_found;
    bool m_searchedFolders = false;
};
