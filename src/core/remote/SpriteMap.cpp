/*
 * Reads the text of a sprite map into a table of picture slots and works out the size of the
 * picture they cover. parse() pulls tokens in turn, a name and then six numbers, and slotForName()
 * and visibleAtStart() decide where they go and whether the slot starts visible. Tokens are views
 * into the caller's text, which must stay alive while parse() runs. A failed parse leaves the
 * table cleared and the error text set, so both size methods then return 0.
 */
#include "core/remote/SpriteMap.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype ShownNameLength = 24;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Tokens of the map: runs of anything but white space.
class Tokens
{
public:
    explicit Tokens(QByteArrayView text) : m_text(text) {}

    // Returns false at the end of the text and leaves *token unchanged. A token it does give has
    // at least one character, which isEnd() relies on when it reads the first.
    bool next(QByteArrayView* token)
    {
        while (m_at < m_text.size() && isSpace(m_text[m_at]))
            ++m_at;
        if (m_at >= m_text.size())
            return false;
        const qsizetype start = m_at;
        while (m_at < m_text.size() && !isSpace(m_text[m_at]))
            ++m_at;
        *token = m_text.sliced(start, m_at - start);
        return true;
    }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
};

// Only its first character is looked at, like a name's.
bool isEnd(QByteArrayView token)
{
    return token[0] == '*';
}

// Takes an optional sign and at least one digit, so "-" and "1.5" fail. *value is written only on
// success.
bool parseNumber(QByteArrayView token, std::int32_t* value)
{
    qsizetype at = 0;
    bool negative = false;
    if (!token.isEmpty() && (token[0] == '-' || token[0] == '+')) {
        negative = token[0] == '-';
        at = 1;
    }
    if (at >= token.size())
        return false;
    std::int64_t n = 0;
    for (; at < token.size(); ++at) {
        const char c = token[at];
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
        // The limit here is 2147483648, one above the largest value, so that the digits of
        // "-2147483648" get through; without the minus sign the range check below rejects them.
        // Testing after each digit also keeps n from overflowing 64 bits, however long the token
        // is.
        if (n > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    if (negative)
        n = -n;
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        return false;
    *value = std::int32_t(n);
    return true;
}

// Bounds what an error message quotes: a token of 30 bytes gives its first 24 and "...", one of
// exactly 24 is shown whole. Latin-1 has a character for each byte, so odd bytes in the map still
// decode.
QString shown(QByteArrayView token)
{
    const QString text = QString::fromLatin1(token.first(std::min(token.size(), ShownNameLength)));
    return token.size() > ShownNameLength ? text + QStringLiteral("...") : text;
}

} // namespace

int SpriteMap::slotForName(QByteArrayView name)
{
    if (name.isEmpty())
        return -1;
    switch (name[0]) {
    case 'b': {
        // The length is tested first, so name[1] and name[2] exist below. "bd3" gives button 3 and
        // slot 12 - 3 = 9, while "bn5" and "bn" give -1.
        if (name.size() < 3 || name[2] < '1' || name[2] > '4')
            return -1;
        const int button = name[2] - '0';
        switch (name[1]) {
        case 'n':
            return normalSlot(button);
        case 'o':
            return highlightedSlot(button);
        case 'd':
            return pressedSlot(button);
        default:
            return -1;
        }
    }
    case 'l':
        if (name.size() < 2)
            return -1;
        // Must come before the letter test, which would take "ln" as lit. A bare "l" or "l1" gives
        // -1.
        if (name[1] == 'n')
            return LedDark;
        return isAsciiLetter(name[1]) ? LedLit : -1;
    case 'c':
        return Body;
    default:
        return -1;
    }
}

bool SpriteMap::visibleAtStart(int slot)
{
    // Slots 0 to 3 are the normal pictures of buttons 4 down to 1.
    return (slot >= 0 && slot <= 3) || slot == LedDark || slot == Body;
}

bool SpriteMap::parse(QByteArrayView text)
{
    // Clears what an earlier parse left, so slots this map does not name are hidden and zero.
    m_table = Table{};
    m_error.clear();
    Tokens tokens(text);
    QByteArrayView name;
    int previous = -1;
    for (int entry = 1; tokens.next(&name) && !isEnd(name); ++entry) {
        std::int32_t numbers[6] = {};
        for (std::int32_t& number : numbers) {
            QByteArrayView token;
            // An end token among the numbers is as much an error as the text running out: "bn1 0 0
            // *" fails.
            if (!tokens.next(&token) || isEnd(token)) {
                m_error =
                    QStringLiteral("the sprite map ends inside entry %1 (\"%2\"), which needs six numbers")
                        .arg(entry)
                        .arg(shown(name));
                m_table = Table{};
                return false;
            }
            if (!parseNumber(token, &number)) {
                m_error = QStringLiteral("entry %1 (\"%2\") of the sprite map: \"%3\" is not a whole number")
                              .arg(entry)
                              .arg(shown(name), shown(token));
                m_table = Table{};
                return false;
            }
        }
        int slot = slotForName(name);
        // An unknown name overwrites the slot filled last: after "bn1" an entry "xx" replaces slot
        // 3 and takes its starting visibility. A name given twice likewise keeps its last numbers.
        if (slot < 0)
            slot = previous;
        // A first entry with an unknown name has no slot to fill.
        if (slot < 0)
            continue;
        previous = slot;
        m_table[std::size_t(slot)] = {visibleAtStart(slot), numbers[0], numbers[1], numbers[2],
                                      numbers[3],           numbers[4], numbers[5]};
    }
    return true;
}

std::int64_t SpriteMap::pictureWidth() const
{
    std::int64_t width = 0;
    // Slots hidden at the start count too, so the picture has room for them later. With x 10, left
    // 5 and right 25 a slot reaches 10 + 25 - 5 = 30. Unfilled slots give 0.
    for (const SpriteSlot& s : m_table)
        width = std::max(width, std::int64_t(s.x) + std::int64_t(s.right) - std::int64_t(s.left));
    return width;
}

std::int64_t SpriteMap::pictureHeight() const
{
    std::int64_t height = 0;
    for (const SpriteSlot& s : m_table)
        height = std::max(height, std::int64_t(s.y) + std::int64_t(s.bottom) - std::int64_t(s.top));
    return height;
}
