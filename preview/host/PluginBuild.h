#pragma once

#include <QString>

// Which Qt a plugin module was built for, read from the metadata that moc writes into the
// file: Qt 5 in the ELF section ".qtmetadata", Qt 6 in the ELF note ".note.qt.metadata".
// Qt 5's loader says only "Failed to extract plugin meta data" of a Qt 6 module.
struct PluginBuild
{
    static PluginBuild read(const QString &modulePath);

    int major = 0; // 0 when the file holds no plugin metadata that this reader knows
    int minor = 0;

    bool isKnown() const { return major > 0; }
    QString version() const { return QStringLiteral("%1.%2").arg(major).arg(minor); }
};
