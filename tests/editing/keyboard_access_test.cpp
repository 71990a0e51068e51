// Keyboard access: an Alt+letter on every menu entry and dialog button, a Tab order
// that follows each dialog's layout.
#include "designer_fixture.h"

#include "app/about_dialog.h"
#include "app/help_window.h"
#include "document/autosave_list_dialog.h"
#include "editing/element_properties_dialog.h"
#include "editing/item_picker_dialog.h"
#include "widgets/keyboard_access_widget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>
#include <memory>

namespace morvane::test {
namespace {

TEST(Mnemonics, EachCaptionTakesALetterOfItsOwnAndNoneIsShared)
{
    const struct {
        QStringList captions;
        QString taken;
        QStringList marked;
    } cases[] = {
        {{"New", "Open", "Save"}, "", {"&New", "&Open", "&Save"}},
        // A word's first letter before the others.
        {{"Save", "Save As..."}, "", {"&Save", "Save &As..."}},
        // A marked letter is kept and not given again.
        {{"Edit", "&Exit"}, "", {"E&dit", "&Exit"}},
        // An earlier caption gives up its first choice when a later one has no other.
        {{"ab", "a"}, "", {"a&b", "&a"}},
        // Letters already taken elsewhere in the window are passed by.
        {{"File"}, "f", {"F&ile"}},
        // "&&" is an ampersand, not a mark.
        {{"Tom && Jerry"}, "t", {"Tom && &Jerry"}},
        // Digits count; a caption with no free letter stays as it is.
        {{"x", "x", "9"}, "", {"&x", "x", "&9"}},
        {{"Import (55i - 99g only)"}, "i", {"Import (55i - 99g &only)"}},
    };
    for (const auto& c : cases) {
        const QList<int> chosen = chooseMnemonics(c.captions, c.taken);
        ASSERT_EQ(chosen.size(), c.captions.size());
        QStringList marked;
        for (int i = 0; i < c.captions.size(); ++i)
            marked << withMnemonic(c.captions[i], chosen[i]);
        EXPECT_EQ(marked, c.marked) << c.captions.join('|').toStdString();
    }
}

// The letters of one group (a menu, or what shows of a window at once) must be there
// and differ.
void expectOwnLetters(const QStringList& captions, const QString& where)
{
    QString seen;
    for (const QString& caption : captions) {
        const QChar letter = mnemonicOf(caption);
        EXPECT_FALSE(letter.isNull()) << where.toStdString() << ": " << caption.toStdString();
        if (letter.isNull())
            continue;
        EXPECT_FALSE(seen.contains(letter)) << where.toStdString() << ": " << caption.toStdString();
        seen += letter;
    }
}

void expectMenuLetters(QMenu* menu, const QString& where)
{
    menu->popup(QPoint(0, 0));
    QStringList captions;
    QList<QMenu*> submenus;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        captions << a->text();
        if (a->menu())
            submenus << a->menu();
    }
    menu->hide();
    expectOwnLetters(captions, where);
    for (QMenu* sub : submenus)
        expectMenuLetters(sub, where + " > " + sub->title().remove('&'));
}

struct KeyboardDesigner : Designer {
    std::unique_ptr<KeyboardAccess> access{KeyboardAccess::install()};
};

TEST(KeyboardAccess, EveryMenuEntryHasALetterOfItsOwn)
{
    KeyboardDesigner d;
    QStringList titles;
    for (QAction* entry : d.w->menuBar()->actions()) {
        titles << entry->text();
        expectMenuLetters(entry->menu(), entry->text().remove('&'));
    }
    expectOwnLetters(titles, "menu bar");
    expectMenuLetters(child<QMenu>(d.w, "PopupMenu1"), "canvas menu");
    expectMenuLetters(child<QMenu>(d.w, "PopupMenu2"), "Show menu");
    // A caption that changes (Undo's) gets its letter when the menu next opens.
    EXPECT_EQ(d.action("Undo1")->text(), "&Undo");
}

TEST(KeyboardAccess, AltAndALetterOpenTheMenuAndF10TheMenuBar)
{
    KeyboardDesigner d;
    d.activate();
    QMenu* file = child<QMenu>(d.w, "File1");
    QTest::keyClick(d.w, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 2000));
    QTest::keyClick(file, Qt::Key_Escape);
    QTest::keyClick(d.w->menuBar(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }, 2000));

    QTest::keyClick(d.w, Qt::Key_F10);
    EXPECT_EQ(d.w->menuBar()->activeAction(), file->menuAction());
}

// What shows of a window at once: the widgets outside every page, and each page of a
// tab or stacked widget with them.
std::map<QWidget*, QStringList> captionGroups(QWidget* window)
{
    auto pageOf = [window](QWidget* w) -> QWidget* {
        for (; w && w != window; w = w->parentWidget())
            if (qobject_cast<QStackedWidget*>(w->parentWidget()))
                return w;
        return nullptr;
    };
    std::map<QWidget*, QStringList> groups;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() == window && !b->isHidden() && !b->text().isEmpty() && !qobject_cast<QToolButton*>(b))
            groups[pageOf(b)] << b->text();
    }
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            groups[pageOf(tabs)] << tabs->tabText(i);
    return groups;
}

// The stops Tab visits from the window's first one, once round.
QList<QWidget*> tabWalk(QWidget* window)
{
    auto isStop = [window](QWidget* w) {
        return w->window() == window && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy() &&
               (w->focusPolicy() & Qt::TabFocus);
    };
    QList<QWidget*> stops;
    QWidget* w = window->nextInFocusChain();
    for (int guard = 0; w != window && guard < 10000; ++guard, w = w->nextInFocusChain())
        if (isStop(w))
            stops << w;
    return stops;
}

TEST(KeyboardAccess, EveryDialogButtonHasALetterAndEveryControlATabStop)
{
    KeyboardDesigner d;
    std::vector<std::unique_ptr<QWidget>> more;
    more.emplace_back(new ElementPropertiesDialog(d.w));
    more.emplace_back(new ItemPickerDialog(d.w));
    more.emplace_back(new AutosaveListDialog(d.w));
    more.emplace_back(new HelpWindow(d.w));
    more.emplace_back(new AboutDialog(d.w));
    int windows = 0;
    for (QWidget* window : d.w->findChildren<QWidget*>()) {
        if (!window->isWindow() || qobject_cast<QMenu*>(window) ||
            !QByteArray(window->metaObject()->className()).startsWith("morvane::"))
            continue;
        ++windows;
        const QString name = window->objectName() + " (" + window->metaObject()->className() + ")";
        window->show();
        const auto groups = captionGroups(window);
        QStringList always = groups.count(nullptr) ? groups.at(nullptr) : QStringList();
        for (const auto& [page, captions] : groups)
            if (page)
                expectOwnLetters(always + captions, name + " page " + page->objectName());
        expectOwnLetters(always, name);

        // Every control that takes Tab is met once on the way round.
        QList<QWidget*> expected;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy() &&
                (w->focusPolicy() & Qt::TabFocus))
                expected << w;
        const QList<QWidget*> walked = tabWalk(window);
        EXPECT_EQ(walked.size(), expected.size()) << name.toStdString();
        for (QWidget* w : expected)
            EXPECT_EQ(walked.count(w), 1) << name.toStdString() << " " << w->objectName().toStdString() << " "
                                          << w->metaObject()->className();
        window->hide();
    }
    EXPECT_GE(windows, 20);
}

// A dialog laid out four ways, its widgets made in an order unlike their places.
class LayoutDialog : public QDialog {
public:
    LayoutDialog()
    {
        auto edit = [](QWidget* parent, const char* name) {
            auto* e = new QLineEdit(parent);
            e->setObjectName(name);
            return e;
        };
        auto* grid = new QGridLayout;
        // Added bottom row first, right column first.
        QLineEdit* g11 = edit(this, "g11");
        QLineEdit* g10 = edit(this, "g10");
        QLineEdit* g01 = edit(this, "g01");
        QLineEdit* g00 = edit(this, "g00");
        grid->addWidget(g11, 1, 1);
        grid->addWidget(g10, 1, 0);
        grid->addWidget(g01, 0, 1);
        grid->addWidget(g00, 0, 0);

        // Two boxes side by side, each placing its widgets by hand, lowest made first.
        auto* left = new QGroupBox("Left", this);
        edit(left, "left2")->setGeometry(10, 60, 80, 20);
        edit(left, "left1b")->setGeometry(100, 30, 80, 20);
        edit(left, "left1a")->setGeometry(10, 32, 80, 20);
        auto* right = new QGroupBox("Right", this);
        edit(right, "right2")->setGeometry(10, 60, 80, 20);
        edit(right, "right1")->setGeometry(10, 30, 80, 20);
        left->setMinimumSize(200, 100);
        right->setMinimumSize(200, 100);
        auto* boxes = new QHBoxLayout;
        boxes->addWidget(left);
        boxes->addWidget(right);

        auto* tabs = new QTabWidget(this);
        tabs->setObjectName("tabs");
        auto* page1 = new QWidget;
        auto* page1Layout = new QVBoxLayout(page1);
        page1Layout->addWidget(edit(page1, "p1"));
        auto* page2 = new QWidget;
        auto* page2Layout = new QVBoxLayout(page2);
        page2Layout->addWidget(edit(page2, "p2"));
        tabs->addTab(page2, "Second");
        tabs->addTab(page1, "First");
        tabs->tabBar()->setObjectName("tabBar");
        tabs->tabBar()->moveTab(1, 0); // the page made first now stands first
        tabs->setCurrentIndex(0);

        auto* ok = new QPushButton("Ok", this);
        ok->setObjectName("ok");
        auto* main = new QVBoxLayout(this);
        main->addWidget(tabs);
        main->addLayout(grid);
        main->addLayout(boxes);
        main->addWidget(ok);
        main->insertWidget(0, edit(this, "top"));
    }
};

TEST(KeyboardAccess, TabFollowsTheLayout)
{
    LayoutDialog dialog;
    dialog.show();
    orderTabsByLayout(&dialog);
    QStringList names;
    for (QWidget* w : tabWalk(&dialog))
        names << w->objectName();
    // The hidden tab page's field is not a stop while its page does not show.
    EXPECT_EQ(names, (QStringList{"top", "tabBar", "p1", "g00", "g01", "g10", "g11", "left1a", "left1b",
                                  "left2", "right1", "right2", "ok"}));
}

} // namespace
} // namespace morvane::test
