/*
 * Puts the questions to the user through real Qt dialogs and turns each outcome into a plain
 * value: a path, a flag or a SaveChoice. Both file dialogs take their start folder from
 * startFolder and hand the result to remember, so the folder table links one call to the next.
 * That table is keyed by the lower-cased filter text. Folders kept from an earlier run count only
 * for dialogs opened after setLastFolders.
 */
#include "widgets/questions_dialog.h"

#include "common/app_info.h"
#include "common/error.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace morvane {

// Splits at the first bar: "Scripts|*.scp" gives the description "Scripts" and the pattern
// "(*.scp)", joined as "Scripts (*.scp)". Text without a bar passes through unchanged. The check
// for a pattern already named is case-sensitive, so "Bitmaps (*.BMP)|*.bmp" ends up with both.
QString dialogFilter(const QString& filter)
{
    const int bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return filter;
    const QString description = filter.left(bar);
    const QString pattern = QStringLiteral("(") + filter.mid(bar + 1) + QLatin1Char(')');
    // A description that names its pattern already ("Bitmaps (*.bmp)") is not given
    // it twice.
    if (description.endsWith(pattern))
        return description;
    return description + QLatin1Char(' ') + pattern;
}

// Work the command finished before it threw stays done; nothing is rolled back here.
void runGuarded(Questions& questions, QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
    } catch (const Error& e) {
        questions.showError(parent, e.message());
    } catch (const std::exception& e) {
        // what() yields plain bytes, which are read in the system's local encoding.
        questions.showError(parent, QString::fromLocal8Bit(e.what()));
    }
}

QString WidgetQuestions::startFolder(const QString& filter) const
{
    // An unknown filter yields an empty text and so falls through to the documents folder.
    const QString last = m_lastFolders.value(filter.toLower());
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder stands in where the documents folder is missing.
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void WidgetQuestions::remember(const QString& filter, const QString& chosen)
{
    // A cancelled dialog leaves the remembered folder as it was.
    if (chosen.isEmpty())
        return;
    const QString folder = QFileInfo(chosen).absolutePath();
    // Stored before the callback runs, so a callback that asks startFolder already gets the new
    // folder. The callback receives the filter in its original case; setLastFolders lowers it
    // again on the way back.
    m_lastFolders.insert(filter.toLower(), folder);
    if (folderRemembered)
        folderRemembered(filter, folder);
}

// Merges into the table: filters not named in `folders` keep their entry.
void WidgetQuestions::setLastFolders(const QHash<QString, QString>& folders)
{
    for (auto it = folders.begin(); it != folders.end(); ++it)
        m_lastFolders.insert(it.key().toLower(), it.value());
}

QString WidgetQuestions::openFileName(QWidget* parent, const QString& filter)
{
    const QString chosen =
        QFileDialog::getOpenFileName(parent, QString(), startFolder(filter), dialogFilter(filter));
    remember(filter, chosen);
    return chosen;
}

QString WidgetQuestions::saveFileName(QWidget* parent, const QString& filter)
{
    // No overwrite question: the project is replaced as the user asked.
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QString(), startFolder(filter), dialogFilter(filter), nullptr,
                                     QFileDialog::DontConfirmOverwrite);
    remember(filter, chosen);
    return chosen;
}

bool WidgetQuestions::inputText(QWidget* parent, const QString& caption, const QString& prompt, QString& text)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(text);
    // The offered text is a suggestion: selected, so the first key typed replaces it.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        QTimer::singleShot(0, edit, [edit] {
            // Runs once the event loop of exec() turns, when the dialog is up. With `edit` as the
            // timer's context, the call is dropped if the field is gone by then.
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only on OK, so after a cancel the caller's text is unchanged.
    text = dialog.textValue();
    return true;
}

namespace {

// A message names texts of the document, HTML among them: it is shown as written, never
// laid out as rich text.
void showPlainMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& message)
{
    QMessageBox box(icon, caption, message, QMessageBox::Ok, parent);
    // The default format, Qt::AutoText, would guess from the text whether it is rich.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void WidgetQuestions::showError(QWidget* parent, const QString& message)
{
    showPlainMessage(parent, QMessageBox::Critical, kApplicationTitle, message);
}

void WidgetQuestions::warning(QWidget* parent, const QString& message)
{
    showPlainMessage(parent, QMessageBox::Warning, QStringLiteral("Warning"), message);
}

bool WidgetQuestions::confirm(QWidget* parent, const QString& question, const QString& yes, const QString& no)
{
    QMessageBox box(QMessageBox::Question, kApplicationTitle, question, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    // With `no` as both default and escape button, a stray Enter, Escape or closing the box all
    // give false.
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    box.exec();
    // exec() returns no usable standard code for custom buttons, so the clicked button itself is
    // compared.
    return box.clickedButton() == yesButton;
}

int WidgetQuestions::exec(QDialog* dialog)
{
    return dialog->exec();
}

QString saveChangesQuestion(const QString& name)
{
    return QStringLiteral("Save changes to %1?").arg(name);
}

SaveChoice WidgetQuestions::askSaveChanges(QWidget* parent, const QString& name)
{
    const auto answer = QMessageBox::question(parent, kApplicationTitle, saveChangesQuestion(name),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return SaveChoice::Save;
    if (answer == QMessageBox::Discard)
        return SaveChoice::Discard;
    // Escape and closing the box also end here, so unsaved work is kept unless Discard is pressed.
    return SaveChoice::Cancel;
}

// Not pure, so an implementation without its own answer still compiles and declines the
// replacement.
bool Questions::askReplace(QWidget*, const QString&) { return false; }

bool WidgetQuestions::askReplace(QWidget* parent, const QString& message)
{
    // The message comes without a final full stop: "Entry A exists" is shown as "Entry A exists.
    // Replace it?".
    QMessageBox box(QMessageBox::Question, kApplicationTitle, message + QStringLiteral(". Replace it?"),
                    QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == replace;
}

} // namespace morvane
