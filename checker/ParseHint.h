#pragma once

#include <QCoreApplication>
#include <QByteArray>
#include <QString>

// A guess at why a file does not parse, from the mistakes people make most when they write
// JSON by hand: a comment, a trailing comma, single quotes, an unquoted key, a missing comma,
// a missing colon or closing quote, a number with a leading zero, a "}" too many.
struct ParseHint
{
    Q_DECLARE_TR_FUNCTIONS(ParseHint)

public:
    // The first such mistake in text, found no later than errorOffset (where Qt's parser
    // stopped); an empty text when none is found.
    static ParseHint find(const QByteArray &text, int errorOffset);

    int offset = -1; // where the mistake stands
    QString text;
};
