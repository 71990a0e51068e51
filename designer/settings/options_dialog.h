// The "Options" dialog (TForm12): shows the live settings on its tabs and changes them
// as the controls change; Ok writes the settings file, Cancel reloads it, Defaults
// deletes it and takes every default.
#pragma once

#include "settings/settings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QColorDialog;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace morvane {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // settings: the live settings the dialog edits; settingsPath: the file that keeps
    // them. Both outlive the dialog's uses; the path may change before a use.
    OptionsDialog(Settings* settings, QString settingsPath, QWidget* parent = nullptr);

    void setSettingsPath(const QString& path) { m_settingsPath = path; }
    const QString& settingsPath() const { return m_settingsPath; }

    // The controls show the live settings, and both colour dialogs are preset from the
    // background and selection colours: what the "Options" button does before it shows
    // the dialog.
    void showLiveSettings();

    // An installed package is updated by the package manager: "Check For Updates on
    // Startup" is disabled, its tip saying why.
    void disableUpdateCheck(const QString& why);

    // Adds a tab after the others; refresh shows the live settings in its controls and
    // runs whenever the dialog shows them. The dialog grows to fit the new tab.
    void addPage(QWidget* page, const QString& caption, std::function<void()> refresh);

    // How a colour dialog is shown and how an error is shown; tests answer without a
    // window.
    std::function<int(QColorDialog*)> execColourDialog;
    std::function<void(const QString&)> showError;

Q_SIGNALS:
    // Cancel or Defaults read the settings anew: the settings derived from them (the
    // creation mode's panel, the autosave timer) are to be applied again.
    void reloaded();
    // Ok wrote the settings file and closed the dialog.
    void saved();
    // The rulers look different: "Skip", "marked lines are" or a ruler colour changed.
    void rulersChanged();

public:
    // Escape and the close box act as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildRealtimeEnginePage();
    QWidget* buildAutoSavePage();
    QWidget* buildMouseControlPage();
    QWidget* buildCreationOptionsPage();
    QWidget* buildExportOptionsPage();
    QWidget* buildRulerPage();
    QWidget* buildStartupPage();

    QCheckBox* checkBox(const char* name, const char* caption, bool Settings::*member, QWidget* parent);
    QComboBox* choiceList(const char* name, const QStringList& items, QString Settings::*member,
                          QWidget* parent);
    QSpinBox* spinEdit(const char* name, int minimum, int maximum, int Settings::*member, QWidget* parent);
    // A colour button with its swatch on its right, as one row.
    QHBoxLayout* colourRow(const char* name, const char* caption, const char* swatchName,
                           ColourValue Settings::*member, QColorDialog* dialog, bool presetFromSwatch,
                           QWidget* parent);
    void showAutosaveMode();
    void takeAutosaveMode();
    void presetColourDialogs();
    // Puts a list whose text is none of its items back to the setting's default.
    void checkChoice(QComboBox* list);
    void reloadSettings();

    void okClick();
    void defaultsClick();

    Settings* m_settings;
    QString m_settingsPath;
    bool m_showing = false; // the controls are being set from the settings
    QTabWidget* m_tabs = nullptr;
    QColorDialog* m_backgroundColourDialog = nullptr;
    QColorDialog* m_colourDialog = nullptr;
    QList<std::function<void()>> m_refreshers;
    QList<QComboBox*> m_choiceLists;
    QRadioButton* m_autosaveModes[3] = {};
    QRadioButton* m_selectionRectangle[2] = {};
};

} // namespace morvane
