#pragma once

#include <QCoreApplication>
#include "BarModel.h"
#include "Diagnostic.h"

#include <QDir>
#include <QString>
#include <QVector>

#include <memory>

class ConfigCheckerPrivate;
struct IndexedText;

// Reports, with line:column, all that the module would silently default, drop or not find
// in a configuration file, and what the bar it builds from the file holds. The bar comes
// from the module's own reading rules; the text is only used to say where things stand.
// A CheckReport (TextReport, JsonReport) writes what a check found.
class ConfigChecker
{
    Q_DECLARE_TR_FUNCTIONS(ConfigChecker)

public:
    // Errors: what makes the module show its error button, and an image that would block it.
    enum Result { Clean = 0, Warnings = 1, Errors = 2 };

    ConfigChecker(const QString &filePath, const QDir &imageDir);
    ~ConfigChecker();
    ConfigChecker(const ConfigChecker &) = delete;
    ConfigChecker &operator=(const ConfigChecker &) = delete;

    // Reads the file and checks it.
    Result run();
    // What the module makes of the file when it cannot be read: problem says why, the file
    // named in it as NativePath::display shows it.
    Result cannotRead(const QString &problem);
    // What a search of folders found at the path instead of a configuration (a folder that
    // cannot be searched, a link loop, a folder that holds none): one finding about the path.
    Result searchFound(Diagnostic::Kind kind, Diagnostic::Severity severity, const QString &text);
    // Checks text as the file's content.
    Result check(const QByteArray &text);
    // The same for a text the caller has already parsed or indexed.
    Result check(const IndexedText &text);

    // As it was given, not as it is shown.
    QString filePath() const;
    // Whether the path is a configuration file (one that cannot be read too), not a finding
    // of a search (searchFound).
    bool isConfiguration() const;
    Result result() const;
    const QVector<Diagnostic> &diagnostics() const;
    int errors() const;
    int warnings() const;
    // Whether the text parsed, so that the check counted its entries.
    bool parsed() const;
    // Entries as the module's table counts them, and those it makes buttons of.
    int entries() const;
    int shown() const;
    // The bar the module builds from the text, made when first asked for: the check itself
    // needs no table of the entries. Of a text larger than the module reads, its error bar.
    const BarModel &model() const;
    // Whether a key is written with a raw NUL byte, or with escapes Qt orders inconsistently,
    // so that which copy of it counts, and so where the members stand, cannot be told for
    // certain.
    bool hasCutKeys() const;

    // "FILE: N entries, K shown, H hidden; [E errors, ]W warnings"; empty when the file did
    // not parse.
    QString summary() const;
    // The same without "FILE: ".
    QString counts() const;

private:
    std::unique_ptr<ConfigCheckerPrivate> d;
};
