/*
 * Tests TDParse's media readers on named cases in media.json and on inline JSON from
 * Fixtures::parse. Each test takes one kind of content: photos, video and animation, stickers,
 * documents, audio, locations, voice notes or checklists. It then checks which file ids the
 * resulting MediaAttachment or attachment value holds. idOf and thumbIdOf flatten optional
 * references to -1, so tables compare plain numbers. The last test feeds missing and mistyped
 * fields, expecting empty results except where a text field holds a number.
 */
#include "fixtures.h"

#include "tdlib/td_json.h"
#include "tdlib/td_parse_media.h"

#include <gmock/gmock.h>

namespace {

// Fixtures::get stops the run when the case is missing from media.json.
QJsonObject media(const char* name) { return Fixtures::get(QStringLiteral("media.json"), QLatin1String(name)); }

qint64 idOf(const std::optional<TdFileRef>& ref) { return ref ? ref->id : -1; }
// Also -1 when a reference exists but has no thumbnail.
qint64 thumbIdOf(const std::optional<TdFileRef>& ref) { return ref && ref->thumbnail ? ref->thumbnail->id : -1; }

} // namespace

TEST(MediaAttachment, PhotoBestSizeAndThumbnail)
{
    struct Row {
        const char* fixture;
        qint64 image;
        qint64 thumbnail;   // -1: none
        int width;
    };
    // The display file is 4 in every row but photo_equal_area, so these rows isolate which smaller
    // size becomes the thumbnail.
    const std::vector<Row> rows{
        {"photo_four_sizes", 4, 2, 1280},     // 320 is the largest size that fits 640
        {"photo_two_large", 4, 3, 1280},      // nothing fits: the smallest candidate
        {"photo_single", 4, -1, 1280},
        {"photo_same_file_thumb", 4, -1, 1280},  // same file id as the display size is no candidate
        {"photo_640_and_641", 4, 6, 1280},    // 640x480 qualifies, 641x100 does not
        {"photo_equal_area", 7, 8, 100},      // equal areas: the first wins
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const MediaAttachment a = TDParse::mediaAttachment(media(r.fixture));
        EXPECT_EQ(idOf(a.image), r.image);
        EXPECT_EQ(thumbIdOf(a.image), r.thumbnail);
        EXPECT_EQ(a.imageWidth.value_or(-1), r.width);
    }
    // A photo without sizes gives no image reference at all.
    const MediaAttachment none = TDParse::mediaAttachment(media("photo_no_sizes"));
    EXPECT_FALSE(none.image);
}

TEST(MediaAttachment, MiniThumbnailIsSharedByImageAndThumbnail)
{
    const MediaAttachment a = TDParse::mediaAttachment(media("photo_four_sizes"));
    ASSERT_TRUE(a.image && a.image->miniThumb && a.image->thumbnail);
    // The decoded mini-thumbnail bytes are compared by their first three bytes. The thumbnail must
    // carry the same bytes as the image.
    EXPECT_EQ(a.image->miniThumb->left(3), QByteArray("\xFF\xD8\xFF"));
    EXPECT_EQ(a.image->thumbnail->miniThumb, a.image->miniThumb);

    // Each of these three inputs gives nothing: data that is not base64, data that is a number,
    // and no object at all.
    EXPECT_FALSE(TDParse::decodeMiniThumb(Fixtures::parse(R"({"data": "***not base64***"})")));
    EXPECT_FALSE(TDParse::decodeMiniThumb(Fixtures::parse(R"({"data": 5})")));
    EXPECT_FALSE(TDParse::decodeMiniThumb(std::nullopt));
}

TEST(MediaAttachment, FileRefDropsSelfThumbnail)
{
    const QJsonObject file = Fixtures::parse(R"({"@type": "file", "id": "12"})");
    // The third argument is a candidate thumbnail. The file id arrives as the string "12" yet
    // matches thumbnail id 12, so that thumbnail is dropped, while 13 is kept.
    EXPECT_EQ(TDParse::fileRef(file, std::nullopt, TdFileRef{12, {}, nullptr})->thumbnail, nullptr);
    EXPECT_EQ(TDParse::fileRef(file, std::nullopt, TdFileRef{13, {}, nullptr})->thumbnail->id, 13);
    // A file without an id gives no reference.
    EXPECT_FALSE(TDParse::fileRef(Fixtures::parse(R"({"@type": "file"})")));
}

TEST(MediaAttachment, VideoAnimationAndStickers)
{
    struct Row {
        const char* fixture;
        qint64 image, video, animated, videoSticker;
        std::optional<int> duration;
        bool animatedEmoji;
    };
    // For video and animation the image is the thumbnail file and the video is the media file.
    // Without a thumbnail, the animation's own file 50 serves as image. A tgs sticker fills
    // animatedSticker and a webm one videoSticker, while both show file 71 as image.
    const std::vector<Row> rows{
        {"video", 61, 60, -1, -1, 12, false},
        {"animation", 51, 50, -1, -1, 3, false},
        {"animation_no_thumb", 50, 50, -1, -1, 3, false},
        {"sticker_webp", 70, -1, -1, -1, std::nullopt, false},   // a still sticker shows its own file
        {"sticker_tgs", 71, -1, 70, -1, std::nullopt, false},
        {"sticker_webm", 71, -1, -1, 70, std::nullopt, false},
        {"animated_emoji", 71, -1, 70, -1, std::nullopt, true},
        {"animated_emoji_no_sticker", -1, -1, -1, -1, std::nullopt, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const MediaAttachment a = TDParse::mediaAttachment(media(r.fixture));
        EXPECT_EQ(idOf(a.image), r.image);
        EXPECT_EQ(idOf(a.video), r.video);
        EXPECT_EQ(idOf(a.animatedSticker), r.animated);
        EXPECT_EQ(idOf(a.videoSticker), r.videoSticker);
        EXPECT_EQ(a.videoDuration, r.duration);
        EXPECT_EQ(a.isAnimatedEmoji, r.animatedEmoji);
    }
    // The expected set id exceeds 2^53, so it only matches if the value never passes through a
    // double.
    const MediaAttachment s = TDParse::mediaAttachment(media("sticker_tgs"));
    EXPECT_EQ(s.stickerFileId, 70);
    EXPECT_EQ(s.stickerSetId, Q_INT64_C(9000000000000000001));
    EXPECT_EQ(s.imageWidth, 512);
}

TEST(MediaAttachment, VideoFallsBackToHolder)
{
    const QJsonObject holder = Fixtures::parse(R"({"width": 640, "height": 360, "duration": 30})");
    // With no video object, the dimensions and duration come from the holder and there is no video
    // file.
    const MediaAttachment bare = TDParse::videoAttachment(std::nullopt, holder);
    EXPECT_EQ(bare.imageWidth, 640);
    EXPECT_EQ(bare.videoDuration, 30);
    EXPECT_FALSE(bare.video);
    // Fields the video object has win, as width 100 does here. Missing ones, like height, come
    // from the holder.
    const MediaAttachment partial = TDParse::videoAttachment(Fixtures::parse(R"({"video": {"id": 3}, "width": 100})"), holder);
    EXPECT_EQ(partial.imageWidth, 100);
    EXPECT_EQ(partial.imageHeight, 360);
    EXPECT_EQ(idOf(partial.video), 3);
}

TEST(MediaAttachment, DocumentsByExtension)
{
    struct Row {
        const char* fixture;
        qint64 image;      // -1: no preview, 0: mini-thumbnail only
        QString fileName;
    };
    // Every row shares document file 80 and size 4096. The JPEG reuses that file as its preview,
    // and doc_thumb shows file 81. The PDF and the extensionless archive get no preview.
    const std::vector<Row> rows{
        {"doc_pdf", -1, QStringLiteral("report.pdf")},
        {"doc_jpeg", 80, QStringLiteral("photo.jpeg")},
        {"doc_archive", -1, QStringLiteral("archive")},
        {"doc_thumb", 81, QStringLiteral("slides.pptx")},
        {"doc_mini_only", 0, QStringLiteral("clip.png")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const MediaAttachment a = TDParse::mediaAttachment(media(r.fixture));
        ASSERT_TRUE(a.document);
        EXPECT_EQ(idOf(a.image), r.image);
        EXPECT_EQ(a.document->fileName, r.fileName);
        EXPECT_EQ(a.document->size, 4096);
        EXPECT_EQ(idOf(a.document->file), 80);
    }
    EXPECT_TRUE(TDParse::mediaAttachment(media("doc_pdf")).document->isDownloaded);
    EXPECT_FALSE(TDParse::mediaAttachment(media("doc_jpeg")).document->isDownloaded);
    // A document with no fields yields the literal topicPostContentFile as its name and a size of
    // 0.
    const MediaAttachment unnamed = TDParse::documentAttachment(Fixtures::parse(R"({"@type": "document"})"));
    EXPECT_EQ(unnamed.document->fileName, QStringLiteral("topicPostContentFile"));
    EXPECT_EQ(unnamed.document->size, 0);
}

TEST(MediaAttachment, MusicTitleFallbacks)
{
    struct Row {
        const char* fixture;
        QString title;
        std::optional<QString> performer;
        bool cover;
    };
    // The title falls back from the tag to the file name, then to the literal profileDetailMusic.
    // The performer stays absent and a cover appears only in audio_full. The duration is 215 in
    // all three.
    const std::vector<Row> rows{
        {"audio_full", QStringLiteral("Song"), QStringLiteral("Band"), true},
        {"audio_file_name", QStringLiteral("track01.mp3"), std::nullopt, false},
        {"audio_nothing", QStringLiteral("profileDetailMusic"), std::nullopt, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fixture);
        const MediaAttachment a = TDParse::mediaAttachment(media(r.fixture));
        ASSERT_TRUE(a.music);
        EXPECT_FALSE(a.image);
        EXPECT_EQ(a.music->title, r.title);
        EXPECT_EQ(a.music->performer, r.performer);
        EXPECT_EQ(a.music->cover.has_value(), r.cover);
        EXPECT_EQ(a.music->duration, 215);
    }
    EXPECT_TRUE(TDParse::mediaAttachment(media("audio_full")).music->cover->miniThumb);
}

TEST(MediaAttachment, LocationsVenuesVoice)
{
    const auto loc = TDParse::locationAttachment(media("location"));
    ASSERT_TRUE(loc);
    EXPECT_DOUBLE_EQ(loc->latitude, 52.52);
    EXPECT_FALSE(loc->title);
    const auto venue = TDParse::locationAttachment(media("venue"));
    ASSERT_TRUE(venue);
    EXPECT_EQ(venue->title, QStringLiteral("Tower"));
    EXPECT_EQ(venue->address, QStringLiteral("Champ de Mars"));
    // A venue whose location lacks latitude gives nothing. In the next case a latitude written as
    // a numeric string is accepted.
    EXPECT_FALSE(TDParse::locationAttachment(Fixtures::parse(
        R"({"@type": "messageVenue", "venue": {"location": {"longitude": 2.0}, "title": "X"}})")));
    const auto textual = TDParse::locationAttachment(Fixtures::parse(
        R"({"@type": "messageLocation", "location": {"latitude": "1.5", "longitude": 2}})"));
    ASSERT_TRUE(textual);
    EXPECT_DOUBLE_EQ(textual->latitude, 1.5);
    // A voice note is not a location, and a voice note without its voice_note object gives no
    // attachment.
    EXPECT_FALSE(TDParse::locationAttachment(media("voice")));

    const auto voice = TDParse::voiceAttachment(media("voice"));
    ASSERT_TRUE(voice);
    EXPECT_EQ(idOf(voice->file), 95);
    EXPECT_EQ(voice->duration, 7);
    EXPECT_FALSE(TDParse::voiceAttachment(Fixtures::parse(R"({"@type": "messageVoiceNote"})")));
}

TEST(MediaAttachment, Checklists)
{
    const auto list = TDParse::checklistAttachment(media("checklist"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title, QStringLiteral("Trip"));
    ASSERT_EQ(list->tasks.size(), 3);
    EXPECT_EQ(list->tasks[1].text, QStringLiteral("Go"));
    // completedCount counts the completed tasks: two of the three here.
    EXPECT_EQ(list->completedCount(), 2);
    EXPECT_FALSE(list->canMarkTasksAsDone);

    const auto empty = TDParse::checklistAttachment(media("checklist_empty"));
    EXPECT_EQ(empty->completedCount(), 0);
    EXPECT_TRUE(empty->canMarkTasksAsDone);

    // Older shapes: a completion flag (or number) per task and a content-level permission.
    const auto flagged = TDParse::checklistAttachment(Fixtures::parse(R"({"@type": "messageChecklist",
        "list": {"tasks": [{"id": 1, "is_completed": 1}, {"text": {"text": "no id"}}, {"id": "2", "is_completed": "yes"}]}})"));
    ASSERT_EQ(flagged->tasks.size(), 2);
    EXPECT_TRUE(flagged->tasks[0].isCompleted);
    EXPECT_FALSE(flagged->tasks[1].isCompleted);
    EXPECT_TRUE(flagged->canMarkTasksAsDone);
    EXPECT_FALSE(TDParse::checklistAttachment(media("location")));
}

TEST(MediaAttachment, MissingAndMistypedFields)
{
    // None of these throws, and each gives no image, video or document.
    for (const char* json : {R"({"@type": "messagePhoto"})", R"({"@type": "messagePhoto", "photo": {"sizes": [1, 2]}})",
                             R"({"@type": "messageVideo", "video": 5})", R"({"@type": "messageSticker", "sticker": {}})",
                             R"({"@type": "messageDocument"})", R"({"@type": "messageAudio"})", R"({})"}) {
        SCOPED_TRACE(json);
        const MediaAttachment a = TDParse::mediaAttachment(Fixtures::parse(json));
        EXPECT_FALSE(a.image);
        EXPECT_FALSE(a.video);
        EXPECT_FALSE(a.document);
    }
    EXPECT_FALSE(TDParse::mediaAttachment(std::nullopt).image);
    // A text field that holds a number is a type error for the caller, not a crash.
    EXPECT_THROW(TDParse::mediaAttachment(Fixtures::parse(R"({"@type": "messageDocument", "document": {"file_name": 3}})")),
                 TdJsonTypeError);
}
