// The HTML text of htmlgump panels: the client's tags drawn, every other tag dropped with
// its text kept, nothing loaded, and the layout stopping at the box.
#include "document/element_kinds.h"
#include "rendering/compositor.h"
#include "rendering/image_library.h"
#include "test_support.h"
#include "text/html_text.h"

#include <QColor>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// "text" for a piece in the default style, else "text [marks]" naming what differs.
QString describe(const HtmlPiece& piece)
{
    QStringList marks;
    const HtmlStyle& s = piece.style;
    if (s.bold)
        marks << "b";
    if (s.italic)
        marks << "i";
    if (s.underline)
        marks << "u";
    if (s.link)
        marks << "a";
    if (s.size != kHtmlDefaultSize)
        marks << QString("size=%1").arg(s.size);
    if (s.colour != kHtmlTextColour)
        marks << QColor::fromRgb(s.colour).name();
    return marks.isEmpty() ? piece.text : piece.text + " [" + marks.join(' ') + "]";
}

QStringList described(const QString& markup)
{
    QStringList out;
    for (const HtmlPiece& piece : layOutHtml(markup, QSize(400, 300)).pieces)
        out << describe(piece);
    return out;
}

} // namespace

TEST(HtmlText, DrawsTheClientsTagsAndDropsTheRest)
{
    const struct {
        const char* markup;
        QStringList pieces;
    } cases[] = {
        {"  plain \n\t words  ", {"plain words"}},
        {"<b>bold</b> <i>italic</i> <u>under</u>", {"bold [b]", "italic [i]", "under [u]"}},
        {"<B>upper</B> case", {"upper [b]", "case"}},
        {"<b><b>twice</b> still</b> not", {"twice still [b]", "not"}},
        {"<basefont color=#FF0000 size=5>red</basefont> back", {"red [size=5 #ff0000]", "back"}},
        {"<basefont color=\"00FF00\">green <basefont size=+2>larger", {"green [#00ff00]", "larger [size=5 #00ff00]"}},
        {"<basefont color=nonsense size=99>x", {"x [size=7]"}},
        {"<big>big</big> <small>small</small> <small><small><small>tiny", {"big [size=4]", "small [size=2]",
                                                                         "tiny [size=1]"}},
        {"see <a href=\"http://example.invalid/\">the link</a> here", {"see", "the link [u a #0000ff]", "here"}},
        {"<a name=x>anchor</a>", {"anchor"}},
        // Tables, headings, style sheets and pictures are not the client's: their tags go,
        // their text stays, and nothing is fetched.
        {"<table><tr><td>A</td><td>B</td></tr></table>", {"AB"}},
        {"<h1>Title</h1>", {"Title"}},
        {"<img src=\"/no/such/picture.bmp\">after", {"after"}},
        {"<link rel=stylesheet href=\"/no/such.css\"><span style=\"color:red\">plain</span>", {"plain"}},
        {"<!-- hidden <b> -->shown", {"shown"}},
        {"a &lt;b&gt; &amp; &#65;&#x42; &bogus; &", {"a <b> & AB &bogus; &"}},
        {"<b>a < b", {"a < b [b]"}},
        {"x <notatag", {"x <notatag"}},
        {"</b></i></basefont></center></div></a>closed too often", {"closed too often"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(c.markup), c.pieces) << c.markup;
}

TEST(HtmlText, LinesBreakAndAlign)
{
    const QSize box(200, 200);
    const auto layout = [&](const char* markup) { return layOutHtml(markup, box).pieces; };
    const int right = box.width() - kHtmlMargin;

    const QList<HtmlPiece> broken = layout("one<br>two");
    ASSERT_EQ(broken.size(), 2);
    EXPECT_EQ(broken[0].baseline.x(), kHtmlMargin);
    EXPECT_EQ(broken[1].baseline.x(), kHtmlMargin);
    const int lineHeight = broken[1].baseline.y() - broken[0].baseline.y();
    EXPECT_GT(lineHeight, 0);

    // A paragraph leaves a blank line before it; two line breaks do the same.
    const QList<HtmlPiece> paragraphs = layout("<p>one</p><p>two</p>");
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_EQ(paragraphs[0].baseline.y(), broken[0].baseline.y());
    EXPECT_EQ(paragraphs[1].baseline.y() - paragraphs[0].baseline.y(), 2 * lineHeight);
    EXPECT_EQ(layout("one<br><br>two")[1].baseline.y(), paragraphs[1].baseline.y());

    const QList<HtmlPiece> centred = layout("<center>mid</center>left");
    ASSERT_EQ(centred.size(), 2);
    EXPECT_EQ(centred[0].baseline.x(), kHtmlMargin + (right - kHtmlMargin - centred[0].width) / 2);
    EXPECT_EQ(centred[1].baseline.x(), kHtmlMargin);
    EXPECT_GT(centred[1].baseline.y(), centred[0].baseline.y());

    const QList<HtmlPiece> aligned = layout("<div align=right>east</div><div align=\"center\">mid</div>"
                                            "<div align=left>west</div>");
    ASSERT_EQ(aligned.size(), 3);
    EXPECT_EQ(aligned[0].baseline.x() + aligned[0].width, right);
    EXPECT_EQ(aligned[1].baseline.x(), kHtmlMargin + (right - kHtmlMargin - aligned[1].width) / 2);
    EXPECT_EQ(aligned[2].baseline.x(), kHtmlMargin);
}

TEST(HtmlText, WrapsInsideTheBoxAndStopsAtItsBottom)
{
    const QSize box(60, 40);
    const HtmlLayout words = layOutHtml("some words that cannot all stand on one line of sixty pixels", box);
    ASSERT_GT(words.pieces.size(), 1);
    for (const HtmlPiece& piece : words.pieces) {
        EXPECT_GE(piece.baseline.x(), kHtmlMargin) << piece.text.toStdString();
        EXPECT_LE(piece.baseline.x() + piece.width, box.width() - kHtmlMargin) << piece.text.toStdString();
    }
    EXPECT_TRUE(words.cut); // more lines than the box holds

    // A word wider than the box breaks between its letters; nothing is lost while it fits.
    const HtmlLayout word = layOutHtml(QString(30, 'W'), QSize(60, 400));
    ASSERT_GT(word.pieces.size(), 1);
    QString joined;
    for (const HtmlPiece& piece : word.pieces) {
        EXPECT_LE(piece.width, 60 - 2 * kHtmlMargin);
        joined += piece.text;
    }
    EXPECT_EQ(joined, QString(30, 'W'));
    EXPECT_FALSE(word.cut);

    // Hostile markup: a word of ampersands (each one looked at as an entity), tables
    // nested thousands deep and a table of a hundred thousand rows give
    // lines down to the box's bottom and no further.
    const QString ampersands(kMaxHtmlMarkup, QChar(u'&'));
    const QString nested = QString("<table><tr><td>x").repeated(5000);
    const QString cells = "<table>" + QString("<tr><td>cell</td><td>cell</td></tr>\n").repeated(100000);
    for (const QString& markup : {ampersands, nested, cells}) {
        const HtmlLayout hostile = layOutHtml(markup, QSize(100, 50));
        EXPECT_TRUE(hostile.cut);
        ASSERT_FALSE(hostile.pieces.isEmpty());
        EXPECT_LT(hostile.pieces.last().baseline.y(), 50 + QFontMetrics(htmlFont(HtmlStyle())).height());
    }
}

// A picture named by the markup is never read: the panel draws the same as without it.
TEST(HtmlText, LoadsNothing)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath("red.bmp");
    test::writeBytes(picture, test::bmpBytes(test::solidImage(0xFFFF0000, 40, 20)));
    ImageLibrary library(dir.path() + "/");
    const auto draw = [&](const QString& text) {
        ElementList list({kw::FORMAT2, "{BOP", "0", "htmlgump", "0", "0", "100", "60", "0", "0", text, "}EOP"});
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(100, 60);
        in.library = &library;
        in.cacheImages = false;
        return compose(in).page;
    };
    for (const QString& markup : {"<img src=\"" + picture + "\">", "<img src=\"file://" + picture + "\">",
                                  "<div style=\"background-image: url(" + picture + ")\">&nbsp;</div>"})
        EXPECT_EQ(draw(markup), draw("")) << markup.toStdString();
}
