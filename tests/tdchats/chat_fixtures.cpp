/*
 * Loads JSON fixtures from the source tree's tdchats/fixtures directory. file throws
 * std::runtime_error when the file cannot be opened, fails to parse or is not an object. get
 * rereads the whole file on every call and throws when the named case is absent or is not an
 * object.
 */
#include "chat_fixtures.h"

#include "support/test_paths.h"

#include <QFile>
#include <QJsonDocument>

#include <stdexcept>

namespace ChatFixtures {

QJsonObject file(const QString& fileName)
{
    QFile f(TestPaths::sourceDir() + QStringLiteral("/tdchats/fixtures/") + fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing fixture " + fileName.toStdString());
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        throw std::runtime_error("broken fixture " + fileName.toStdString());
    }
    return doc.object();
}

QJsonObject get(const QString& fileName, const QString& name)
{
    const QJsonValue v = file(fileName).value(name);
    if (!v.isObject()) {
        throw std::runtime_error("no case " + name.toStdString() + " in " + fileName.toStdString());
    }
    return v.toObject();
}

} // namespace ChatFixtures
