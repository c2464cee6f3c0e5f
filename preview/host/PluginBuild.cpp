/*
 * Maps a module file into memory and walks its ELF section headers, without loading the module, to
 * find the Qt version its plugin metadata names. read() checks the file's offsets and sizes before
 * it follows them, then passes the section's bytes to fromHeader(), directly for Qt 5 or through
 * fromNote() for Qt 6. What cannot be read gives a default PluginBuild, with major 0.
 */
#include "PluginBuild.h"

#include <QFile>

#include <cstring>
#include <elf.h>

namespace {

// The first bytes of both metadata layouts: format version, Qt major, Qt minor.
PluginBuild fromHeader(const uchar *header, qint64 size, uchar formatVersion)
{
    PluginBuild build;
    if (size >= 3 && header[0] == formatVersion) {
        build.major = header[1];
        build.minor = header[2];
    }
    return build;
}

PluginBuild fromNote(const uchar *note, qint64 size)
{
    // Qt 6's note: owner "qt-project!", type 0x74510001, then the header.
    static const char owner[] = "qt-project!";
    constexpr quint32 qtMetaDataType = 0x74510001;
    while (size >= qint64(sizeof(Elf64_Nhdr))) {
        Elf64_Nhdr header;
        std::memcpy(&header, note, sizeof header);
        // Name and descriptor are each padded to 4 bytes: a descriptor of 5 takes 8, so after a
        // header of 12 and a name of 12 the next note starts 32 bytes on.
        const qint64 nameSize = (qint64(header.n_namesz) + 3) & ~qint64(3);
        const qint64 descSize = (qint64(header.n_descsz) + 3) & ~qint64(3);
        const qint64 total = qint64(sizeof header) + nameSize + descSize;
        // A note that claims more than is left ends the walk, before its name or descriptor is
        // touched.
        if (total > size)
            break;
        const uchar *name = note + sizeof header;
        if (header.n_type == qtMetaDataType && header.n_namesz == sizeof owner
            && std::memcmp(name, owner, sizeof owner) == 0)
            return fromHeader(name + nameSize, header.n_descsz, 1);
        note += total;
        size -= total;
    }
    return {};
}

} // namespace

PluginBuild PluginBuild::read(const QString &modulePath)
{
    QFile file(modulePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    const uchar *data = file.map(0, size);
    if (!data || size < qint64(sizeof(Elf64_Ehdr)) || std::memcmp(data, ELFMAG, SELFMAG) != 0
        || data[EI_CLASS] != ELFCLASS64)
        return {};
    Elf64_Ehdr elf;
    std::memcpy(&elf, data, sizeof elf);
    // e_shoff is compared with the size first, since the subtraction would wrap otherwise. With
    // e_shstrndx below e_shnum, the header of the name table lies within the checked table too.
    if (elf.e_shentsize != sizeof(Elf64_Shdr) || elf.e_shstrndx >= elf.e_shnum
        || elf.e_shoff > quint64(size) || elf.e_shnum > (quint64(size) - elf.e_shoff) / sizeof(Elf64_Shdr))
        return {};
    const auto section = [&](int index) {
        Elf64_Shdr header;
        std::memcpy(&header, data + elf.e_shoff + quint64(index) * sizeof header, sizeof header);
        return header;
    };
    // A SHT_NOBITS section takes no room in the file, so its offset and size describe no bytes to
    // read.
    const auto inFile = [&](const Elf64_Shdr &header) {
        return header.sh_type != SHT_NOBITS && header.sh_offset <= quint64(size)
            && header.sh_size <= quint64(size) - header.sh_offset;
    };
    const Elf64_Shdr names = section(elf.e_shstrndx);
    if (!inFile(names))
        return {};

    static const char magic[] = "QTMETADATA !";
    for (int i = 0; i < elf.e_shnum; ++i) {
        const Elf64_Shdr header = section(i);
        if (!inFile(header) || header.sh_name >= names.sh_size)
            continue;
        const char *name = reinterpret_cast<const char *>(data + names.sh_offset + header.sh_name);
        // A name may lack its terminating zero, so the length search stops where the name table
        // ends.
        const qint64 room = qint64(names.sh_size - header.sh_name);
        const uchar *content = data + header.sh_offset;
        const qint64 length = qint64(header.sh_size);
        if (qstrnlen(name, uint(room)) == 11 && std::strncmp(name, ".qtmetadata", 11) == 0
            && length > qint64(sizeof magic - 1) && std::memcmp(content, magic, sizeof magic - 1) == 0)
            return fromHeader(content + sizeof magic - 1, length - qint64(sizeof magic - 1), 0);
        if (qstrnlen(name, uint(room)) == 17 && std::strncmp(name, ".note.qt.metadata", 17) == 0)
            return fromNote(content, length);
    }
    return {};
}
