#pragma once

#include "ButtonInfo.h"

#include <QJsonValue>
#include <QLatin1String>
#include <QMap>

#include <array>

class QJsonObject;

// The configuration file's vocabulary: member names, their fields and the conversions.
// The reader and the configuration checker both take their rules from here.
namespace ButtonInfoSchema {

template<int N>
constexpr QLatin1String latin1(const char (&text)[N])
{
    return QLatin1String(text, N - 1);
}

// The top-level member that names the separator image; every other one is a button entry.
inline constexpr QLatin1String separatorMember = latin1("separator");

// `used` with this value makes no button.
inline constexpr qint32 hiddenUsed = 2;

enum Action : qint32 {
    OpenGraph = 1,
    GoToNavigationNode = 2,
    StartExternProgram = 3,
};

// The signal a press emits for an action, or null for an action that emits nothing.
const char *signalName(qint32 opt);

// What a navigation entry's data reaches the host as: every "2" becomes "0".
QString navigationNode(const QString &data);

// A caption as it reads: "&&" is an ampersand, any other "&" marks the mnemonic.
QString spokenCaption(const QString &caption);

// Whether a text reads as nothing: empty, or white space only.
bool readsBlank(const QString &text);

// What a screen reader calls the button of an entry whose caption reads as nothing: its
// payload, else its icon's file name without the folder and the suffix, else its key; the
// first of them that does not read as nothing, else an empty text.
QString spokenName(const QString &key, const ButtonInfo &info);

// A caption far longer than any real one would take Qt's text layout seconds, or crash it:
// the bar shows it cut, with an ellipsis. The signals carry the whole name.
inline constexpr int captionLimit = 4096;

// The text a button shows for a caption.
QString shownCaption(const QString &name);

// The most buttons a bar has: it shows the first ones, and logs one ERROR record for the
// rest. Qt paints a widget's children by recursing once per child (a bar of 100,000 buttons
// overflows Qt 5's stack) and takes time that grows with the square of the children to
// delete them before its event loop has run; far above any real bar.
inline constexpr int buttonLimit = 10000;

// The caption's Alt letter (the character after its one "&" that is not "&&"), upper case,
// or a null character.
QChar mnemonicOf(const QString &caption);

enum class FieldType { Text, Number };

// A value of a number member that means something of its own: what an editor offers, with
// its meaning (the schema), and what Design's lists show. Texts are for tr() in the
// "ButtonInfoSchema" context.
struct Choice
{
    qint32 value;
    const char *title;
    const char *description;
};

inline constexpr std::array<Choice, 3> optChoices{{
    {OpenGraph, QT_TRANSLATE_NOOP("ButtonInfoSchema", "Open a display"),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "A press emits onGraphClicked with the caption and the payload.")},
    {GoToNavigationNode, QT_TRANSLATE_NOOP("ButtonInfoSchema", "Go to a navigation node"),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "A press emits onNavigationClicked with the caption and the payload, "
                                           "every \"2\" of which reaches the host as \"0\".")},
    {StartExternProgram, QT_TRANSLATE_NOOP("ButtonInfoSchema", "Start a program"),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "A press emits onExternClicked with the caption and the payload.")},
}};

inline constexpr std::array<Choice, 2> usedChoices{{
    {1, QT_TRANSLATE_NOOP("ButtonInfoSchema", "Shown"),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "The bar makes a button for the entry.")},
    {hiddenUsed, QT_TRANSLATE_NOOP("ButtonInfoSchema", "Hidden"),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "The bar makes no button for the entry.")},
}};

struct Field
{
    QLatin1String member;
    FieldType type;
    QString ButtonInfo::*text;
    qint32 ButtonInfo::*number;
    const char *description;
    // A number member's values of their own meaning, and what every other value means.
    const Choice *choices = nullptr;
    std::size_t choiceCount = 0;
    const char *otherChoice = nullptr;
    const char *otherTitle = nullptr;
};

// A button entry's members, in the order they are read.
inline constexpr std::array<Field, 7> fields{{
    {latin1("name"), FieldType::Text, &ButtonInfo::name, nullptr,
     "The button's caption; also the first argument of the signal a press emits."},
    {latin1("used"), FieldType::Number, nullptr, &ButtonInfo::used, "2 hides the entry: no button is made for it.",
     usedChoices.data(), usedChoices.size(),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "Any other whole number shows the entry, as 1 does; so does no \"used\"."),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "Shown")},
    {latin1("opt"), FieldType::Number, nullptr, &ButtonInfo::opt,
     "What a press emits: 1 onGraphClicked, 2 onNavigationClicked, 3 onExternClicked; any other value nothing.",
     optChoices.data(), optChoices.size(),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "Any other whole number, or no \"opt\": a press emits nothing."),
     QT_TRANSLATE_NOOP("ButtonInfoSchema", "Nothing")},
    {latin1("icon"), FieldType::Text, &ButtonInfo::icon, nullptr, "The icon's image file in back_pixmap."},
    {latin1("web"), FieldType::Number, nullptr, &ButtonInfo::web, "Kept with the entry; the bar does not use it."},
    {latin1("data"), FieldType::Text, &ButtonInfo::data, nullptr,
     "The second argument of the signal; for a navigation entry every \"2\" reaches the host as \"0\"."},
    {latin1("webData"), FieldType::Text, &ButtonInfo::webData, nullptr,
     "Kept with the entry; the bar does not use it."},
}};

// Members of a button entry that are numbers take 32-bit signed whole numbers.
inline constexpr double numberMinimum = -2147483648.0;
inline constexpr double numberMaximum = 2147483647.0;

// The field a member fills, or null for a member the reader ignores.
const Field *findField(const QString &member);

// Why a value does not convert as written; the field then takes its default.
enum class Mismatch {
    None,
    WrongType,  // not a JSON string (text) or not a JSON number (number)
    Fractional, // a number with a fraction part
    OutOfRange, // a whole number outside the 32-bit signed range
};

Mismatch mismatch(FieldType type, const QJsonValue &value);

// Where a value of the wrong type plainly means one of the right type, that one as JSON text:
// 2 for the string "2" of a number member, "5" for the number 5 of a text member; null
// where it does not.
QString meantValue(FieldType type, const QJsonValue &value);

// A text field takes a JSON string and is empty for anything else.
QString toText(const QJsonValue &value);

// A number field takes a whole number that fits 32 bits (2.0 counts) and is 0 otherwise.
qint32 toNumber(const QJsonValue &value);

// A button entry from its JSON value; a value that is not an object gives a default entry.
ButtonInfo toButtonInfo(const QJsonValue &entry);

// What a parsed file's top-level object configures: the separator image name and the
// button table. The reader and the checker both take a file's meaning from here.
struct Table
{
    QString separator;
    QMap<QString, ButtonInfo> entries;
};
Table toTable(const QJsonObject &top);

} // namespace ButtonInfoSchema
