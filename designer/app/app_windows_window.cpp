/*
 * Creates the program's windows and connects them to one another. The main window comes first,
 * because it is the parent of the others and owns the session and settings they work on. Once all
 * exist, the main window receives pointers to its peers, the library dialogs get the data they
 * write to, and the update client is attached. Connecting comes after creating because some
 * windows need others that are made later.
 */
#include "app/app_windows_window.h"

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/placeholder_dialog.h"
#include "app/system_update_window.h"
#include "app/update_checks_window.h"
#include "editing/button_options_dialog.h"
#include "editing/picture_picker_dialog.h"
#include "editing/settings_records_dialog.h"
#include "widgets/questions_dialog.h"
#include "editing/text_entry_dialog.h"
#include "hues/add_colour_dialog.h"
#include "hues/capture_dialog.h"
#include "hues/text_colour_dialog.h"
#include "library/library_entry_dialog.h"
#include "scripts/export_window.h"
#include "settings/options_dialog.h"
#include "scripts/import_dialog.h"
#include "text/renderer_host_window.h"
#include "update/news_window.h"

#include <QAction>

namespace morvane {

namespace {

// The dialogs that grow the image library and the colour library write into what the
// main window owns and refresh what shows it.
void wireLibraryDialogs(const AppWindows& w)
{
    // Asked back from the main window instead of passed in, so these dialogs put their questions
    // through the same object as the main window.
    Questions* questions = &w.TForm1->questions();
    for (LibraryEntryDialog* entry : {w.TForm6, w.TForm7}) {
        entry->setLibrary(&w.TForm1->session().library());
        entry->setQuestions(questions);
    }
    // Gathers what the add-colour dialog needs: the session's colour library and hue list by
    // address, and two other windows as helpers. Because TForm18 is created after TForm17, this
    // can't be done in the dialog's constructor.
    AddColourDialog::Context context;
    context.library = &w.TForm1->session().colourLibrary();
    context.picker = w.TForm3;
    context.hueList = &w.TForm1->session().hueList();
    context.capture = w.TForm18;
    w.TForm17->setContext(context);
    w.TForm17->setQuestions(questions);
}

} // namespace

AppWindows createAppWindows(Questions* questions)
{
    AppWindows w;
    w.TForm1 = new MainWindow(questions);
    QWidget* main = w.TForm1;
    auto placeholder = [main](const char* name, const char* caption) {
        return new PlaceholderDialog(QString::fromLatin1(name), QString::fromLatin1(caption), main);
    };
    w.TForm2 = new PicturePickerDialog(main);
    w.TForm3 = new TextColourDialog(main);
    w.TForm4 = new TextEntryDialog(main);
    w.TForm5 = new RendererHostWindow(main);
    w.TForm6 = new LibraryEntryDialog(LibraryKind::Button, main);
    w.TForm7 = new LibraryEntryDialog(LibraryKind::Gumppic, main);
    w.TForm8 = new ExportWindow(main);
    w.TForm9 = new LocationDialog(main);
    w.TForm10 = new AboutDialog(main);
    w.TForm11 = new ButtonOptionsDialog(main);
    // Gets the address of the main window's own settings, not a separate set, so the main window
    // must exist first.
    w.TForm12 = new OptionsDialog(&w.TForm1->settings(), w.TForm1->settingsPath(), main);
    w.TForm13 = new MiscDialog(main);
    w.TForm14 = new ImportDialog(main);
    w.TForm15 = new SystemUpdateWindow(main);
    w.TForm16 = new NewsWindow(main);
    w.TForm17 = new AddColourDialog(main);
    w.TForm18 = new CaptureDialog(main);
    // The list repeats the order of the constructor calls above by hand. A window that is added or
    // moved has to be changed in both places, or creationOrder no longer tells the truth.
    for (QWidget* window : std::initializer_list<QWidget*>{
             w.TForm1, w.TForm2, w.TForm3, w.TForm4, w.TForm5, w.TForm6, w.TForm7, w.TForm8, w.TForm9,
             w.TForm10, w.TForm11, w.TForm12, w.TForm13, w.TForm14, w.TForm15, w.TForm16, w.TForm17, w.TForm18})
        w.creationOrder.append(window->objectName());

    // TForm16 and TForm18 are left out here: the news window goes to the update client and the
    // capture window to the add-colour dialog.
    MainWindowPeers peers;
    peers.picturePicker = w.TForm2;
    peers.textColours = w.TForm3;
    peers.textEntry = w.TForm4;
    peers.rendererHost = w.TForm5;
    peers.newButtonEntry = w.TForm6;
    peers.newGumppicEntry = w.TForm7;
    peers.exportWindow = w.TForm8;
    peers.location = w.TForm9;
    peers.about = w.TForm10;
    peers.buttonOptions = w.TForm11;
    peers.options = w.TForm12;
    peers.misc = w.TForm13;
    peers.importDialog = w.TForm14;
    peers.systemUpdate = w.TForm15;
    peers.addColour = w.TForm17;
    w.TForm1->setPeers(peers);
    wireLibraryDialogs(w);

    // Updates: the network stage of start-up and Help > "Next Version". With no update
    // URL (a plain build) start-up fetches nothing and "Next Version" says it cannot.
    w.updates = new UpdateChecks(UpdateSource::fromBuild(), w.TForm1, w.TForm16, w.TForm1->questions());
    // A local copy of the pointer for the lambdas below. They run after this function has
    // returned, when a reference to w would be dangling.
    UpdateChecks* updates = w.updates;
    // Only stores the callback; the checks run when the main window calls it with its start-up
    // window.
    w.TForm1->setNetworkChecks([updates](SystemUpdateWindow* window) { updates->startupChecks(window); });
    // A note delivered with the last update, shown once in the news window.
    w.TForm15->notePath = [updates] { return updates->client().source().localPath(kNoteFile); };
    w.TForm15->showNote = [updates](const QString& text) { updates->showNews(text); };
    updates->options = w.TForm12;
    // The menu action is looked up by its object name. If no action has that name, the block is
    // skipped and the rest still works.
    if (QAction* next = w.TForm1->findChild<QAction*>(QStringLiteral("NextVersion1"))) {
        next->setEnabled(true);
        MainWindow* mainWindow = w.TForm1;
        // Using updates as the context object ends the connection when that object is destroyed.
        // The call runs through the main window's guarded().
        QObject::connect(next, &QAction::triggered, updates,
                         [mainWindow, updates] { mainWindow->guarded([updates] { updates->nextVersion(); }); });
    }
    return w;
}

} // namespace morvane
