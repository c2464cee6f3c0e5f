#pragma once

#include "BarModel.h"
#include "ButtonInfoSchema.h"
#include "Diagnostic.h"
#include "ImageFile.h"
#include "JsonMembers.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <memory>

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
    ~ConfigChecker();

    // Reads the file and checks it.
    Result run();
    // What the module makes of the file when it cannot be read: problem says why, the file
    // named in it as NativePath::display shows it.
    Result cannotRead(const QString &problem);
    // Checks text as the file's content.
    Result check(const QByteArray &text);
    // The same for a text the caller has already parsed and indexed, as the edit command
    // has the text it writes: parsed is Qt's parse of text (QJsonDocument::fromJson), top
    // the members of its top-level object as JsonMembers::membersAt gives them, or empty to
    // have them found here. Both are taken as given (a debug build compares them with a
    // fresh parse and scan); a null parsed means the text is parsed here, as by check(text),
    // where top, when given, is of a text whose top level's punctuation is JSON's, and kept,
    // when it has an entry for each of top, the copy Qt keeps of each (JsonMembers::keptCopies).
    Result check(const QByteArray &text, const QJsonDocument &parsed, const QVector<JsonMembers::Member> &top = {},
                 const QVector<int> &kept = {});

    Result result() const { return m_result; }
    const QVector<Diagnostic> &diagnostics() const { return m_diagnostics; }
    // The bar the module builds from the text, made when first asked for: the check itself
    // needs no table of the entries. Of a text larger than the module reads, its error bar.
    const BarModel &model() const;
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
    using Member = JsonMembers::Member;
    struct Image
    {
        ImageFile::Image file;
        bool absolute = false;
        bool climbs = false; // out of the image folder, with "../"
    };

    void start();
    // The bar of the text, whatever its size.
    const BarModel &textModel() const;
    void reportTheModulesBound(const QByteArray &text);
    // check(text), with a caller's index of text and the copies Qt keeps, or empty ones.
    Result checkText(const QByteArray &text, const QVector<Member> &top, const QVector<int> &kept);
    // Checks text without a whole parse, if its form allows; false when it does not. given
    // and kept: the caller's index and copies, or empty to have them found here.
    bool checkPieces(const QByteArray &text, const QVector<Member> &given, const QVector<int> &kept);
    Result checkParsed(const QByteArray &text, const QJsonDocument &parsed, const QVector<Member> &top);
    void report(Diagnostic::Severity severity, int offset, const QStringList &path, const QString &text);
    void reportParseError(const QByteArray &text);
    // The name of a member, whether its scan made it or not.
    QString nameOf(const Member &member) const;
    // Whether two indexes of members say the same of each.
    static bool sameMembers(const QVector<Member> &a, const QVector<Member> &b);
    // Whether Qt, holding qtMembers of an object, keeps every one of members as it stands.
    static bool eachOnce(const QVector<Member> &members, int qtMembers);
    // The members that the module keeps, each name once, of an object's members in source
    // order; path: the object's.
    QVector<Member> lastCopies(QVector<Member> members, const QStringList &path);
    QJsonValue valueIn(const QJsonObject &object, const Member &member) const;
    // The value of a top-level member the module keeps.
    QJsonValue topValue(const Member &member);
    // copies: the copy Qt keeps of each of given, where a caller gave them.
    void checkTop(const QVector<Member> &given, const QVector<int> &copies);
    void checkKey(const Member &entry);
    // Whether the entry makes a button.
    bool checkEntry(const Member &entry);
    const ButtonInfoSchema::Field *fieldOf(const Member &member) const;
    void checkMember(const Member &entry, const Member &member, const QJsonValue &value);
    void checkShown(const Member &entry, const ButtonInfo &info, const QVector<Member> &members);
    void checkSeparator(const Member &member);
    const Image &imageState(const QString &name);
    // owner: the entry whose member names the image, or the separator member (member null).
    void checkImage(const Member &owner, const char *member, const QString &name, int offset);
    // kept: the top-level members kept; entries and shown: the indexes of entries and of
    // those that make buttons.
    void checkOrder(const QVector<Member> &kept, const QVector<int> &entries, const QVector<int> &shown);

    QString m_filePath;
    QDir m_imageDir;
    std::unique_ptr<JsonMembers> m_source;
    QJsonDocument m_parsed;
    QByteArray m_text;
    bool m_isParsed = false;
    // The module reads none of the text, which is checked all the same.
    bool m_beyondTheModulesBound = false;
    // Each value parsed on its own; and one of them that Qt does not take.
    bool m_pieces = false;
    bool m_piecesFailed = false;
    QJsonObject m_top;
    mutable BarModel m_model;
    mutable bool m_modelMade = true;
    // Entries as the module's table counts them, and those it makes buttons of.
    int m_entries = 0;
    int m_shown = 0;
    // Each entry taken from the module's own table, where keys Qt compares in ways that
    // cannot be followed stand.
    bool m_exact = false;
    QVector<Member> m_entryMembers;
    QVector<Diagnostic> m_diagnostics;
    Result m_result = Clean;
    bool m_imageDirReported = false;
    bool m_cutKeys = false;
    bool m_imageDirExists = false;
    QHash<QString, Image> m_images;
};
