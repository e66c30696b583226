/*
 * Keeps the process-wide brand colour and its gradient in one function-local static, which the
 * brand accessors read and applyBrand replaces; the other colours are fixed constants. Avatar
 * placeholders pick from an eight-colour palette by the seed's code-point sum.
 */
#include "theme/app_theme.h"

namespace {

struct BrandState {
    QColor brand = QColor::fromRgba(0xFF007AFF);
    // Both stops start as the brand colour, and applyBrand again sets both to the new colour.
    BrandGradient gradient{brand, brand};
};

BrandState& state()
{
    static BrandState s;
    return s;
}

} // namespace

QColor AppTheme::brand()
{
    return state().brand;
}

QColor AppTheme::bubbleOutgoing()
{
    return state().brand;
}

BrandGradient AppTheme::brandGradient()
{
    return state().gradient;
}

QColor AppTheme::unreadBadge()
{
    return QColor::fromRgba(0xFFFF3B30);
}

QColor AppTheme::tagRed()
{
    return QColor::fromRgba(0xFFFF3B30);
}

QColor AppTheme::onlineDot()
{
    return QColor::fromRgba(0xFF34C759);
}

const QList<QColor>& AppTheme::avatarPalette()
{
    static const QList<QColor> palette{
        QColor::fromRgba(0xFF007AFF), QColor::fromRgba(0xFF34C759), QColor::fromRgba(0xFFFF9500),
        QColor::fromRgba(0xFFFF2D55), QColor::fromRgba(0xFFAF52DE), QColor::fromRgba(0xFF5AC8FA),
        QColor::fromRgba(0xFFFFCC00), QColor::fromRgba(0xFF5856D6),
    };
    return palette;
}

void AppTheme::applyBrand(const QColor& colour)
{
    state().brand = colour;
    state().gradient = {colour, colour};
}

QColor AppTheme::avatarColor(const QString& seed)
{
    // A surrogate pair counts once, as its full code point; a lone surrogate counts as its unit.
    qint64 sum = 0;
    for (qsizetype i = 0; i < seed.size(); ++i) {
        const QChar c = seed.at(i);
        if (c.isHighSurrogate() && i + 1 < seed.size() && seed.at(i + 1).isLowSurrogate()) {
            sum += QChar::surrogateToUcs4(c, seed.at(i + 1));
            ++i;
        } else {
            sum += c.unicode();
        }
    }
    const auto& palette = avatarPalette();
    // Example: seed "AB" sums 65 + 66 = 131, and 131 % 8 = 3 picks the fourth palette entry; an
    // empty seed sums 0 and picks the first.
    return palette.at(static_cast<qsizetype>(sum % palette.size()));
}
