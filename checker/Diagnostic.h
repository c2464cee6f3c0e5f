#pragma once

#include <QCoreApplication>
#include <QLatin1String>
#include <QString>
#include <QStringList>

// One finding of the checker.
struct Diagnostic
{
    Q_DECLARE_TR_FUNCTIONS(Diagnostic)

public:
    enum Severity { Error, Warning, Note };

    // What a finding is about, whatever its words say: a report that names its rules goes by
    // the kind's id, which stays as it is once given.
    enum class Kind {
        CannotRead,
        TooLarge,
        EmptyFile,
        ParseError,
        ParseHint,
        TopLevelArray,
        NulInKey,
        UnsureKeyOrder,
        DuplicateKey,
        NoEntries,
        AllHidden,
        SeparatorNotAString,
        SchemaEntry,
        EmptyKey,
        SeparatorMisspelt,
        EntryNotAnObject,
        UnknownMember,
        WrongType,
        FractionalNumber,
        OutOfRange,
        HiddenEntry,
        EmptyButton,
        NoCaption,
        LongCaption,
        NoSignal,
        NoPayload,
        PayloadRewritten,
        NoIcon,
        NoImageFolder,
        AbsoluteImagePath,
        ImageOutsideFolder,
        ImageMissing,
        ImageUnreachable,
        ImageNotAFile,
        ImageEmpty,
        ImageTooLarge,
        NotAnImage,
        KeysOrderedAsText,
        ImageRefersToFiles,
        TooManyButtons,
        SharedAltLetter,
        // Of a search of folders, about a path instead of a configuration.
        FolderUnreadable,
        LinkLoop,
        NoConfiguration,
    };
    // Every kind, for a report that lists them all.
    static constexpr int kindCount = int(Kind::NoConfiguration) + 1;

    Kind kind = Kind::CannotRead;
    Severity severity = Note;
    int line = 0;   // 0 when the finding is about the file as a whole
    int column = 0; // in characters
    QStringList path; // the member it is about, outermost first: {"2", "used"}
    QString text;

    // "error", "warning", "note", in the reader's language; severityId is the same in every
    // language, for what a program reads.
    static QString severityName(Severity severity);
    static QLatin1String severityId(Severity severity);
    // The kind's id, as "duplicate-key".
    static QLatin1String kindId(Kind kind);
    // "2".used, the way a member's path is written in messages.
    static QString pathText(const QStringList &path);
};

// Moved in memory as its lists grow, not copied: a large file has a hundred thousand.
Q_DECLARE_TYPEINFO(Diagnostic, Q_MOVABLE_TYPE);
