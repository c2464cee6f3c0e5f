#pragma once

#include "OvraPublicExport.h"

#include <string>

namespace ovra_public {

class OVRA_PUBLIC_EXPORT CFileUtil
{
public:
    // Directory of the running process image, UTF-8, absolute, without a trailing slash.
    // Empty when the operating system does not tell.
    static std::string getCurModuleDir();
};

} // namespace ovra_public
