#include "ImageRules.h"

#include "Findings.h"
#include "ImageFile.h"
#include "NativePath.h"
#include "Quoted.h"
#include "Spelling.h"
#include "ValueSource.h"

#include <QDir>
#include <QHash>

#include <optional>

namespace {

struct Image
{
    ImageFile::Image file;
    bool absolute = false;
    bool climbs = false; // out of the image folder, with "../"
};

} // namespace

class ImageRulesPrivate
{
public:
    ImageRulesPrivate(const ValueSource &valueSource, Findings &found, const QDir &folder)
        : values(valueSource)
        , findings(found)
        , imageDir(folder)
        , imageDirExists(folder.exists())
    {
    }

    const Image &look(const QString &name);
    // The file of the image folder that name may be a slip for; empty where none is.
    QString meant(const QString &name);

    const ValueSource &values;
    Findings &findings;
    const QDir imageDir;
    const bool imageDirExists;
    bool imageDirReported = false;
    QHash<QString, Image> images;
    // The folder's files, listed when a name is first missing.
    std::optional<QStringList> files;
};

QString ImageRulesPrivate::meant(const QString &name)
{
    // A name with a folder in it is not guessed at: the slip may be in the folder.
    if (name.contains(QLatin1Char('/')))
        return QString();
    if (!files)
        files = imageDir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return Spelling::closest(name, *files);
}

const Image &ImageRulesPrivate::look(const QString &name)
{
    const auto known = images.constFind(name);
    if (known != images.constEnd())
        return *known;
    Image image;
    // The module's own look: the header only, nothing decoded.
    image.file = ImageFile::header(imageDir.absoluteFilePath(name));
    image.absolute = QDir::isAbsolutePath(name);
    const QString clean = QDir::cleanPath(name);
    image.climbs = clean == QLatin1String("..") || clean.startsWith(QLatin1String("../"));
    return *images.insert(name, image);
}

ImageRules::ImageRules(const ValueSource &values, Findings &findings, const QDir &imageDir)
    : d(std::make_unique<ImageRulesPrivate>(values, findings, imageDir))
{
}

ImageRules::~ImageRules() = default;

void ImageRules::check(const JsonMembers::Member &owner, const char *member, const QString &name, int offset)
{
    using Kind = Diagnostic::Kind;
    // Paths and texts are made only for what is reported.
    const auto path = [&] {
        return member ? QStringList{d->values.nameOf(owner), QLatin1String(member)} : QStringList{d->values.nameOf(owner)};
    };
    // The image a finding is about, then its name: "1".icon "a.png", or the separator image.
    const auto what = [&] {
        return member ? Diagnostic::pathText(path()) + QLatin1Char(' ') + quoted(name)
                      : ImageRules::tr("separator image %1").arg(quoted(name));
    };
    if (!d->imageDirExists) {
        // One word for the folder says it all; a line per image would bury the rest.
        if (!d->imageDirReported) {
            d->findings.add(Kind::NoImageFolder, Diagnostic::Warning, offset, path(),
                            ImageRules::tr("the image folder %1 does not exist: no icon or separator image is shown")
                                .arg(NativePath::display(d->imageDir.absolutePath())));
        }
        d->imageDirReported = true;
        return;
    }
    const Image &look = d->look(name);
    // Names that reach out of the image folder work, but the bar then depends on files that
    // no one looks for there.
    if (look.absolute) {
        d->findings.add(Kind::AbsoluteImagePath, Diagnostic::Warning, offset, path(),
                        ImageRules::tr("%1 is an absolute path: the module takes it as it stands, not from the image folder")
                            .arg(what()));
    } else if (look.climbs) {
        d->findings.add(Kind::ImageOutsideFolder, Diagnostic::Warning, offset, path(),
                        ImageRules::tr("%1 climbs out of the image folder with \"../\"").arg(what()));
    }
    const auto file = [&] { return NativePath::display(d->imageDir.absoluteFilePath(name)); };
    const ImageFile::Image &image = look.file;
    switch (image.state) {
    case ImageFile::State::Readable:
        break;
    case ImageFile::State::Missing: {
        const QString meant = d->meant(name);
        d->findings.add(Kind::ImageMissing, Diagnostic::Warning, offset, path(),
                        meant.isEmpty() ? ImageRules::tr("%1 does not exist (looked for %2)").arg(what(), file())
                                        : ImageRules::tr("%1 does not exist (looked for %2): did you mean %3?")
                                              .arg(what(), file(), quoted(meant)));
        break;
    }
    case ImageFile::State::Unreachable:
        d->findings.add(Kind::ImageUnreachable, Diagnostic::Warning, offset, path(),
                        ImageRules::tr("%1 cannot be looked for: its folder cannot be read (%2): the module shows no image for it")
                            .arg(what(), file()));
        break;
    case ImageFile::State::NotAFile:
        // Opening a FIFO blocks until a writer comes: a module that tried would hang the host.
        d->findings.add(Kind::ImageNotAFile, Diagnostic::Error, offset, path(),
                        ImageRules::tr("%1 is not a regular file (%2): the module shows no image for it").arg(what(), file()));
        break;
    case ImageFile::State::Empty:
        // Files of /proc say they are empty, and some block whoever reads them.
        d->findings.add(Kind::ImageEmpty, Diagnostic::Warning, offset, path(),
                        ImageRules::tr("%1 is empty (%2): the module shows no image for it").arg(what(), file()));
        break;
    case ImageFile::State::TooManyPixels:
        // A few kilobytes of file can decode to gigabytes.
        d->findings.add(Kind::ImageTooLarge, Diagnostic::Error, offset, path(),
                        ImageRules::tr("%1 would decode to %2 pixels (%3x%4), more than %5x%5 (%6): the module shows no "
                                       "image for it")
                            .arg(what())
                            .arg(image.pixels)
                            .arg(image.size.width())
                            .arg(image.size.height())
                            .arg(ImageFile::sideLimit)
                            .arg(file()));
        break;
    case ImageFile::State::RefersToFiles:
        // What an SVG names is read with none of the guards: a FIFO would hang the host, the
        // file itself would crash it.
        d->findings.add(Kind::ImageRefersToFiles, Diagnostic::Error, offset, path(),
                        ImageRules::tr("%1 is an SVG that refers to other files, or too large to look through (%2): the "
                                       "module shows no image for it; put what it shows into it as data: URIs")
                            .arg(what(), file()));
        break;
    case ImageFile::State::NotAnImage:
        d->findings.add(Kind::NotAnImage, Diagnostic::Warning, offset, path(),
                        ImageRules::tr("%1 cannot be read as an image (%2)").arg(what(), file()));
        break;
    }
}
