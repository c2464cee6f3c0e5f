// Writes the configuration's JSON Schema, as `bgw-preview schema` prints it, to the file
// named: bgw-schema-file <output>
#include "ConfigSchema.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: bgw-schema-file <output>\n";
        return 2;
    }
    QSaveFile file(QFile::decodeName(argv[1]));
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(QJsonDocument(ConfigSchema::document()).toJson(QJsonDocument::Indented)) >= 0
                         && file.commit();
    if (!written) {
        err << "bgw-schema-file: " << file.fileName() << ": " << file.errorString() << '\n';
        return 1;
    }
    return 0;
}
