#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace TdStandin {

// What the stand-in keeps in a client's "td.binlog": enough to come back signed in.
struct BinlogInfo
{
    qint64 userId = 0;
    qint32 dcId = 0;
    QByteArray authKey;
};

bool writeBinlog(const QString& path, const BinlogInfo& info);
std::optional<BinlogInfo> readBinlog(const QString& path);

const char* exportSessionString(const char* binlogPath, int32_t apiId, int32_t reserved, int64_t userId);
int32_t importSessionString(const char* session, const char* binlogPath);
const char* lastError();

} // namespace TdStandin
