/*
 * Provides one shared, default-built attachment for contents without media.
 */
#include "tdlib/media_attachment.h"

const MediaAttachment& MediaAttachment::empty()
{
    static const MediaAttachment none;
    return none;
}
