/*
 * Converts file names between raw bytes and QString and renders them for output. decode escapes
 * each byte that sequenceLength rejects, and encode, isText and display find those units again
 * through isEscapedByte, so both sides must agree on the range U+DC80 to U+DCFF. No state is kept
 * between calls.
 */
#include "NativePath.h"

#include <QFile>

namespace NativePath {

namespace {

constexpr ushort escapedByte = 0xDC00;

bool isEscapedByte(const QString &text, int i)
{
    const QChar c = text.at(i);
    // A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and its
    // second unit must not be read as byte 0x80.
    return c.unicode() >= escapedByte + 0x80 && c.unicode() <= escapedByte + 0xFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// Length of the valid UTF-8 sequence at data[i], or 0.
int sequenceLength(const QByteArray &data, int i)
{
    const auto byte = [&](int at) { return uchar(data.at(at)); };
    const uchar lead = byte(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    uint lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > data.size())
        return 0;
    // Keeps the lead's payload bits: for E2 82 AC the mask is 0x0F, and the code grows from 0x2 to
    // 0x82 to 0x20AC.
    uint code = lead & (0xFFu >> (length + 1));
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Surrogates are refused because ED B2 80 would otherwise decode to U+DC80, the escape of byte
    // 0x80.
    return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

} // namespace

QString decode(const QByteArray &name)
{
    QString text;
    int run = 0;
    for (int i = 0; i < name.size();) {
        const int length = sequenceLength(name, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // Flushes the valid bytes since run, then steps over one byte only, as the next may start
        // a valid sequence.
        text += QString::fromUtf8(name.constData() + run, i - run);
        text += QChar(ushort(escapedByte + uchar(name.at(i))));
        run = ++i;
    }
    return text + QString::fromUtf8(name.constData() + run, name.size() - run);
}

QByteArray encode(const QString &name)
{
    QByteArray bytes;
    int run = 0;
    for (int i = 0; i < name.size(); ++i) {
        if (!isEscapedByte(name, i))
            continue;
        bytes += QFile::encodeName(name.mid(run, i - run));
        bytes += char(name.at(i).unicode() - escapedByte);
        run = i + 1;
    }
    return bytes + QFile::encodeName(name.mid(run));
}

QString fromArgument(const char *word)
{
    const QByteArray bytes(word);
    // fromUtf8 turns invalid bytes into U+FFFD where decode gives surrogates, so the results match
    // only for valid UTF-8.
    return decode(bytes) == QString::fromUtf8(bytes) ? QString::fromLocal8Bit(bytes) : decode(bytes);
}

QString toEscapedWord(const QString &name)
{
    return QString::fromLatin1(encode(name).toPercentEncoding("/"));
}

QString fromEscapedWord(const QString &word)
{
    return decode(QByteArray::fromPercentEncoding(word.toLatin1()));
}

bool isText(const QString &name)
{
    for (int i = 0; i < name.size(); ++i) {
        if (isEscapedByte(name, i))
            return false;
    }
    return true;
}

QString display(const QString &name)
{
    QString shown;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // At least 0x80, so always two hex digits: U+DCE9 shows as \xE9.
        if (isEscapedByte(name, i))
            shown += QLatin1String("\\x") + QString::number(c.unicode() - escapedByte, 16).toUpper();
        else if (c == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                 || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace NativePath
