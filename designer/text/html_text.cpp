/*
 * Lays out a small subset of HTML in a box of fixed size and draws the result. Layouter walks the
 * markup once, gathering letters into a word; a blank, a tag or the end of the markup sends the
 * word to the current line, and a full line goes to the output with its final positions. Tags
 * change depth counters and stacks, from which the current style is worked out anew. Measuring and
 * drawing both take their fonts from htmlFont(), so the widths used for wrapping match what is
 * painted. The walk stops once the box is full, and the layout's cut flag tells that something may
 * be left out.
 */
#include "text/html_text.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace morvane {

namespace {

// How much larger than the application's font each basefont size is drawn.
constexpr std::array<qreal, 7> kSizeScale{0.6, 0.8, 1.0, 1.2, 1.5, 2.0, 3.0};
// Nested basefont and alignment tags deeper than this are counted, not kept.
constexpr int kMaxNesting = 64;

// The no-break space U+00A0 is not in this set, so it stays inside a word and no line breaks at
// it.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Digits belong to the name so that a tag such as "b2" is read whole and ignored, not taken for
// "b" with something after it.
bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

struct Tag {
    QString name; // lower case
    bool closing = false;
    QList<std::pair<QString, QString>> attributes; // names in lower case

    // An attribute without a value gives an empty string, an absent one gives nullopt, so callers
    // can test for mere presence. The first of two equal names wins; wanted must be in lower case,
    // as the stored names are.
    std::optional<QString> attribute(const char* wanted) const
    {
        for (const auto& [name, value] : attributes)
            if (name == QLatin1String(wanted))
                return value;
        return std::nullopt;
    }
};

// The inside of "<...>" (without the brackets).
Tag parseTag(QStringView inside)
{
    Tag tag;
    qsizetype i = 0;
    const qsizetype n = inside.size();
    if (i < n && inside[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && isNameChar(inside[i]))
        ++i;
    tag.name = inside.mid(nameStart, i - nameStart).toString().toLower();
    // Each round reads one attribute: a name, then a value if "=" follows, with blanks allowed
    // around the "=". Slashes between attributes are skipped like blanks, so the slash of a
    // self-closing tag leaves no attribute behind.
    while (i < n) {
        while (i < n && (isBlank(inside[i]) || inside[i] == u'/'))
            ++i;
        const qsizetype attrStart = i;
        while (i < n && !isBlank(inside[i]) && inside[i] != u'=' && inside[i] != u'/')
            ++i;
        const QString name = inside.mid(attrStart, i - attrStart).toString().toLower();
        while (i < n && isBlank(inside[i]))
            ++i;
        QString value;
        if (i < n && inside[i] == u'=') {
            ++i;
            while (i < n && isBlank(inside[i]))
                ++i;
            // A quoted value may hold blanks and runs to the same kind of quote, or to the end of
            // the tag when that quote never comes.
            if (i < n && (inside[i] == u'"' || inside[i] == u'\'')) {
                const QChar quote = inside[i++];
                const qsizetype valueStart = i;
                while (i < n && inside[i] != quote)
                    ++i;
                value = inside.mid(valueStart, i - valueStart).toString();
                if (i < n)
                    ++i;
            } else {
                // An unquoted value ends at a blank and not at a slash, so a path such as "a/b"
                // stays whole.
                const qsizetype valueStart = i;
                while (i < n && !isBlank(inside[i]))
                    ++i;
                value = inside.mid(valueStart, i - valueStart).toString();
            }
        }
        // Attributes past the sixteenth are still read, to get to the end of the tag, but not
        // kept. A value with no name before it is dropped as well.
        if (!name.isEmpty() && tag.attributes.size() < 16)
            tag.attributes.append({name, value});
        else if (name.isEmpty() && i < n && attrStart == i)
            ++i; // a stray character: step over it
    }
    return tag;
}

// "&name;" or "&#N;" at text[i]; the character it stands for and its length, or nothing.
std::optional<std::pair<QChar, int>> entityAt(QStringView text, qsizetype i)
{
    // Only the next few characters are looked at: a text of "&" without ";" must not be
    // searched to its end from every "&".
    const qsizetype end = text.mid(i, 10).indexOf(u';') + i;
    // Without a ";" in those ten characters indexOf gives -1, which puts end one before i.
    if (end < i)
        return std::nullopt;
    const QStringView name = text.mid(i + 1, end - i - 1);
    const int length = int(end - i + 1);
    static const std::array<std::pair<const char16_t*, char16_t>, 6> named{{
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", u'\u00a0'}}};
    for (const auto& [entity, c] : named)
        if (name.compare(QStringView(entity), Qt::CaseInsensitive) == 0)
            return std::pair{QChar(c), length};
    // For "#x41" the digits after the "x" are read as hexadecimal, giving 0x41, the letter A;
    // "#65" gives the same letter in decimal. A lone "#x" is tried as decimal, fails and stays as
    // written.
    if (name.startsWith(u'#') && name.size() > 1) {
        bool ok = false;
        const bool hex = name.size() > 2 && (name[1] == u'x' || name[1] == u'X');
        const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        // Only characters of the basic plane that draw; anything else stays as written.
        if (ok && code >= 0x20 && code < 0xD800)
            return std::pair{QChar(char16_t(code)), length};
    }
    return std::nullopt;
}

// Serves a single run. A word is measured and placed in the style current when it ends, so
// endWord() must come before any change of style, and a line must be flushed before its alignment
// changes. Positions on the unfinished line are relative to the margins until flushLine() makes
// them final.
class Layouter {
public:
    explicit Layouter(QSize box)
        : m_width(qMax(0, box.width() - 2 * kHtmlMargin)), m_height(qMax(0, box.height() - 2 * kHtmlMargin))
    {
        // This bottom entry does not come from a tag and is never removed, so m_bases.last() is
        // valid throughout.
        m_bases.append({kHtmlTextColour, kHtmlDefaultSize});
        updateStyle();
    }

    HtmlLayout run(QStringView markup)
    {
        // With no room inside the margins nothing is laid out; the result counts as cut only if
        // there was markup to show.
        if (m_width <= 0 || m_height <= 0) {
            m_out.cut = !markup.isEmpty();
            return std::move(m_out);
        }
        const bool capped = markup.size() > kMaxHtmlMarkup;
        if (capped)
            markup = markup.left(kMaxHtmlMarkup);
        const qsizetype n = markup.size();
        qsizetype i = 0;
        // -1 means not searched yet, and -2 that a search found none. After -2 no later "<"
        // searches again; otherwise a long run of "<" without any ">" would be scanned to its end
        // from each one.
        qsizetype nextClose = -1; // the next ">" at or after i, found once for many "<"
        while (i < n && !m_full) {
            const QChar c = markup[i];
            if (c == u'<' && i + 1 < n) {
                const QChar next = markup[i + 1];
                // An unclosed comment swallows the rest of the markup. A closed one ends the word
                // but adds no blank, so the texts on either side of it still touch.
                if (next == u'!' && markup.mid(i, 4) == QLatin1String("<!--")) {
                    const qsizetype end = markup.indexOf(QLatin1String("-->"), i + 4);
                    endWord();
                    i = end < 0 ? n : end + 3;
                    continue;
                }
                // A "<" before anything else, as in "a < b", is ordinary text. With "!" a
                // declaration such as a doctype is read as a tag without a name and so dropped.
                if (isNameChar(next) || next == u'/' || next == u'!') {
                    if (nextClose >= 0 && nextClose < i)
                        nextClose = markup.indexOf(u'>', i);
                    else if (nextClose == -1)
                        nextClose = markup.indexOf(u'>', i);
                    if (nextClose < 0) {
                        nextClose = -2; // no tag closes any more: the rest is text
                    } else {
                        // The word gathered so far belongs to the style before the tag, so it is
                        // placed before apply() changes that style.
                        endWord();
                        apply(parseTag(markup.mid(i + 1, nextClose - i - 1)));
                        i = nextClose + 1;
                        continue;
                    }
                }
            }
            // Blanks only leave a mark, so a run of them becomes one space, and endWord() drops it
            // at the start of a line.
            if (isBlank(c)) {
                endWord();
                m_spaceBefore = true;
                ++i;
                continue;
            }
            if (c == u'&') {
                // The character goes straight into the word and is not looked at again: an escaped
                // "<" cannot open a tag, and an escaped space does not split the word.
                if (const auto entity = entityAt(markup, i)) {
                    m_word.append(entity->first);
                    i += entity->second;
                    continue;
                }
            }
            m_word.append(c);
            ++i;
        }
        endWord();
        if (!m_full)
            flushLine(false);
        // i stops short of n when the box filled before the markup was used up.
        m_out.cut = m_out.cut || capped || i < n;
        return std::move(m_out);
    }

private:
    struct Base {
        QRgb colour;
        int size;
    };
    struct Align {
        Qt::Alignment alignment;
        bool fromCenter;
    };
    struct Metrics {
        QFont font;
        std::unique_ptr<QFontMetrics> metrics;
    };

    // Fonts are made on first use and kept for the whole run, so a returned reference stays valid
    // while further styles are measured. The index is eight slots per size plus one bit per trait:
    // the smallest size in bold and underlined is 4 + 1 = 5. Colour is left out because it does
    // not affect widths. The size must already be in range, as updateStyle() ensures.
    const QFontMetrics& metrics(const HtmlStyle& style)
    {
        const int index = (style.size - kHtmlSmallestSize) * 8 + (style.bold ? 4 : 0) + (style.italic ? 2 : 0) +
                          (style.underline ? 1 : 0);
        Metrics& m = m_metrics[size_t(index)];
        if (!m.metrics) {
            m.font = htmlFont(style);
            m.metrics = std::make_unique<QFontMetrics>(m.font);
        }
        return *m.metrics;
    }

    // Must run after any change to the counters or to m_bases. A link overrides the base colour
    // and is underlined whatever the underline depth. The size is bounded after adding and
    // subtracting, not tag by tag: from the largest size, two "big" and one "small" still give the
    // largest.
    void updateStyle()
    {
        const Base& base = m_bases.last();
        m_style.bold = m_bold > 0;
        m_style.italic = m_italic > 0;
        m_style.link = m_link > 0;
        m_style.underline = m_underline > 0 || m_style.link;
        m_style.size = qBound(kHtmlSmallestSize, base.size + m_big - m_small, kHtmlLargestSize);
        m_style.colour = m_style.link ? kHtmlLinkColour : base.colour;
    }

    Qt::Alignment alignment() const { return m_aligns.isEmpty() ? Qt::AlignLeft : m_aligns.last().alignment; }

    // Stopping at 0 keeps a stray closing tag from cancelling the next opening one. Since each
    // trait has its own depth, tags closed in the wrong order do no harm.
    static void count(int& depth, bool closing)
    {
        if (closing)
            depth = qMax(0, depth - 1);
        else
            ++depth;
    }

    // An empty line is not flushed, so several block tags in a row start one new line and leave no
    // gaps.
    void startBlock()
    {
        if (!m_pieces.isEmpty())
            flushLine(false);
        m_spaceBefore = false;
    }

    void pushAlign(Qt::Alignment a, bool fromCenter)
    {
        // The line in progress must be ended first, because flushLine() aligns it by the top of
        // m_aligns.
        startBlock();
        if (m_aligns.size() < kMaxNesting)
            m_aligns.append({a, fromCenter});
        else
            ++m_alignOverflow;
    }

    void popAlign(bool fromCenter)
    {
        startBlock();
        // Tags past the nesting limit were only counted, so the first closing tags pay off that
        // count before a kept entry is removed.
        if (m_alignOverflow > 0) {
            --m_alignOverflow;
            return;
        }
        // Looks for the innermost entry of the same kind, so a closing "div" never ends a
        // "center". With "center" and "div" closed in the wrong order, the entry is taken from the
        // middle of the list and the other stays in force. With no match the list is unchanged.
        for (qsizetype k = m_aligns.size() - 1; k >= 0; --k)
            if (m_aligns[k].fromCenter == fromCenter) {
                m_aligns.remove(k);
                return;
            }
    }

    void apply(const Tag& tag)
    {
        const QString& name = tag.name;
        if (name == QLatin1String("b")) {
            count(m_bold, tag.closing);
        } else if (name == QLatin1String("i")) {
            count(m_italic, tag.closing);
        } else if (name == QLatin1String("u")) {
            count(m_underline, tag.closing);
        } else if (name == QLatin1String("big")) {
            count(m_big, tag.closing);
        } else if (name == QLatin1String("small")) {
            count(m_small, tag.closing);
        } else if (name == QLatin1String("a")) {
            // An anchor without href is no link and leaves the depth alone. Closing tags carry no
            // href, so they all count, and count() keeps the depth from going below 0.
            if (tag.closing || tag.attribute("href"))
                count(m_link, tag.closing);
        } else if (name == QLatin1String("basefont")) {
            applyBasefont(tag);
        } else if (name == QLatin1String("br")) {
            // After text this just ends the line; on an empty line it adds a blank one as high as
            // the current font.
            flushLine(true);
            m_spaceBefore = false;
        } else if (name == QLatin1String("p")) {
            startBlock();
            if (!tag.closing && (m_top > 0 || !m_out.pieces.isEmpty()))
                flushLine(true); // a blank line before each paragraph but the first
        } else if (name == QLatin1String("center")) {
            if (tag.closing)
                popAlign(true);
            else
                pushAlign(Qt::AlignHCenter, true);
        } else if (name == QLatin1String("div")) {
            if (tag.closing) {
                popAlign(false);
            } else {
                // A "div" with no known align value repeats the current alignment. It is still
                // pushed, so that its closing tag has an entry of its own to remove.
                const QString align = tag.attribute("align").value_or(QString()).trimmed().toLower();
                const Qt::Alignment a = align == QLatin1String("center")  ? Qt::AlignHCenter
                                        : align == QLatin1String("right") ? Qt::AlignRight
                                        : align == QLatin1String("left")  ? Qt::AlignLeft
                                                            : alignment();
                pushAlign(a, false);
            }
        }
        // Any other tag is dropped; the text around it is drawn as it stands.
        updateStyle();
    }

    void applyBasefont(const Tag& tag)
    {
        if (tag.closing) {
            if (m_baseOverflow > 0)
                --m_baseOverflow;
            else if (m_bases.size() > 1)
                m_bases.removeLast();
            return;
        }
        // Starts from a copy of the enclosing entry, so a tag that gives just a colour or just a
        // size, or a value that cannot be read, inherits the rest.
        Base base = m_bases.last();
        if (const auto colour = tag.attribute("color")) {
            QString text = colour->trimmed();
            if (text.size() == 6 && !text.startsWith(u'#'))
                text.prepend(u'#'); // "RRGGBB" without its mark
            const QColor c = QColor::fromString(text);
            if (c.isValid())
                base.colour = c.rgb();
        }
        if (const auto size = tag.attribute("size")) {
            const QString text = size->trimmed();
            bool ok = false;
            const int value = text.toInt(&ok);
            if (ok) {
                // A signed size counts from the default size, not from the enclosing basefont, so
                // nested "+1" tags do not add up. The bounds also catch values such as 0 or 99.
                const bool relative = text.startsWith(u'+') || text.startsWith(u'-');
                base.size = qBound(kHtmlSmallestSize, relative ? kHtmlDefaultSize + value : value,
                                   kHtmlLargestSize);
            }
        }
        // The extra one is for the bottom entry, so kMaxNesting tags are kept.
        if (m_bases.size() < kMaxNesting + 1)
            m_bases.append(base);
        else
            ++m_baseOverflow;
    }

    // The word gathered so far goes onto the line, wrapping where it must.
    void endWord()
    {
        // With no word gathered, m_spaceBefore is left as it is, so a blank before a tag still
        // separates the words on either side of it.
        if (m_word.isEmpty() || m_full)
            return;
        const QFontMetrics& fm = metrics(m_style);
        QString word = std::exchange(m_word, QString());
        int space = m_spaceBefore && !m_pieces.isEmpty() ? fm.horizontalAdvance(u' ') : 0;
        m_spaceBefore = false;
        int width = fm.horizontalAdvance(word);
        if (!m_pieces.isEmpty() && m_x + space + width > m_width) {
            flushLine(false);
            space = 0;
        }
        if (width <= m_width) {
            place(word, space, width, fm);
            return;
        }
        // A word wider than the whole line breaks between its letters, each line as
        // full as it can be (at least one letter); the last part may share its line.
        qsizetype start = 0;
        // A word this wide has already been moved to a fresh line by the check above, so its first
        // part has the full width.
        while (start < word.size() && !m_full) {
            qsizetype take = 0;
            int taken = 0;
            while (start + take < word.size()) {
                const int w = fm.horizontalAdvance(word[start + take]);
                // The first letter is taken even when it is too wide by itself; otherwise the loop
                // would never advance.
                if (take > 0 && taken + w > m_width)
                    break;
                taken += w;
                ++take;
            }
            // Letters drawn from a fallback font measure wider together than one by one:
            // the part is measured whole and shortened until it fits (one letter always).
            QString part = word.mid(start, take);
            int partWidth = fm.horizontalAdvance(part);
            qsizetype fits = 1;
            // Halves the range between fits, a length taken to fit, and take, one known to be too
            // wide. If 8 letters are too wide and 5 fit, it tries 4, 6 and 5, then settles on 5. A
            // single letter skips the loop and is placed as it is.
            while (partWidth > m_width && take > fits) {
                const qsizetype mid = fits + (take - fits) / 2;
                const int w = fm.horizontalAdvance(word.mid(start, mid));
                if (w <= m_width)
                    fits = mid;
                else
                    take = mid;
                if (take - fits <= 1) {
                    take = fits;
                    part = word.mid(start, take);
                    partWidth = fm.horizontalAdvance(part);
                    break;
                }
            }
            place(part, space, partWidth, fm);
            start += take;
            space = 0;
            if (start < word.size())
                flushLine(false);
        }
    }

    // Text that follows in the same style joins the last piece, space included, and is drawn in
    // one call. Otherwise a new piece starts after the space: with m_x at 40, a space of 4 and a
    // width of 20, it begins at 44 and m_x becomes 64. Its y stays 0 until flushLine() knows the
    // tallest font of the line.
    void place(const QString& text, int space, int width, const QFontMetrics& fm)
    {
        if (!m_pieces.isEmpty() && m_pieces.last().style == m_style && (space > 0 || m_adjacent)) {
            HtmlPiece& last = m_pieces.last();
            if (space > 0)
                last.text.append(u' ');
            last.text.append(text);
            last.width += space + width;
        } else {
            m_pieces.append(HtmlPiece{text, m_style, QPoint(m_x + space, 0), width});
        }
        m_x += space + width;
        m_adjacent = true;
        m_ascent = qMax(m_ascent, fm.ascent());
        m_descent = qMax(m_descent, fm.descent());
    }

    // Ends the line: its pieces are aligned and kept, and the next line starts below it.
    // An empty line takes room only when asked to (a line break, a paragraph).
    void flushLine(bool evenEmpty)
    {
        if (m_full)
            return;
        if (m_pieces.isEmpty()) {
            if (evenEmpty)
                m_top += metrics(m_style).height();
        } else {
            // A line of 60 in a width of 200 moves by 140 when right-aligned and by 70 when
            // centred. A single letter wider than the line would give a negative shift, which is
            // raised to 0 below so that it starts at the left margin.
            const int shift = alignment() & Qt::AlignRight     ? m_width - m_x
                              : alignment() & Qt::AlignHCenter ? (m_width - m_x) / 2
                                                               : 0;
            for (HtmlPiece& piece : m_pieces) {
                // All pieces share one baseline, set by the largest ascent on the line, so small
                // and large text stand on the same level.
                piece.baseline += QPoint(kHtmlMargin + qMax(0, shift), kHtmlMargin + m_top + m_ascent);
                m_out.pieces.append(std::move(piece));
            }
            m_top += m_ascent + m_descent;
        }
        m_pieces.clear();
        m_x = 0;
        m_ascent = m_descent = 0;
        m_adjacent = false;
        // Checked after the line is stored, so a line that starts above the bottom edge is kept
        // even if it reaches past it.
        if (m_top >= m_height) {
            m_full = true;
            m_out.cut = true;
        }
    }

    const int m_width;
    const int m_height;
    HtmlLayout m_out;
    std::array<Metrics, 7 * 8> m_metrics;

    int m_bold = 0, m_italic = 0, m_underline = 0, m_link = 0, m_big = 0, m_small = 0;
    QList<Base> m_bases;
    int m_baseOverflow = 0;
    QList<Align> m_aligns;
    int m_alignOverflow = 0;
    HtmlStyle m_style;

    QString m_word;
    bool m_spaceBefore = false;
    // The line being filled.
    QList<HtmlPiece> m_pieces;
    // Width used so far, from the left margin; m_top is likewise counted from the top margin.
    int m_x = 0;
    int m_ascent = 0;
    int m_descent = 0;
    bool m_adjacent = false; // the next word touches the last one unless a blank came between
    int m_top = 0;
    bool m_full = false;
};

} // namespace

QFont htmlFont(const HtmlStyle& style)
{
    QFont font;
    // Bounded here as well, since a style passed in from elsewhere may hold a size outside the
    // table. Size 5 takes entry 4, so a 10-point application font becomes 15 points.
    const qreal scale = kSizeScale[size_t(qBound(kHtmlSmallestSize, style.size, kHtmlLargestSize) - 1)];
    // A font whose size was set in pixels reports a point size of -1, so its pixel size is scaled
    // instead and kept at 1 or more.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Positions in the result are relative to the box's top left corner with the margin included, so
// one layout can be drawn at any origin.
HtmlLayout layOutHtml(const QString& markup, QSize box)
{
    return Layouter(box).run(markup);
}

void drawHtml(QPainter& painter, const HtmlLayout& layout, QPoint origin)
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    HtmlStyle current;
    bool first = true;
    for (const HtmlPiece& piece : layout.pieces) {
        // The first flag is needed because a first piece whose style equals a default HtmlStyle
        // would otherwise be drawn with the painter's previous font and pen.
        if (first || !(piece.style == current)) {
            painter.setFont(htmlFont(piece.style));
            painter.setPen(QColor::fromRgb(piece.style.colour));
            current = piece.style;
            first = false;
        }
        // drawText takes the left end of the baseline, which is the point flushLine() stored.
        painter.drawText(origin + piece.baseline, piece.text);
    }
    painter.restore();
}

} // namespace morvane
