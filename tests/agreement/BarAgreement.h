#pragma once

#include <QByteArray>
#include <QString>

// Builds a real bar from bytes, with the module's own reader and widget code, and compares
// it with what the checker says of the same bytes: the entries, the buttons in bar order,
// the separators, what every press emits, and where the checker's text scanner finds each
// entry. The bytes are written where the module reads its configuration, so the data tree
// of the running program must exist.
//
// Returns an empty text when the two agree, else what differs.
QString barDisagreement(const QByteArray &bytes);
