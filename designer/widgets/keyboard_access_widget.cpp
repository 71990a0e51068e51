/*
 * Puts an Alt letter into captions and chains Tab stops at the moment a menu or window is shown.
 * An application event filter receives Show events and passes menus to the menu marking, and the
 * designer's own windows to the window marking and, the first time, to the Tab ordering. Both
 * markings gather captions paired with a setter, let chooseMnemonics match letters to them, and
 * write back the texts that changed. The '&' in a caption is the only record of its letter, so a
 * later showing finds it and keeps it. The Tab ordering walks the widget tree depth first,
 * following layouts before positions.
 */
#include "widgets/keyboard_access_widget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace morvane {

namespace {

// ASCII letters and digits only. Anything else also counts as a word break: in "Über" the "b"
// follows a character that is no letter here, so it ranks as a word's first letter.
bool isLetter(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// The letters a caption could take: a word's first letters, then the others, digits last.
QList<int> candidatePositions(const QString& caption)
{
    QList<int> starts;
    QList<int> others;
    QList<int> digits;
    // Letters already listed, in lower case, so a letter is offered once, at its best position.
    // "Save as" gives 0 and 5 (S, a) in the first pass and 2 and 3 (v, e) in the second; the other
    // "a" and "s" are already seen.
    QString seen;
    // Two passes, so a word's first letter is preferred even where the same letter
    // stands earlier inside another word.
    for (bool wordStarts : {true, false}) {
        for (int i = 0; i < caption.size(); ++i) {
            const QChar c = caption.at(i);
            if (c == QLatin1Char('&')) {
                ++i; // "&&" is a literal ampersand
                continue;
            }
            const bool wordStart = i == 0 || !isLetter(caption.at(i - 1));
            if (!isLetter(c) || wordStart != wordStarts || seen.contains(c.toLower()))
                continue;
            seen += c.toLower();
            (c.isDigit() ? digits : wordStart ? starts : others).append(i);
        }
    }
    return starts + others + digits;
}

// Augmenting-path matching of captions to letters: every caption gets a letter where
// any assignment could give it one, and earlier captions keep their first choices.
class LetterMatching {
public:
    LetterMatching(const QStringList& captions, const QList<QList<int>>& candidates)
        : m_captions(captions), m_candidates(candidates)
    {
    }

    // The entry's first free letter, taking none from another entry.
    bool assignFree(int entry)
    {
        for (int position : m_candidates.at(entry)) {
            const QChar letter = m_captions.at(entry).at(position).toLower();
            if (!m_blocked.contains(letter) && !m_holder.contains(letter)) {
                m_holder.insert(letter, entry);
                m_chosen.insert(entry, position);
                return true;
            }
        }
        return false;
    }

    // A letter for the entry, moving earlier entries to other letters of theirs where
    // that frees one.
    bool assign(int entry, QString& visited)
    {
        // For the captions "Ab" and "A", the first holds "a". The second finds it held, sends the
        // first on to "b", and then takes "a" itself.
        for (int position : m_candidates.at(entry)) {
            const QChar letter = m_captions.at(entry).at(position).toLower();
            if (visited.contains(letter) || m_blocked.contains(letter))
                continue;
            // Noted before the recursion and shared along the whole chain, so no letter is tried
            // twice and the chain must end.
            visited += letter;
            // The iterator is read before the recursive call, which may insert into the hash; it
            // must not be used after that call.
            const auto holder = m_holder.constFind(letter);
            if (holder == m_holder.constEnd() || assign(*holder, visited)) {
                // Replaces the former holder's entry, which is correct only because that holder
                // has by now been recorded under another letter.
                m_holder.insert(letter, entry);
                m_chosen.insert(entry, position);
                return true;
            }
        }
        return false;
    }

    // Expects lower case, as the lookups compare lowered letters.
    void block(QChar letter) { m_blocked += letter; }
    int chosen(int entry) const { return m_chosen.value(entry, -1); }

private:
    // References, not copies: both lists must outlive the matching and stay unchanged while it
    // runs.
    const QStringList& m_captions;
    const QList<QList<int>>& m_candidates;
    QString m_blocked;
    QHash<QChar, int> m_holder;
    QHash<int, int> m_chosen;
};

// The index of the letter after the mark, not of the '&': 1 for "&File", and -1 for "A && B". The
// loop ends one short of the last character, so a trailing '&' marks nothing.
int markedIndex(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

// Widgets on a page of a stacked widget (a tab widget's pages among them) are shown one
// page at a time; the page is the group whose letters must differ.
QWidget* pageOf(QWidget* widget, QWidget* window)
{
    // The walk goes upward and stops at the first page it meets, so with nested stacks the
    // innermost page is the group. A null result means the widget is on no page.
    for (QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        if (qobject_cast<QStackedWidget*>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

// A caption and the way to write it back, so that actions, buttons, labels and tab titles share
// one marking routine.
struct Captioned {
    QString text;
    std::function<void(const QString&)> setText;
};

// Captions that come back unchanged are not set again. The stored text is updated along with the
// widget because lettersOf reads the marks from it afterwards.
void markGroup(QList<Captioned>& entries, const QString& taken)
{
    QStringList captions;
    for (const Captioned& e : entries)
        captions << e.text;
    const QList<int> chosen = chooseMnemonics(captions, taken);
    for (int i = 0; i < entries.size(); ++i) {
        const QString marked = withMnemonic(entries.at(i).text, chosen.at(i));
        if (marked == entries.at(i).text)
            continue;
        entries[i].setText(marked);
        entries[i].text = marked;
    }
}

QString lettersOf(const QList<Captioned>& entries)
{
    QString letters;
    for (const Captioned& e : entries) {
        const QChar c = mnemonicOf(e.text);
        if (!c.isNull())
            letters += c;
    }
    return letters;
}

// Widgets whose inner parts are not stops of their own.
bool isFocusLeaf(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
}

bool takesTabFocus(const QWidget* w)
{
    // A widget with a focus proxy hands its focus on, so the proxy's policy decides.
    const QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    return (target->focusPolicy() & Qt::TabFocus) != 0;
}

// Hand-placed widgets from top to bottom; those whose middles share a row from left to
// right.
QList<QWidget*> byRows(QList<QWidget*> widgets)
{
    // Sorted by top edge first, so that each row begins with the highest widget left over.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](QWidget* a, QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    QList<QWidget*> ordered;
    int rowStart = 0;
    while (rowStart < widgets.size()) {
        const QRect first = widgets.at(rowStart)->geometry();
        int rowEnd = rowStart + 1;
        while (rowEnd < widgets.size()) {
            const QRect g = widgets.at(rowEnd)->geometry();
            // A row is measured against its first widget, not its latest, so a staircase of
            // widgets does not run together into one row. With a first widget at top 10 and height
            // 20 (center 19, bottom 29), one of the same height at top 15 has its center at 24 and
            // joins; one at top 22 has its center at 31 and starts a new row.
            if (g.center().y() > first.bottom() && g.top() > first.center().y())
                break;
            ++rowEnd;
        }
        QList<QWidget*> row = widgets.mid(rowStart, rowEnd - rowStart);
        std::stable_sort(row.begin(), row.end(),
                         [](QWidget* a, QWidget* b) { return a->geometry().left() < b->geometry().left(); });
        ordered += row;
        rowStart = rowEnd;
    }
    return ordered;
}

// Appends the layout's widgets to `out`, descending into nested layouts, whose widgets have the
// same container as parent. Spacers hold neither widget nor layout and drop out.
void layoutWidgets(QLayout* layout, QWidget* container, QList<QWidget*>& out)
{
    struct Placed {
        int row;
        int column;
        QLayoutItem* item;
    };
    std::vector<Placed> items;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Row 0 and the item's index keep the order of insertion for layouts that give no better
        // position.
        Placed placed{0, i, item};
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(i, &placed.row, &placed.column, &rowSpan, &columnSpan);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &placed.row, &role);
            // The role's number serves as the column: a label's is lower than a field's, so the
            // label comes first in its row.
            placed.column = role;
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            // These directions show the last item first. Negated indexes 0, -1, -2 sort to -2, -1,
            // 0, which is the order seen on the screen.
            if (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)
                placed.column = -i;
        }
        items.push_back(placed);
    }
    std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const Placed& p : items) {
        if (QWidget* w = p.item->widget()) {
            if (w->parentWidget() == container && !w->isWindow() && !out.contains(w))
                out.append(w);
        } else if (QLayout* inner = p.item->layout()) {
            layoutWidgets(inner, container, out);
        }
    }
}

// The container's own widgets in the order of its layout, then any it places by hand.
QList<QWidget*> orderedChildren(QWidget* container)
{
    QList<QWidget*> ordered;
    // A tab widget keeps its pages in an inner stack, so the bar and the pages are listed
    // directly, the bar first and the pages by tab index.
    if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        ordered << tabs->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            ordered << tabs->widget(i);
        return ordered;
    }
    if (QLayout* layout = container->layout())
        layoutWidgets(layout, container, ordered);
    QList<QWidget*> placedByHand;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !ordered.contains(w))
            placedByHand << w;
    }
    return ordered + byRows(placedByHand);
}

// Depth first: a container that takes focus itself comes before its contents, and a group's stops
// stay together because it is finished before its next sibling is begun.
void collectTabStops(QWidget* container, QList<QWidget*>& stops)
{
    for (QWidget* w : orderedChildren(container)) {
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(container))
            continue;
        if (isFocusLeaf(w)) {
            if (takesTabFocus(w))
                stops << w;
            continue;
        }
        // A container with a focus proxy is no stop of its own; the walk goes on into its children
        // instead.
        if (takesTabFocus(w) && !w->focusProxy())
            stops << w;
        collectTabStops(w, stops);
    }
}

// The designer's own windows, and the message boxes it asks its questions in.
bool isOwnWindow(const QWidget* w)
{
    // Child widgets receive Show events too, so anything that is not a window is turned away
    // first.
    if (!w->isWindow() || qobject_cast<const QMenu*>(w) || qobject_cast<const QMainWindow*>(w))
        return false;
    // The class name comes from the meta-object and includes the namespace. A class without
    // Q_OBJECT reports its nearest base that has it, so it may not be recognized here.
    return qobject_cast<const QMessageBox*>(w) ||
           QLatin1String(w->metaObject()->className()).startsWith(QLatin1String("morvane::"));
}

} // namespace

QChar mnemonicOf(const QString& caption)
{
    const int i = markedIndex(caption);
    return i < 0 ? QChar() : caption.at(i).toLower();
}

QString withMnemonic(const QString& caption, int index)
{
    // The -1 of a caption that found no letter ends here as well, leaving the text as it was.
    // Otherwise the '&' goes in front of the letter: "Open" with index 1 becomes "O&pen".
    if (index < 0 || index >= caption.size() || markedIndex(caption) >= 0)
        return caption;
    QString marked = caption;
    marked.insert(index, QLatin1Char('&'));
    return marked;
}

// Marked letters are blocked before anything is assigned; otherwise an earlier caption could take
// a letter that a later one has marked. For "Open", "&Options" and "Quit", "o" is blocked, "Open"
// falls back to its "p", and the result is 1, 1, 0.
QList<int> chooseMnemonics(const QStringList& captions, const QString& taken)
{
    QList<QList<int>> candidates;
    QList<int> chosen(captions.size(), -1);
    for (int i = 0; i < captions.size(); ++i) {
        const int marked = markedIndex(captions.at(i));
        chosen[i] = marked;
        // A marked caption gets no candidates, as it takes no part in the matching and cannot be
        // moved.
        candidates << (marked >= 0 ? QList<int>() : candidatePositions(captions.at(i)));
    }
    LetterMatching matching(captions, candidates);
    for (QChar c : taken)
        matching.block(c.toLower());
    for (int i = 0; i < captions.size(); ++i)
        if (chosen.at(i) >= 0)
            matching.block(captions.at(i).at(chosen.at(i)).toLower());
    for (int i = 0; i < captions.size(); ++i) {
        if (chosen.at(i) >= 0)
            continue;
        QString visited;
        // Other captions are moved only when this one has no free letter left, which keeps first
        // choices in place as long as possible. Each attempt starts with its own empty `visited`.
        if (!matching.assignFree(i))
            matching.assign(i, visited);
    }
    for (int i = 0; i < captions.size(); ++i)
        if (chosen.at(i) < 0)
            chosen[i] = matching.chosen(i);
    return chosen;
}

void assignMenuMnemonics(QMenu* menu)
{
    QList<Captioned> entries;
    for (QAction* a : menu->actions()) {
        // Hidden entries use up no letter; one that is visible at a later showing is marked then.
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
            continue;
        entries.append({a->text(), [a](const QString& text) { a->setText(text); }});
    }
    markGroup(entries, QString());
}

void assignWindowMnemonics(QWidget* window)
{
    // Keyed by page; the null key holds the widgets on no page.
    std::map<QWidget*, QList<Captioned>> groups;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // The search also reaches into child windows, whose letters are separate, hence the window
        // check. isHidden is true only for a button hidden itself, so buttons on a page not now in
        // front are still marked.
        if (b->window() != window || b->isHidden() || b->text().isEmpty() || qobject_cast<QToolButton*>(b))
            continue;
        groups[pageOf(b, window)].append({b->text(), [b](const QString& text) { b->setText(text); }});
    }
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // Without a buddy the letter would have nothing to focus, and rich text does not use '&'
        // as a mark.
        if (l->window() != window || !l->buddy() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        groups[pageOf(l, window)].append({l->text(), [l](const QString& text) { l->setText(text); }});
    }
    // A tab's title opens its page from anywhere in the window.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (tabs->window() != window)
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            QPointer<QTabWidget> guard(tabs);
            // The title joins the group the tab widget stands in, not that of the page it opens,
            // because the bar shows whichever page is in front.
            groups[pageOf(tabs, window)].append({tabs->tabText(i), [guard, i](const QString& text) {
                                                     if (guard)
                                                         guard->setTabText(i, text);
                                                 }});
        }
    }
    // The letters of what always shows go first; each page then takes from the rest.
    QList<Captioned>& always = groups[nullptr];
    markGroup(always, QString());
    // Read after markGroup, so the letters just given count as taken along with those marked
    // before.
    const QString alwaysTaken = lettersOf(always);
    for (auto& [page, entries] : groups)
        if (page)
            markGroup(entries, alwaysTaken);
}

void orderTabsByLayout(QWidget* window)
{
    QList<QWidget*> stops;
    collectTabStops(window, stops);
    if (stops.isEmpty())
        return;
    // The chain is a ring through the window: the first stop goes right after it, so the
    // window opens with its focus there, and the others follow in turn. Qt orders only
    // widgets that take focus, the window for this one step too.
    const Qt::FocusPolicy policy = window->focusPolicy();
    window->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(window, stops.constFirst());
    window->setFocusPolicy(policy);
    // Each call puts its second widget right after its first, so the pairs must be set from front
    // to back.
    for (int i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

// Needs a QApplication to exist already and returns null without one. The filter is a child of the
// application, which is how a second call finds it and what deletes it at the end.
KeyboardAccess* KeyboardAccess::install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    if (auto* installed = app->findChild<KeyboardAccess*>(QString(), Qt::FindDirectChildrenOnly))
        return installed;
    auto* filter = new KeyboardAccess(app);
    app->installEventFilter(filter);
    return filter;
}

bool KeyboardAccess::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false here and at the end lets the widget receive its event as usual; the filter
    // only acts beforehand.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        assignMenuMnemonics(menu);
    } else if (isOwnWindow(widget)) {
        // Runs at every showing without harm, since captions already marked are kept and new ones
        // choose among the remaining letters.
        assignWindowMnemonics(widget);
        // The order is set once; a window's widgets do not move between its showings.
        if (!widget->property("morvaneTabOrder").toBool()) {
            widget->setProperty("morvaneTabOrder", true);
            orderTabsByLayout(widget);
        }
    }
    return false;
}

} // namespace morvane
