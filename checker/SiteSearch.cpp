#include "SiteSearch.h"

#include "NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct FolderId
{
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId &other) const { return device == other.device && inode == other.inode; }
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

    // Searches folder (shown as shown, named by the absolute, clean path absolute); ancestors
    // are the folders being searched above it. False when it was searched already.
    bool search(const QString &shown, const QString &absolute, std::vector<FolderId> &ancestors);

    int configurations = 0;
    int problems = 0;

private:
    void problem(const QString &path, Diagnostic::Kind kind, Diagnostic::Severity severity, const QString &text)
    {
        ++problems;
        m_found.append({path, true, kind, severity, text});
    }

    QVector<SiteSearch::Found> &m_found;
    std::vector<FolderId> m_searched;
};

bool Walk::search(const QString &shown, const QString &absolute, std::vector<FolderId> &ancestors)
{
    DIR *folder = ::opendir(NativePath::encode(absolute).constData());
    if (!folder) {
        problem(shown, Diagnostic::Kind::FolderUnreadable, Diagnostic::Error,
                SiteSearch::tr("cannot search the folder (%1): the configurations in it are not checked").arg(systemWord(errno)));
        return true;
    }
    struct stat own{};
    if (::fstat(::dirfd(folder), &own) == 0) {
        const FolderId id{own.st_dev, own.st_ino};
        if (std::find(m_searched.cbegin(), m_searched.cend(), id) != m_searched.cend()) {
            ::closedir(folder);
            return false;
        }
        m_searched.push_back(id);
        ancestors.push_back(id);
    }
    QVector<QByteArray> names;
    errno = 0;
    while (const dirent *entry = ::readdir(folder))
        names.append(QByteArray(entry->d_name));
    const int readError = errno;
    // The order of the search is the order of the names, whatever the file system's.
    std::sort(names.begin(), names.end());
    const QString prefix = shown.endsWith(QLatin1Char('/')) ? shown : shown + QLatin1Char('/');
    for (const QByteArray &name : qAsConst(names)) {
        if (name == "." || name == "..")
            continue;
        const QString text = NativePath::decode(name);
        const QString path = shown == QLatin1String(".") ? text : prefix + text;
        const QString absolutePath = absolute + QLatin1Char('/') + text;
        struct stat status{};
        if (::fstatat(::dirfd(folder), name.constData(), &status, 0) != 0) {
            const int error = errno;
            // A configuration that cannot be read is one the module cannot read: its check says
            // why. Anything else that leads nowhere is none of the search's business but a loop.
            if (SiteSearch::isConfiguration(absolute, text)) {
                ++configurations;
                m_found.append({path, false, Diagnostic::Kind::CannotRead, Diagnostic::Note, QString()});
            } else if (error == ELOOP) {
                problem(path, Diagnostic::Kind::LinkLoop, Diagnostic::Warning,
                        SiteSearch::tr("the link leads to itself (%1): nothing below it is searched").arg(systemWord(error)));
            }
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            if (SiteSearch::isConfiguration(absolute, text)) {
                ++configurations;
                m_found.append({path, false, Diagnostic::Kind::CannotRead, Diagnostic::Note, QString()});
            }
            continue;
        }
        if (name.startsWith('.'))
            continue;
        if (std::find(ancestors.cbegin(), ancestors.cend(), FolderId{status.st_dev, status.st_ino}) != ancestors.cend()) {
            problem(path, Diagnostic::Kind::LinkLoop, Diagnostic::Warning,
                    SiteSearch::tr("the link leads back to a folder above it: it is not searched again"));
            continue;
        }
        (void)search(path, absolutePath, ancestors);
    }
    ::closedir(folder);
    if (readError != 0)
        problem(shown, Diagnostic::Kind::FolderUnreadable, Diagnostic::Error,
                SiteSearch::tr("cannot search the folder to its end (%1): configurations in it may not be checked")
                    .arg(systemWord(readError)));
    if (own.st_ino != 0 && !ancestors.empty())
        ancestors.pop_back();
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
        std::vector<FolderId> ancestors;
        // A folder given twice, or below another given, is searched once.
        QString shown = path;
        while (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
            shown.chop(1);
        const bool searched = walk.search(shown, absolute, ancestors);
        if (searched && walk.configurations == configurations && walk.problems == problems) {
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
