#pragma once

#include "CommandLine.h"

#include <QCoreApplication>
#include <QString>
#include <QVector>

// The edit command's words: FILE and its operations, in the order given, so that they can
// apply in that order. QCommandLineParser keeps each option's values but not how they
// interleave, hence a grammar of its own.
class EditArguments
{
    Q_DECLARE_TR_FUNCTIONS(EditArguments)

public:
    struct Operation
    {
        QString option; // --set, --separator, --add, --remove, --rename, --swap or --move
        QString argument;
    };

    static QString usage();

    // words are the ones after "edit".
    [[nodiscard]] CommandLine::Outcome parse(const QStringList &words);

    QString file() const { return m_file; }
    bool dryRun() const { return m_dryRun; }
    const QVector<Operation> &operations() const { return m_operations; }
    QString error() const { return m_error; }

private:
    CommandLine::Outcome fail(const QString &error);

    QString m_file;
    bool m_dryRun = false;
    QVector<Operation> m_operations;
    QString m_error;
};
