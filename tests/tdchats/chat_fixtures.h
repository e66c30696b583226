#pragma once

#include <QJsonObject>
#include <QString>

// Fixture files of tests/tdchats/fixtures: each maps a case name to one TDLib object.
namespace ChatFixtures {
QJsonObject file(const QString& fileName);
QJsonObject get(const QString& fileName, const QString& name);
} // namespace ChatFixtures
