#pragma once

#include <QByteArray>
#include <QString>

// File names as the system holds them: bytes, not always valid UTF-8. A byte that is not
// part of valid UTF-8 travels in a QString as a lone low surrogate (U+DC80 + byte), so that
// any name comes back to the same bytes and can be opened, and is shown escaped.
namespace NativePath {

// The name as text, losing nothing.
QString decode(const QByteArray &name);
// The bytes again; text without such surrogates as QFile::encodeName gives them.
QByteArray encode(const QString &name);
// The same for a command's word: words that are valid UTF-8 read as the locale reads them.
QString fromArgument(const char *word);
// A name as a word for another program of ours: its bytes percent-encoded, since QProcess
// would take a name that is not UTF-8 to other bytes; and the name again from such a word.
QString toEscapedWord(const QString &name);
QString fromEscapedWord(const QString &word);
// Whether name is text all through: it holds no byte that is not part of valid UTF-8.
bool isText(const QString &name);
// For text output on one line: control characters as \n, \t or \uXXXX, as keys are shown,
// format characters (a right-to-left override, which turns what follows around) and line
// and paragraph separators as \uXXXX too, and a byte that is not UTF-8 as \xNN.
QString display(const QString &name);

} // namespace NativePath
