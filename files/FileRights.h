#pragma once

#include <QString>

#include <sys/types.h>
#include <vector>

// Another user's file-system rights on the calling thread, for as long as the object lives:
// root saving a file in a folder that its owner may write works with the owner's rights, so
// that no link or rename the owner makes can lead the save to a file the owner could not
// write. The real and effective ids stay root's; only the thread's file-system ids and
// groups change, and they come back when the object goes.
class FileRights
{
public:
    FileRights() = default;
    ~FileRights();
    FileRights(const FileRights &) = delete;
    FileRights &operator=(const FileRights &) = delete;

    // Takes uid's rights (its group and groups from the user data base, else gid alone).
    [[nodiscard]] bool adopt(uid_t uid, gid_t gid, QString *error);
    // Back to the thread's own rights for a step that needs them (a fchown), and again.
    void suspend();
    [[nodiscard]] bool resume(QString *error);

    bool adopted() const { return m_adopted; }

    // The user whose rights a save of a file in folder should take, if not this process's own:
    // only for root, and only where that user may write in the folder.
    [[nodiscard]] static bool writerOf(const struct stat &folder, const struct stat *entry, uid_t *uid, gid_t *gid);

private:
    [[nodiscard]] bool apply(QString *error);
    void restore();

    bool m_adopted = false;
    bool m_active = false;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    std::vector<gid_t> m_groups;
    std::vector<gid_t> m_ownGroups;
};
