#pragma once

#include <QByteArray>

#include <memory>
#include <optional>

// A reference to a TDLib file that can be downloaded and shown. The thumbnail is shared, not copied,
// because the same preview travels with the message, its album and its link preview.
struct TdFileRef {
    qint64 id = 0;                                  // TDLib file id; 0 when only a mini-thumbnail is carried
    std::optional<QByteArray> miniThumb;            // decoded tiny JPEG drawn blurred until the file arrives
    std::shared_ptr<const TdFileRef> thumbnail;     // a smaller file to show first; never the same id
};

// The role of a member of a group or channel; the order is the sort order of member lists.
enum class MemberRole { owner, admin, member };
