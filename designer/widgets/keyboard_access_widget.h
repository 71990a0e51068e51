#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace morvane {

// Keyboard access for every menu and dialog: an Alt+letter on each menu entry and
// dialog button, and a Tab order that follows the layout.
//
// The letters are given when a menu or a window is shown, so entries whose captions
// change (Undo's, say) or that are added later (Recent Projects) are covered too. A
// caption that already marks its letter with '&' keeps it; the others take a letter of
// their own caption, a word's first letter where one is free.

// The letter index each caption takes, -1 where none is left; `taken` holds letters
// (lower case) that are already used. Captions with a marked letter keep it.
QList<int> chooseMnemonics(const QStringList& captions, const QString& taken = QString());

// The caption with its letter marked, or unchanged when it already has one.
QString withMnemonic(const QString& caption, int index);

// The caption's marked letter in lower case, or a null QChar.
QChar mnemonicOf(const QString& caption);

// Marks a letter on each entry of the menu (not in its submenus; they get theirs when
// they open).
void assignMenuMnemonics(QMenu* menu);

// Marks a letter on each button and each label with a buddy of the window. Widgets on
// different pages of a tab or stacked widget may share a letter: only one page shows.
void assignWindowMnemonics(QWidget* window);

// Chains the window's focusable widgets in the order of its layout: a layout's items in
// their order (a grid's by row, then column), widgets placed by hand from top to bottom
// and left to right, each group box or page as a whole.
void orderTabsByLayout(QWidget* window);

// The application-wide filter that applies the above when a menu or one of the
// designer's own windows is shown.
class KeyboardAccess : public QObject {
    Q_OBJECT
public:
    // Installs one filter on the running application and returns it (the one already
    // installed, when called again); deleting it takes it away.
    static KeyboardAccess* install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace morvane
