#include "BarSummary.h"

#include "BarModel.h"
#include "PreviewHost.h"
#include "Quoted.h"
#include "RegularFile.h"

#include <QHash>

namespace BarSummary {

namespace {

void printUndrawable(PreviewHost &host, const QString &characters)
{
    if (!characters.isEmpty())
        host.print(QStringLiteral("fonts: no installed font draws %1: the bar shows boxes for them, and so may a host "
                                  "machine without such a font")
                       .arg(quoted(characters)));
}

// What the file says of the bar's button under key, which is normally the one at the same
// position; nothing when the file has no such button.
class FileButtons
{
public:
    explicit FileButtons(const BarModel &file)
        : m_file(file)
    {
    }

    const BarButton *find(int position, const QString &key)
    {
        if (position < m_file.buttons.size() && m_file.buttons.at(position).key == key)
            return &m_file.buttons.at(position);
        if (m_byKey.isEmpty()) {
            m_byKey.reserve(int(m_file.buttons.size()));
            for (int i = 0; i < m_file.buttons.size(); ++i)
                m_byKey.insert(m_file.buttons.at(i).key, i);
        }
        const auto found = m_byKey.constFind(key);
        return found == m_byKey.cend() ? nullptr : &m_file.buttons.at(*found);
    }

private:
    const BarModel &m_file;
    QHash<QString, int> m_byKey;
};

} // namespace

void print(PreviewHost &host, const BarModel &file, Detail detail)
{
    if (!host.bar())
        return;
    const BarSnapshot bar = host.snapshot();
    const QString missing = host.undrawable();
    if (bar.errorBar) {
        host.print(QStringLiteral("error bar: %1 (the configuration could not be read; try: bgw-preview check)")
                       .arg(quoted(bar.buttons.isEmpty() ? QString() : bar.buttons.constFirst().caption)));
        printUndrawable(host, missing);
        return;
    }
    // Every entry the file holds is a button, hidden, or beyond the most buttons a bar takes.
    const auto hidden = file.entries.size() - file.buttons.size() - file.cut;
    host.print(QStringLiteral("bar: %1 %2, %3 hidden, %4separator %5")
                   .arg(bar.buttons.size())
                   .arg(bar.buttons.size() == 1 ? QStringLiteral("button") : QStringLiteral("buttons"))
                   .arg(hidden)
                   .arg(file.cut > 0 ? QStringLiteral("%1 beyond the bar's bound, ").arg(file.cut) : QString(),
                        quoted(file.separator)));
    if (detail == Detail::Bar) {
        printUndrawable(host, missing);
        return;
    }
    FileButtons buttons(file);
    for (const BarSnapshot::Button &button : bar.buttons) {
        const BarButton *said = buttons.find(button.position, button.key);
        const QString action = said && !said->signal.isEmpty() ? said->signal : QStringLiteral("none");
        host.print(QStringLiteral("button %1 id=%2 key=%3 caption=%4 action=%5 payload=%6")
                       .arg(button.position)
                       .arg(button.id)
                       .arg(quoted(button.key), quoted(button.caption), action, quoted(said ? said->payload : QString())));
    }
    printUndrawable(host, missing);
}

void print(PreviewHost &host, const QString &moduleFile, Detail detail)
{
    // Read as the module reads it: a regular file, no more than it takes; else nothing, which
    // makes the module's error bar.
    QByteArray text;
    QString problem;
    if (!RegularFile::read(moduleFile, &text, &problem, RegularFile::configurationLimit))
        text.clear();
    print(host, BarModel::fromText(text), detail);
}

} // namespace BarSummary
