// The kinds that draw from the game client's texts and items: xmfhtmlgump, its coloured
// form and xmfhtmltok draw the client's text as an HTML element draws its own (the number
// where the text cannot be had), a button with an item picture draws its plate and the
// item over it, and a tooltip is listed but never drawn.
#include "client/game_client.h"
#include "client/gump_rows.h"
#include "client_files.h"
#include "document/element_kinds.h"
#include "rendering/compositor.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace morvane;

namespace {

struct ClientDrawing {
    QTemporaryDir baseDir;
    QTemporaryDir clientDir;
    ImageLibrary library{baseDir.path() + "/"};
    ElementList list;

    // texts: the client's Cliloc.enu; empty bytes for a client without one.
    explicit ClientDrawing(const QByteArray& texts)
    {
        test::writeBytes(baseDir.path() + "/DATA/918.bmp",
                         test::bmpBytes(test::solidImage(0xFF0000C0, 30, 20)));
        QImage item = test::solidImage(widen15(0x03E0), 8, 6);
        item.setPixel(0, 0, 0xFF000000);
        test::writePackedItems(clientDir.path(), test::itemArtEntries({{0xE75, item}}));
        if (!texts.isEmpty())
            test::writeBytes(clientDir.path() + "/Cliloc.enu", texts);
        auto client = std::make_shared<GameClient>();
        client->open(clientDir.path());
        library.setClient(client);
    }
    CompositionResult draw(const QStringList& records)
    {
        list = ElementList(QStringList{kw::FORMAT2, "{BOP", "0"} + records + QStringList{"}EOP"});
        CompositionInputs in;
        in.list = &list;
        in.canvasSize = QSize(260, 120);
        in.library = &library;
        in.cacheImages = false;
        return compose(in);
    }
    const ClilocTable& texts() const { return library.client()->texts(); }
};

const QByteArray kTexts = test::clilocBytes({{500000, 0, "Welcome to the hall"},
                                             {500006, 0, "You have ~1_AMOUNT~ gold coins."},
                                             {500007, 0, "~1_NAME~ gives ~2_ITEM~."},
                                             {500009, 0, "Straße nach Østerby"}});

int countOf(const QImage& page, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            n += page.pixel(x, y) == colour;
    return n;
}

} // namespace

// Each localised element against the HTML element that holds the text it should show.
TEST(ClientKindsDrawing, LocalisedTextDrawsAsHtmlOfTheClientsText)
{
    const struct {
        const char* name;
        QStringList records;
        QString html;
    } cases[] = {
        {"xmfhtmlgump on its panel",
         {"xmfhtmlgump", "5", "6", "200", "40", "500000", "1", "0"},
         "Welcome to the hall"},
        {"xmfhtmlgump off the panel, with a scroll bar",
         {"xmfhtmlgump", "5", "6", "200", "40", "500000", "0", "1"},
         "Welcome to the hall"},
        {"UTF-8 letters", {"xmfhtmlgump", "5", "6", "200", "40", "500009", "1", "0"}, "Straße nach Østerby"},
        {"a number in hexadecimal",
         {"xmfhtmlgump", "5", "6", "200", "40", "0x7A120", "1", "0"},
         "Welcome to the hall"},
        {"a number the file lacks draws the number",
         {"xmfhtmlgump", "5", "6", "200", "40", "12", "1", "0"},
         "12"},
        {"xmfhtmltok puts its argument in",
         {"xmfhtmltok", "5", "6", "200", "40", "1", "0", "0", "500006", "@25@"},
         "You have 25 gold coins."},
        {"xmfhtmltok with arguments separated by tabs",
         {"xmfhtmltok", "5", "6", "200", "40", "1", "0", "0", "500007", "@Ann\ta key@"},
         "Ann gives a key."},
        {"colour 0 is black, as plain HTML is",
         {"xmfhtmlgumpcolor", "5", "6", "200", "40", "500000", "1", "0", "0"},
         "Welcome to the hall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClientDrawing d(kTexts);
        const QStringList htmlRecord = {"htmlgump",
                                        c.records[1],
                                        c.records[2],
                                        c.records[3],
                                        c.records[4],
                                        c.records[0] == kw::XMFHTMLTOK ? c.records[5] : c.records[6],
                                        c.records[0] == kw::XMFHTMLTOK ? c.records[6] : c.records[7],
                                        c.html};
        const QImage expected = d.draw(htmlRecord).page;
        const QImage drawn = d.draw(c.records).page;
        EXPECT_EQ(drawn, expected);
        // The text has letters at all: the page differs from an empty panel.
        QStringList empty = htmlRecord;
        empty.last() = QString();
        EXPECT_NE(drawn, d.draw(empty).page);
    }
}

TEST(ClientKindsDrawing, ColouredTextTakesTheGamesFifteenBitColour)
{
    ClientDrawing d(kTexts);
    // Red on the panel: letters of the widened colour and none of the panel's black.
    const QImage red = d.draw({"xmfhtmlgumpcolor", "5", "6", "200", "40", "500000", "1", "0", "0x7C00"}).page;
    EXPECT_GT(countOf(red, widen15(0x7C00)), 20);
    EXPECT_EQ(countOf(red, 0xFF080808), 0);
    // White off the panel would vanish into the see-through white; it is drawn just off white.
    const QImage white =
        d.draw({"xmfhtmlgumpcolor", "5", "6", "200", "40", "500000", "0", "0", "32767"}).page;
    EXPECT_GT(countOf(white, 0xFFF7F7F7), 20);
    // Only the low 15 bits count.
    EXPECT_EQ(d.draw({"xmfhtmlgumpcolor", "5", "6", "200", "40", "500000", "1", "0", "0xFC00"}).page, red);
}

TEST(ClientKindsDrawing, ACompressedFileDrawsTheNumberAndIsToldOnce)
{
    ClientDrawing d(QByteArray::fromHex("40420f00") + QByteArray(64, '\x33'));
    EXPECT_EQ(d.texts().form(), ClilocTable::Form::Compressed);
    const QImage expected = d.draw({"htmlgump", "5", "6", "200", "40", "1", "0", "500000"}).page;
    EXPECT_EQ(d.draw({"xmfhtmlgump", "5", "6", "200", "40", "500000", "1", "0"}).page, expected);
    EXPECT_EQ(d.texts().takeProblems().size(), 1);
    EXPECT_TRUE(d.texts().takeProblems().isEmpty());
}

TEST(ClientKindsDrawing, AButtonWithAnItemPictureAndATooltip)
{
    ClientDrawing d(kTexts);
    const QStringList button = {"buttontileart", "10", "20", "0x918", "0x919", "1", "0", "1",
                                "0xE75",         "0",  "26", "4",     ""};
    const CompositionResult r = d.draw(button + QStringList{"tooltip", "500006", "@3@"});
    const QRgb plate = 0xFF0000C0;
    const QRgb item = widen15(0x03E0);
    EXPECT_EQ(r.page.pixel(10, 20), plate);
    EXPECT_EQ(r.page.pixel(39, 39), plate);
    EXPECT_EQ(r.page.pixel(36, 24), plate) << "the item's see-through pixel shows the plate";
    EXPECT_EQ(r.page.pixel(37, 24), item);
    // The item reaches past the plate's right edge: the element holds both.
    EXPECT_EQ(r.page.pixel(43, 29), item);
    EXPECT_EQ(r.page.pixel(44, 29), 0xFFFFFFFF);
    EXPECT_EQ(r.drawnBounds, QRect(10, 20, 34, 20));
    // The tooltip is listed after its element and draws nothing.
    EXPECT_EQ(r.labels, QStringList({"Buttontileart at 10 20", "Tooltip 500006"}));
    EXPECT_EQ(r.indices, QStringList({"3", "16"}));
    EXPECT_EQ(r.page, d.draw(button).page);
}
