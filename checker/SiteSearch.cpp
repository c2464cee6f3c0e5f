#include "SiteSearch.h"

#include "NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

struct FolderId
{
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId &other) const { return device == other.device && inode == other.inode; }
    bool operator<(const FolderId &other) const
    {
        return device < other.device || (device == other.device && inode < other.inode);
    }
};

bool isFolder(const QString &absolute)
{
    struct stat status{};
    return ::stat(NativePath::encode(absolute).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString systemWord(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class Walk
{
public:
    explicit Walk(QVector<SiteSearch::Found> &found)
        : m_found(found)
    {
    }

    // Searches folder and the folders below it (shown as shown, named by the absolute, clean
    // path absolute), one at a time: a stack, not a recursion, however deep the tree. False
    // when it was searched already.
    bool search(const QString &shown, const QString &absolute);

    int configurations = 0;
    int problems = 0;

private:
    // A folder being searched: its names, the next one to look at, and its id.
    struct Folder
    {
        QString shown;
        QString absolute;
        QVector<QByteArray> names;
        int next = 0;
        bool known = false;
        FolderId id{};
        int readError = 0;
    };

    // Reads folder's names onto the stack; false when it was searched already.
    bool enter(const QString &shown, const QString &absolute);
    // Looks at name in the folder on top of the stack.
    void look(const QByteArray &name);

    void problem(const QString &path, Diagnostic::Kind kind, Diagnostic::Severity severity, const QString &text)
    {
        ++problems;
        m_found.append({path, true, kind, severity, text});
    }

    void configuration(const QString &path)
    {
        ++configurations;
        m_found.append({path, false, Diagnostic::Kind::CannotRead, Diagnostic::Note, QString()});
    }

    QVector<SiteSearch::Found> &m_found;
    // Of a large tree, many thousands: looked up by id, not one by one.
    std::set<FolderId> m_searched;
    std::vector<Folder> m_stack;
};

bool Walk::enter(const QString &shown, const QString &absolute)
{
    DIR *folder = ::opendir(NativePath::encode(absolute).constData());
    if (!folder) {
        problem(shown, Diagnostic::Kind::FolderUnreadable, Diagnostic::Error,
                SiteSearch::tr("cannot search the folder (%1): the configurations in it are not checked").arg(systemWord(errno)));
        return true;
    }
    Folder entered{shown, absolute, {}, 0, false, {}, 0};
    QVector<QByteArray> names;
    struct stat own{};
    if (::fstat(::dirfd(folder), &own) == 0) {
        entered.known = true;
        entered.id = FolderId{own.st_dev, own.st_ino};
        if (!m_searched.insert(entered.id).second) {
            ::closedir(folder);
            return false;
        }
    }
    errno = 0;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    entered.readError = errno;
    ::closedir(folder);
    // The order of the search is the order of the names, whatever the file system's.
    std::sort(names.begin(), names.end());
    entered.names = names;
    m_stack.push_back(entered);
    return true;
}

void Walk::look(const QByteArray &name)
{
    const Folder &folder = m_stack.back();
    const QString text = NativePath::decode(name);
    const QString path = folder.shown == QLatin1String(".")
        ? text
        : (folder.shown.endsWith(QLatin1Char('/')) ? folder.shown : folder.shown + QLatin1Char('/')) + text;
    const QString absolutePath = folder.absolute + QLatin1Char('/') + text;
    const bool isConfiguration = SiteSearch::isConfiguration(folder.absolute, text);
    struct stat status{};
    if (::stat(NativePath::encode(absolutePath).constData(), &status) != 0) {
        const int error = errno;
        // A configuration that cannot be read is one the module cannot read: its check says
        // why. Anything else that leads nowhere is none of the search's business but a loop.
        if (isConfiguration)
            configuration(path);
        else if (error == ELOOP)
            problem(path, Diagnostic::Kind::LinkLoop, Diagnostic::Warning,
                    SiteSearch::tr("the link leads to itself (%1): nothing below it is searched").arg(systemWord(error)));
        return;
    }
    if (!S_ISDIR(status.st_mode)) {
        if (isConfiguration)
            configuration(path);
        return;
    }
    if (name.startsWith('.'))
        return;
    const FolderId id{status.st_dev, status.st_ino};
    const bool above = std::any_of(m_stack.cbegin(), m_stack.cend(), [&](const Folder &f) { return f.known && f.id == id; });
    if (above) {
        problem(path, Diagnostic::Kind::LinkLoop, Diagnostic::Warning,
                SiteSearch::tr("the link leads back to a folder above it: it is not searched again"));
        return;
    }
    (void)enter(path, absolutePath);
}

bool Walk::search(const QString &shown, const QString &absolute)
{
    if (!enter(shown, absolute))
        return false;
    while (!m_stack.empty()) {
        Folder &folder = m_stack.back();
        if (folder.next < folder.names.size()) {
            const QByteArray name = folder.names.at(folder.next++);
            look(name);
            continue;
        }
        if (folder.readError != 0)
            problem(folder.shown, Diagnostic::Kind::FolderUnreadable, Diagnostic::Error,
                    SiteSearch::tr("cannot search the folder to its end (%1): configurations in it may not be checked")
                        .arg(systemWord(folder.readError)));
        m_stack.pop_back();
    }
    return true;
}

QByteArray sortKey(const QString &path)
{
    return NativePath::encode(path);
}

} // namespace

SiteSearch::SiteSearch(const QStringList &paths)
{
    QVector<Found> found;
    Walk walk(found);
    for (const QString &path : paths) {
        const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
        if (!isFolder(absolute)) {
            found.append({path, false, Diagnostic::Kind::CannotRead, Diagnostic::Note, QString()});
            continue;
        }
        m_searchedFolders = true;
        const int configurations = walk.configurations;
        const int problems = walk.problems;
        // A folder given twice, or below another given, is searched once.
        QString shown = path;
        while (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
            shown.chop(1);
        bool empty = false;
        if (walk.search(shown, absolute)) {
            empty = walk.configurations == configurations && walk.problems == problems;
        } else {
            // Searched already, as part of another path: named itself, it still gets its finding.
            QVector<Found> again;
            Walk alone(again);
            (void)alone.search(shown, absolute);
            empty = alone.configurations == 0 && alone.problems == 0;
        }
        if (empty) {
            found.append({path, true, Diagnostic::Kind::NoConfiguration, Diagnostic::Warning,
                            tr("no configuration in this folder (looked for data/model/ButtonGroupWidget.json and "
                               "model/*.json beside back_pixmap/)")});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found &a, const Found &b) { return sortKey(a.path) < sortKey(b.path); });
    // The same path found twice is checked once; a finding about a path stays beside it.
    const auto same = [](const Found &a, const Found &b) {
        return a.path == b.path && a.problem == b.problem && a.kind == b.kind;
    };
    found.erase(std::unique(found.begin(), found.end(), same), found.end());
    // A path named itself is checked as a configuration, and that check is its one finding:
    // what a search of another path said of it (a link that leads to itself) is not repeated.
    std::set<QString> checked;
    for (const Found &f : std::as_const(found)) {
        if (!f.problem)
            checked.insert(f.path);
    }
    found.erase(std::remove_if(found.begin(), found.end(), [&](const Found &f) { return f.problem && checked.count(f.path) > 0; }),
                found.end());
    m_found = found;
}

bool SiteSearch::isConfiguration(const QString &folder, const QString &name)
{
    const QFileInfo model(folder);
    if (model.fileName() != QLatin1String("model") || !name.endsWith(QLatin1String(".json")))
        return false;
    const QString site = model.path();
    if (name == QLatin1String("ButtonGroupWidget.json") && QFileInfo(site).fileName() == QLatin1String("data"))
        return true;
    return isFolder(site + QStringLiteral("/back_pixmap"));
}
