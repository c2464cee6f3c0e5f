#pragma once

#include "BarModel.h"
#include "Diagnostic.h"
#include "ImageFile.h"
#include "JsonMembers.h"

#include <QDir>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <memory>

class QJsonDocument;
class QJsonValue;
class QTextStream;

// Reports, with line:column, all that the module would silently default, drop or not find
// in a configuration file, and what the bar it builds from the file holds. The bar comes
// from the module's own reading rules; the text is only used to say where things stand.
class ConfigChecker
{
public:
    // Errors: what makes the module show its error button, and an image that would block it.
    enum Result { Clean = 0, Warnings = 1, Errors = 2 };

    ConfigChecker(const QString &filePath, const QDir &imageDir);

    // Reads the file and checks it.
    Result run();
    // Checks text as the file's content.
    Result check(const QByteArray &text);
    // The same for a text the caller has already parsed and indexed, as the edit command
    // has the text it writes: parsed is Qt's parse of text (QJsonDocument::fromJson), top
    // the members of its top-level object as JsonMembers::membersAt gives them, or empty to
    // have them found here. Both are taken as given (a debug build compares them with a
    // fresh parse and scan); a null parsed means the text is parsed here, as by check(text).
    Result check(const QByteArray &text, const QJsonDocument &parsed, const QVector<JsonMembers::Member> &top = {});

    Result result() const { return m_result; }
    const QVector<Diagnostic> &diagnostics() const { return m_diagnostics; }
    const BarModel &model() const { return m_model; }
    int errors() const;
    // Whether a key is written with a raw NUL byte, or with escapes Qt orders inconsistently,
    // so that which copy of it counts, and so where the members stand, cannot be told for
    // certain.
    bool hasCutKeys() const { return m_cutKeys; }
    int warnings() const;

    // "FILE: N entries, K shown, H hidden; [E errors, ]W warnings"; empty when the file did
    // not parse.
    QString summary() const;
    // One line per diagnostic, "FILE:LINE:COL: severity: text", then the summary.
    void writeText(QTextStream &out) const;
    // The diagnostics, the summary and the bar, for pipelines and editors.
    QJsonObject toJson() const;

private:
    void start();
    bool beyondTheModulesBound(const QByteArray &text);
    Result checkParsed(const QByteArray &text, const QJsonDocument &parsed, const QVector<JsonMembers::Member> &top);
    void report(Diagnostic::Severity severity, int offset, const QStringList &path, const QString &text);
    void reportParseError(const QByteArray &text);
    void checkTop(const QVector<JsonMembers::Member> &top);
    void checkKey(const JsonMembers::Member &member);
    void checkEntry(const JsonMembers::Member &entry);
    void checkMember(const QString &key, const JsonMembers::Member &member, const QJsonValue &value);
    QJsonValue valueIn(const QJsonObject &object, const JsonMembers::Member &member) const;
    const ImageFile::Image &imageState(const QString &name);
    void checkShown(const QString &key, const JsonMembers::Member &entry, const QVector<JsonMembers::Member> &offsets);
    void checkSeparator(const JsonMembers::Member &member);
    // member: the entry's member that names the image; null for the separator.
    void checkImage(const QStringList &entryPath, const char *member, const QString &name, int offset);
    void checkOrder();
    // The members of the object at offset that the module keeps, each name once.
    QVector<JsonMembers::Member> lastCopies(int offset, const QStringList &path);
    // The same of members, the object's members in source order.
    QVector<JsonMembers::Member> lastCopies(const QVector<JsonMembers::Member> &members, const QStringList &path);

    QString m_filePath;
    QDir m_imageDir;
    std::unique_ptr<JsonMembers> m_source;
    BarModel m_model;
    QVector<Diagnostic> m_diagnostics;
    Result m_result = Clean;
    bool m_imageDirReported = false;
    bool m_cutKeys = false;
    bool m_imageDirExists = false;
    QHash<QString, ImageFile::Image> m_images;
};
