/*
 * Finds pipe tables in message text, turns each into a RichMessageBlock and cuts its lines out of
 * the text, moving entities to match. _extractMarkdownTables first records where each line starts.
 * It then looks for a header row followed by a separator row and at least one body row, and each
 * table found becomes a Span of removed text. The text is rebuilt from the gaps between spans and
 * its trailing whitespace is cut. Entities after a span move left by the removed length, and
 * entities that touch a span are dropped.
 */
#include "tdlib/td_parse_entities.h"
#include "tdlib/td_parse_markdown.h"

#include <QRegularExpression>

namespace TDParse {

namespace {

// Cells of a table row: after trimming, the line must start and end with "|" and split into at
// least two cells. Any other line yields an empty list, which ends a table.
QStringList rowCells(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('|')) || !t.endsWith(QLatin1Char('|'))) {
        return {};
    }
    QStringList cells = _splitMarkdownTableRow(t);
    return cells.size() >= 2 ? cells : QStringList();
}

bool isSeparator(const QString& line)
{
    // A separator cell is three or more dashes with an optional colon at either end, such as
    // "---", ":---" or ":---:".
    static const QRegularExpression cell(QStringLiteral("^:?-{3,}:?$"));
    const QStringList cells = _splitMarkdownTableRow(line);
    if (cells.size() < 2) {
        return false;
    }
    for (const QString& c : cells) {
        if (!cell.match(c.trimmed()).hasMatch()) {
            return false;
        }
    }
    return true;
}

QList<RichMessageTableCell> tableRow(const QStringList& cells, bool header)
{
    QList<RichMessageTableCell> row;
    row.reserve(cells.size());
    for (QString c : cells) {
        // Escaped pipes become plain pipes only after splitting, so "a\|b" stays one cell that
        // reads "a|b".
        c.replace(QLatin1String("\\|"), QLatin1String("|"));
        row.append(RichMessageTableCell{c.trimmed(), {}, header});
    }
    return row;
}

struct Span {
    qsizetype start;
    qsizetype end;
};

} // namespace

QStringList _splitMarkdownTableRow(const QString& line)
{
    // One leading and one trailing pipe are removed before splitting; "| a | b |" gives the cells
    // " a " and " b ".
    QStringView rest = QStringView(line).trimmed();
    if (rest.startsWith(QLatin1Char('|'))) {
        rest = rest.mid(1);
    }
    if (rest.endsWith(QLatin1Char('|'))) {
        rest = rest.chopped(1);
    }
    QStringList cells;
    QString cell;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        // A backslash is copied together with the character after it, so an escaped pipe does not
        // split the cell; tableRow removes the backslash later.
        if (c == QLatin1Char('\\')) {
            cell += c;
            if (i + 1 < rest.size()) {
                cell += rest.at(++i);
            }
        } else if (c == QLatin1Char('|')) {
            cells.append(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.append(cell);
    return cells;
}

MarkdownTables _extractMarkdownTables(const QString& text, const QList<MessageTextEntity>& entities)
{
    // A table needs a pipe and at least two line breaks; most messages stop here.
    if (!text.contains(QLatin1Char('|')) || text.count(QLatin1Char('\n')) < 2) {
        // Returning the input unchanged keeps the entity offsets valid for the caller.
        return MarkdownTables{{}, entities, text};
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<qsizetype> starts;
    starts.reserve(lines.size());
    qsizetype pos = 0;
    for (const QString& l : lines) {
        starts.append(pos);
        // The +1 counts the "\n" that split removed, so starts[j] is the offset of line j in the
        // original text.
        pos += l.size() + 1;
    }
    MarkdownTables out;
    QList<Span> spans;
    const qsizetype n = lines.size();
    qsizetype j = 0;
    // The loop stops before the last line because a header needs the line after it as its
    // separator.
    while (j < n - 1) {
        const QStringList header = rowCells(lines[j]);
        if (header.isEmpty() || !isSeparator(lines[j + 1])) {
            ++j;
            continue;
        }
        QList<QList<RichMessageTableCell>> rows{tableRow(header, true)};
        qsizetype k = j + 2;
        for (; k < n; ++k) {
            const QStringList body = rowCells(lines[k]);
            if (body.isEmpty()) {
                break;
            }
            rows.append(tableRow(body, false));
        }
        // A header and separator with no body row do not count as a table; scanning resumes at the
        // next line.
        if (rows.size() < 2) {
            ++j;
            continue;
        }
        // One blank line after a table is removed with it, so no empty gap is left where the table
        // was.
        if (k < n && lines[k].trimmed().isEmpty()) {
            ++k;
        }
        // A span runs from the header's start to the start of the first line not taken, or to the
        // end of the text.
        spans.append(Span{starts[j], k < n ? starts[k] : text.size()});
        out.blocks.append(RichMessageBlock{std::move(rows), std::nullopt, QString(), {}});
        j = k;
    }
    if (spans.isEmpty()) {
        return MarkdownTables{{}, entities, text};
    }
    qsizetype cursor = 0;
    // The kept text is the part between spans; for a 30-character text with one span [10,20), it
    // is text[0,10) followed by text[20,30).
    for (const Span& s : spans) {
        out.text += QStringView(text).mid(cursor, s.start - cursor);
        cursor = s.end;
    }
    out.text += QStringView(text).mid(cursor);
    qsizetype end = out.text.size();
    while (end > 0 && out.text.at(end - 1).isSpace()) {
        --end;
    }
    out.text.truncate(end);
    QList<MessageTextEntity> moved;
    for (MessageTextEntity e : entities) {
        qsizetype shift = 0;
        bool overlaps = false;
        for (const Span& s : spans) {
            // Each span that ends at or before the entity's start adds its length to the shift;
            // with a span of [10,20), an entity at 25 moves to 15.
            if (s.end <= e.offset) {
                shift += s.end - s.start;
            } else if (e.offset < s.end && qsizetype(e.offset) + e.length > s.start) {
                overlaps = true;
                break;
            }
        }
        if (!overlaps) {
            e.offset -= static_cast<int>(shift);
            moved.append(std::move(e));
        }
    }
    // The trimmed end may cut into an entity that ran into the trailing blanks.
    out.entities = clampEntities(std::move(moved), out.text.size());
    return out;
}

} // namespace TDParse
