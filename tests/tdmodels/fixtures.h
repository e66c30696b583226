#pragma once

#include "tdlib/message_values.h"

#include <QJsonObject>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Fixture files of tests/tdmodels/fixtures: each maps a case name to one TDLib object.
namespace Fixtures {
QJsonObject file(const QString& fileName);
QJsonObject get(const QString& fileName, const QString& name);
// The object parsed from a JSON text (inline cases that are deliberately off-schema).
QJsonObject parse(const char* json);
// Each object with an "@type" whose fields or kinds differ from tdlib-types.d.ts, one line per fault.
// With `requireAll` false, required fields may be left out (fixtures that hold only what a rule reads).
QStringList schemaProblems(const QJsonValue& value, const QString& where = {}, bool requireAll = true);
// Entities as "Type@offset+length" (type without its "textEntityType" prefix), for compact expectations.
QStringList spans(const QList<MessageTextEntity>& entities);
} // namespace Fixtures
