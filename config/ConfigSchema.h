#pragma once

#include <QJsonObject>

namespace ConfigSchema {

// A JSON Schema (draft 2020-12) of ButtonGroupWidget.json, made from the configuration's
// member table, for editors that complete and check the file as it is typed.
QJsonObject document();

} // namespace ConfigSchema
