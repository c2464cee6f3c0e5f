#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FolderLock;
class QWidget;

// A save in the window never waits inside the write for another program's save: the
// writers' locks of the folders it writes in are taken first, while the window's event loop
// runs. Where another program holds one, a dialog says who and that Save goes on once it is
// done, and Cancel gives up. The locks are shared with the thread, so the save then made
// joins them, and are released when the object goes.
class SaveWait
{
public:
    explicit SaveWait(QWidget *parent);
    ~SaveWait();
    SaveWait(const SaveWait &) = delete;
    SaveWait &operator=(const SaveWait &) = delete;

    // Takes the locks of the folders that hold files (or would: a file need not exist);
    // false when the author cancelled, with what was waited for in why. A folder that
    // cannot be opened is left to the save, which says why it cannot write there.
    [[nodiscard]] bool take(const QStringList &files, QString *why);
    // Whether another program had a lock when take() came to it.
    bool waited() const { return m_waited; }
    void release();

private:
    QWidget *m_parent;
    std::vector<std::unique_ptr<FolderLock>> m_locks;
    bool m_waited = false;
};
