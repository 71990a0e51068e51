// The program's windows, created once at start-up in their fixed order, the main
// window first; every one lives until the program ends.
#pragma once

#include <QDialog>
#include <memory>

namespace morvane {

class AddColourDialog;
class ButtonOptionsDialog;
class CaptureDialog;
class LibraryEntryDialog;
class MainWindow;
class PicturePickerDialog;
class Questions;
class TextColourDialog;
class TextEntryDialog;
class RendererHostWindow;
class ExportWindow;
class ImportDialog;
class LocationDialog;
class MiscDialog;
class NewsWindow;
class OptionsDialog;
class SystemUpdateWindow;
class UpdateChecks;

struct AppWindows {
    MainWindow* TForm1 = nullptr;
    PicturePickerDialog* TForm2 = nullptr; // "Select Image for Pic"
    TextColourDialog* TForm3 = nullptr;    // "Color of text"
    TextEntryDialog* TForm4 = nullptr;     // "Text"
    RendererHostWindow* TForm5 = nullptr;
    LibraryEntryDialog* TForm6 = nullptr; // "Create New Button"
    LibraryEntryDialog* TForm7 = nullptr; // "Create New GumpPic"
    ExportWindow* TForm8 = nullptr;
    LocationDialog* TForm9 = nullptr;
    QDialog* TForm10 = nullptr; // about box
    ButtonOptionsDialog* TForm11 = nullptr; // "Button Options"
    OptionsDialog* TForm12 = nullptr; // "Options"
    MiscDialog* TForm13 = nullptr;
    ImportDialog* TForm14 = nullptr;
    SystemUpdateWindow* TForm15 = nullptr;
    NewsWindow* TForm16 = nullptr;      // "New Features and Fixs"
    AddColourDialog* TForm17 = nullptr; // "Add Text Color"
    CaptureDialog* TForm18 = nullptr;   // "Capture"

    // The update client in these windows: start-up's network checks, "Next Version".
    UpdateChecks* updates = nullptr;

    // The order the windows were created in, by object name.
    QStringList creationOrder;
};

// Creates all eighteen windows; the others are children of the main window and are
// destroyed with it. questions: how modal questions are asked (real dialogs when null).
AppWindows createAppWindows(Questions* questions = nullptr);

} // namespace morvane
