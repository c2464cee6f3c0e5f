#include "CFileUtil.h"

#include <climits>
#include <unistd.h>

namespace ovra_public {

std::string CFileUtil::getCurModuleDir()
{
    // /proc/self/exe names the host's image even when it was started through a symlink.
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<size_t>(length));
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    path.resize(slash == 0 ? 1 : slash);
    return path;
}

} // namespace ovra_public
