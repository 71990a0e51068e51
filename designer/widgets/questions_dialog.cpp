#include "widgets/questions_dialog.h"

#include "common/app_info.h"
#include "common/error.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace morvane {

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

void runGuarded(Questions& questions, QWidget* parent, const std::function<void()>& command)
{
    try {
        command();
    } catch (const Error& e) {
        questions.showError(parent, e.message());
    } catch (const std::exception& e) {
        questions.showError(parent, QString::fromLocal8Bit(e.what()));
    }
}

QString WidgetQuestions::openFileName(QWidget* parent, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), dialogFilter(filter));
}

QString WidgetQuestions::saveFileName(QWidget* parent, const QString& filter)
{
    // No overwrite question: the project is replaced as the user asked.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), dialogFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool WidgetQuestions::inputText(QWidget* parent, const QString& caption, const QString& prompt, QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

void WidgetQuestions::showError(QWidget* parent, const QString& message)
{
    QMessageBox::critical(parent, kApplicationTitle, message);
}

void WidgetQuestions::warning(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QStringLiteral("Warning"), message);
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
    return SaveChoice::Cancel;
}

} // namespace morvane
