#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace TdStandin {

// One schema violation: where in the object, and what is wrong with it.
struct SchemaProblem
{
    QString path;
    QString problem;
};

// The TDLib schema compiled from tdlib-types.d.ts: constructors, functions and unions with
// their fields. It checks requests the way TDLib parses them (and notes what TDLib would
// silently ignore), checks the stand-in's own output, and fills required fields with defaults.
class TdSchema
{
public:
    struct Field
    {
        std::string name;
        bool optional = false;
        std::string type;
    };
    struct Class
    {
        std::string name;
        bool isFunction = false;
        std::string result;
        std::vector<Field> fields;
    };

    static const TdSchema& shared();

    const Class* find(const QString& name) const;
    bool isFunction(const QString& name) const;
    bool isUnion(const std::string& name) const { return _unions.count(name) > 0; }
    const std::vector<std::string>* unionMembers(const std::string& name) const;

    // Checks a request as TDLib's JSON parser would. Returns TDLib's parse error text when TDLib
    // would reject it; `problems` also collects what TDLib ignores (unknown fields).
    std::optional<QString> checkRequest(const QJsonObject& request, std::vector<SchemaProblem>& problems) const;
    // Checks an object the stand-in sends: every field known, every required field present.
    void checkOutput(const QJsonObject& object, std::vector<SchemaProblem>& problems) const;
    // Adds defaults for missing required fields of `type`, recursively.
    QJsonObject complete(const QString& type, QJsonObject object) const;

private:
    TdSchema();
    std::optional<QString> checkInputValue(const std::string& type, const QJsonValue& value, const QString& path,
                                           std::vector<SchemaProblem>& problems) const;
    std::optional<QString> checkInputObject(const std::string& expected, const QJsonObject& object, const QString& path,
                                            std::vector<SchemaProblem>& problems, bool isTop) const;
    void checkOutputValue(const std::string& type, const QJsonValue& value, const QString& path,
                          std::vector<SchemaProblem>& problems) const;
    bool accepts(const std::string& expected, const std::string& actual) const;
    QJsonValue defaultValue(const std::string& type, int depth) const;
    QJsonObject completeObject(const std::string& type, QJsonObject object, int depth) const;

    std::unordered_map<std::string, Class> _classes;
    std::unordered_map<std::string, std::vector<std::string>> _unions;
};

} // namespace TdStandin
