/*
 * Lets the user name a client folder by typing, browsing or clearing, and shows below it what the
 * folder holds. The line edit's text is the only copy of the choice, and folder() trims it on each
 * reading. Browse and None go through setFolder, typing through editingFinished; both ways refresh
 * the description before folderChanged is emitted.
 */
#include "client/game_client_page_widget.h"

#include "client/game_client.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvane {

GameClientPageWidget::GameClientPageWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GameClientPage"));
    auto* intro =
        new QLabel(QStringLiteral("Pictures, frames, buttons and hues that the library lacks are drawn "
                                  "from the game client in this folder."),
                   this);
    intro->setWordWrap(true);
    ClientFolder = new QLineEdit(this);
    ClientFolder->setObjectName(QStringLiteral("ClientFolder"));
    ClientFolder->setPlaceholderText(QStringLiteral("No game client"));
    ClientBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    ClientBrowse->setObjectName(QStringLiteral("ClientBrowse"));
    ClientClear = new QPushButton(QStringLiteral("None"), this);
    ClientClear->setObjectName(QStringLiteral("ClientClear"));
    ClientFound = new QLabel(this);
    ClientFound->setObjectName(QStringLiteral("ClientFound"));
    ClientFound->setWordWrap(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(intro, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Folder:"), this), 1, 0);
    grid->addWidget(ClientFolder, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ClientBrowse);
    buttons->addWidget(ClientClear);
    grid->addLayout(buttons, 1, 2);
    grid->addWidget(ClientFound, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    // Held in a member and looked up at each click, so a function assigned after construction
    // replaces the dialog.
    chooseFolder = [](QWidget* parentWidget, const QString& start) {
        return QFileDialog::getExistingDirectory(parentWidget, QStringLiteral("Game client folder"), start);
    };
    connect(ClientBrowse, &QPushButton::clicked, this, [this] {
        // Cancel and an unset chooseFolder both give an empty string, which leaves the field as it
        // was.
        const QString chosen = chooseFolder ? chooseFolder(this, folder()) : QString();
        if (!chosen.isEmpty())
            setFolder(QDir::fromNativeSeparators(chosen));
    });
    connect(ClientClear, &QPushButton::clicked, this, [this] { setFolder(QString()); });
    // A typed folder is looked at when the typing is done.
    connect(ClientFolder, &QLineEdit::editingFinished, this, [this] {
        // Pressing Return finishes the editing even when the text is the same, so folderChanged
        // can repeat a folder here; setFolder emits only on a difference.
        describe();
        Q_EMIT folderChanged(folder());
    });
    describe();
}

QString GameClientPageWidget::folder() const
{
    return ClientFolder->text().trimmed();
}

void GameClientPageWidget::setFolder(const QString& folder)
{
    // Compared before setText overwrites the old text. setText does not set off editingFinished,
    // so this method has to describe and signal by itself.
    const bool changed = folder != ClientFolder->text();
    ClientFolder->setText(folder);
    describe();
    if (changed)
        Q_EMIT folderChanged(this->folder());
}

void GameClientPageWidget::describe()
{
    if (folder().isEmpty()) {
        ClientFound->setText(QStringLiteral("No game client set: only the library is drawn."));
        return;
    }
    if (!QDir(folder()).exists()) {
        ClientFound->setText(QStringLiteral("The folder does not exist."));
        return;
    }
    // A client opened just for its summary and dropped on return. The result of open is not
    // needed, since summary has its own words for a folder with nothing.
    GameClient client;
    client.open(folder());
    ClientFound->setText(client.summary());
}

} // namespace morvane
