#pragma once

#include <QCoreApplication>
#include "JsonMembers.h"

#include <memory>

class Findings;
class ImageRulesPrivate;
class QDir;
class ValueSource;

// What the module makes of the images a configuration names, in its image folder: each image
// looked at once, as the module looks at it (the header only, nothing decoded), however many
// entries name it.
class ImageRules
{
    Q_DECLARE_TR_FUNCTIONS(ImageRules)

public:
    ImageRules(const ValueSource &values, Findings &findings, const QDir &imageDir);
    ~ImageRules();
    ImageRules(const ImageRules &) = delete;
    ImageRules &operator=(const ImageRules &) = delete;

    // The image name that stands at offset. owner: the entry whose member names it, or the
    // separator member (member null).
    void check(const JsonMembers::Member &owner, const char *member, const QString &name, int offset);

private:
    std::unique_ptr<ImageRulesPrivate> d;
};
