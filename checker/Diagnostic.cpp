/*
 * Turns the parts of a finding into words: its severity and kind into names, its member path into
 * one string. The severity has two forms, one passed through tr() for people and one fixed for
 * programs, and the two switches must stay in step. Nothing here keeps state, so the functions can
 * be called in any order.
 */
#include "Diagnostic.h"

#include "Quoted.h"

QString Diagnostic::severityName(Severity severity)
{
    // No default label, so a compiler that checks switches over enums can point out a severity
    // added without a name.
    switch (severity) {
    case Error: return tr("error");
    case Warning: return tr("warning");
    case Note: break;
    }
    // Note leaves the switch to end here, as would a number outside the enum, so the result is
    // never empty.
    return tr("note");
}

// The result only points at a string literal, which lives as long as the program, so callers may
// keep it without copying.
QLatin1String Diagnostic::severityId(Severity severity)
{
    switch (severity) {
    case Error: return QLatin1String("error");
    case Warning: return QLatin1String("warning");
    case Note: break;
    }
    return QLatin1String("note");
}

QLatin1String Diagnostic::kindId(Kind kind)
{
    // A new kind needs its case here as well as its enumerator: without one it still compiles, but
    // is reported as "unknown".
    switch (kind) {
    case Kind::CannotRead: return QLatin1String("cannot-read");
    case Kind::TooLarge: return QLatin1String("too-large");
    case Kind::EmptyFile: return QLatin1String("empty-file");
    case Kind::ParseError: return QLatin1String("parse-error");
    case Kind::ParseHint: return QLatin1String("parse-hint");
    case Kind::TopLevelArray: return QLatin1String("top-level-array");
    case Kind::NulInKey: return QLatin1String("nul-in-key");
    case Kind::UnsureKeyOrder: return QLatin1String("unsure-key-order");
    case Kind::DuplicateKey: return QLatin1String("duplicate-key");
    case Kind::NoEntries: return QLatin1String("no-entries");
    case Kind::AllHidden: return QLatin1String("all-hidden");
    case Kind::SeparatorNotAString: return QLatin1String("separator-not-a-string");
    case Kind::SchemaEntry: return QLatin1String("schema-entry");
    case Kind::EmptyKey: return QLatin1String("empty-key");
    case Kind::SeparatorMisspelt: return QLatin1String("separator-misspelt");
    case Kind::EntryNotAnObject: return QLatin1String("entry-not-an-object");
    case Kind::UnknownMember: return QLatin1String("unknown-member");
    case Kind::WrongType: return QLatin1String("wrong-type");
    case Kind::FractionalNumber: return QLatin1String("fractional-number");
    case Kind::OutOfRange: return QLatin1String("out-of-range");
    case Kind::HiddenEntry: return QLatin1String("hidden-entry");
    case Kind::EmptyButton: return QLatin1String("empty-button");
    case Kind::NoCaption: return QLatin1String("no-caption");
    case Kind::LongCaption: return QLatin1String("long-caption");
    case Kind::NoSignal: return QLatin1String("no-signal");
    case Kind::NoPayload: return QLatin1String("no-payload");
    case Kind::PayloadRewritten: return QLatin1String("payload-rewritten");
    case Kind::NoIcon: return QLatin1String("no-icon");
    case Kind::NoImageFolder: return QLatin1String("no-image-folder");
    case Kind::AbsoluteImagePath: return QLatin1String("absolute-image-path");
    case Kind::ImageOutsideFolder: return QLatin1String("image-outside-folder");
    case Kind::ImageMissing: return QLatin1String("image-missing");
    case Kind::ImageUnreachable: return QLatin1String("image-unreachable");
    case Kind::ImageNotAFile: return QLatin1String("image-not-a-file");
    case Kind::ImageEmpty: return QLatin1String("image-empty");
    case Kind::ImageTooLarge: return QLatin1String("image-too-large");
    case Kind::NotAnImage: return QLatin1String("not-an-image");
    case Kind::KeysOrderedAsText: return QLatin1String("keys-ordered-as-text");
    // This id and that of NoConfiguration are worded differently from their enumerators, so ids
    // cannot be derived from the names.
    case Kind::FolderUnreadable: return QLatin1String("folder-cannot-be-searched");
    case Kind::LinkLoop: return QLatin1String("link-loop");
    case Kind::NoConfiguration: return QLatin1String("no-configuration-found");
    case Kind::ImageRefersToFiles: return QLatin1String("image-refers-to-files");
    case Kind::TooManyButtons: return QLatin1String("too-many-buttons");
    case Kind::SharedAltLetter: return QLatin1String("shared-alt-letter");
    }
    // Reached only by a value that has no case above.
    return QLatin1String("unknown");
}

QString Diagnostic::pathText(const QStringList &path)
{
    // value(0) gives an empty string for an empty path, where at(0) would be out of bounds. Only
    // this outermost name goes through quoted().
    QString text = quoted(path.value(0));
    // Later names are added as they are, each after a dot: {"1", "icon"} runs the loop once and
    // adds .icon.
    for (int i = 1; i < path.size(); ++i)
        text += QLatin1Char('.') + path.at(i);
    return text;
}
