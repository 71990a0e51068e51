// Answers the main window's modal questions from a script the test sets up, and
// records what was asked and shown.
#pragma once

#include "widgets/questions_dialog.h"

#include <QDialog>
#include <QHash>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <optional>

namespace morvane::test {

class ScriptedQuestions : public Questions {
public:
    QQueue<QString> openFiles; // an empty text answers Cancel
    QQueue<QString> saveFiles;
    QQueue<std::optional<QString>> inputs; // nothing answers Cancel
    // How a modal dialog is answered: set its controls, return the result code. A
    // dialog without a handler is accepted as it stands.
    QHash<QString, std::function<int(QDialog*)>> dialogs;
    // Answers to "Save changes to NAME?"; none left answers Discard.
    QQueue<SaveChoice> saveChanges;
    // Answers to the two-button questions; none left answers the second button.
    QQueue<bool> confirms;
    // Answers to "... Replace it?"; none left answers Cancel.
    QQueue<bool> replaceAnswers;

    QStringList errors;
    QStringList warnings;
    QStringList asked; // input captions and prompts, "caption|prompt"
    QStringList offered; // the text each input box was opened with
    QStringList shown; // object names of the dialogs shown, in order

    QString openFileName(QWidget*, const QString& filter) override
    {
        lastFilter = filter;
        return openFiles.isEmpty() ? QString() : openFiles.dequeue();
    }
    QString saveFileName(QWidget*, const QString& filter) override
    {
        lastFilter = filter;
        return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
    }
    bool inputText(QWidget*, const QString& caption, const QString& prompt, QString& text) override
    {
        asked.append(caption + "|" + prompt);
        offered.append(text);
        if (inputs.isEmpty())
            return false;
        const auto answer = inputs.dequeue();
        if (!answer)
            return false;
        text = *answer;
        return true;
    }
    void showError(QWidget*, const QString& message) override { errors.append(message); }
    void warning(QWidget*, const QString& message) override { warnings.append(message); }
    int exec(QDialog* dialog) override
    {
        shown.append(dialog->objectName());
        const auto handler = dialogs.value(dialog->objectName());
        const int result = handler ? handler(dialog) : QDialog::Accepted;
        dialog->setResult(result);
        return result;
    }

    SaveChoice askSaveChanges(QWidget*, const QString& name) override
    {
        asked.append(saveChangesQuestion(name));
        return saveChanges.isEmpty() ? SaveChoice::Discard : saveChanges.dequeue();
    }

    bool confirm(QWidget*, const QString& question, const QString&, const QString&) override
    {
        asked.append(question);
        return confirms.isEmpty() ? false : confirms.dequeue();
    }

    bool askReplace(QWidget*, const QString& message) override
    {
        asked.append(message);
        return !replaceAnswers.isEmpty() && replaceAnswers.dequeue();
    }

    QString lastFilter;
};

} // namespace morvane::test
