// The main window's commands over several selected elements: Copy, Cut, Paste and
// Duplicate through the system clipboard (the designer's records and Sphere script),
// and the Arrange commands.
#include "app/main_window.h"

#include "app/canvas_widget.h"
#include "app/main_window_actions.h"
#include "editing/clipboard_records.h"
#include "widgets/questions_dialog.h"

#include <QClipboard>
#include <QHash>
#include <functional>
#include <QGuiApplication>
#include <QMimeData>

namespace morvane {

// Offers the records in two forms: the designer's own format, and text whenever a script comes out
// of them. With nothing selected the clipboard keeps what it held.
void MainWindow::copySelected()
{
    const QList<QStringList> records = recordsAt(document().lines(), editor().selection());
    if (records.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setData(kRecordsMimeType, recordsPayload(records));
    const QString script = recordsScript(records, m_session.library());
    if (!script.isEmpty())
        data->setText(script);
    // The clipboard takes ownership of the data, so it must not be deleted or changed after this.
    QGuiApplication::clipboard()->setMimeData(data);
    showPointerText(QStringLiteral("Copied"));
}

// The copy has to come first, because it reads the selected records from the document and the
// removal takes them out.
void MainWindow::cutSelected()
{
    if (editor().selection().isEmpty())
        return;
    copySelected();
    endDrag();
    editor().removeSelected(QStringLiteral("Cut"));
    releaseSelection();
    requestRedraw();
}

void MainWindow::pasteClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    QList<QStringList> records;
    // The designer's own format wins when both are present. Messages from reading a script are
    // shown, but whatever records it gave are still pasted.
    if (data->hasFormat(kRecordsMimeType)) {
        records = recordsFromPayload(data->data(kRecordsMimeType));
    } else if (data->hasText()) {
        QStringList messages;
        records = recordsFromScript(data->text(), m_session.library(), messages);
        if (!messages.isEmpty())
            m_questions->warning(this, messages.join(QLatin1Char('\n')));
    }
    pasteRecords(records, QStringLiteral("Paste"));
}

// Goes past the clipboard, so its contents survive a Duplicate.
void MainWindow::duplicateSelected()
{
    pasteRecords(recordsAt(document().lines(), editor().selection()), QStringLiteral("Duplicate"));
}

void MainWindow::pasteRecords(const QList<QStringList>& records, const QString& text)
{
    if (records.isEmpty())
        return;
    endDrag();
    try {
        editor().paste(records, text);
    } catch (...) {
        // The canvas is brought in line with the document even after a failed paste; the error
        // then goes on to the caller.
        requestRedraw();
        throw;
    }
    requestRedraw();
    followSelection();
}

void MainWindow::arrange(const QString& command)
{
    using Al = DocumentEditor::Alignment;
    // Built once, on the first call. The editor is passed in as an argument, so the stored
    // functions hold on to no window. The keys are the names that arrangeRequested sends.
    static const QHash<QString, std::function<void(DocumentEditor&)>> commands = {
        {QStringLiteral("AlignLeft1"), [](DocumentEditor& e) { e.alignSelected(Al::Left); }},
        {QStringLiteral("AlignRight1"), [](DocumentEditor& e) { e.alignSelected(Al::Right); }},
        {QStringLiteral("AlignTop1"), [](DocumentEditor& e) { e.alignSelected(Al::Top); }},
        {QStringLiteral("AlignBottom1"), [](DocumentEditor& e) { e.alignSelected(Al::Bottom); }},
        {QStringLiteral("AlignCentres1"), [](DocumentEditor& e) { e.alignSelected(Al::HorizontalCentres); }},
        {QStringLiteral("AlignMiddles1"), [](DocumentEditor& e) { e.alignSelected(Al::VerticalCentres); }},
        {QStringLiteral("DistributeAcross1"), [](DocumentEditor& e) { e.distributeHorizontally(); }},
        {QStringLiteral("DistributeDown1"), [](DocumentEditor& e) { e.distributeVertically(); }},
        {QStringLiteral("SameWidth1"), [](DocumentEditor& e) { e.sameWidth(); }},
        {QStringLiteral("SameHeight1"), [](DocumentEditor& e) { e.sameHeight(); }},
    };
    const auto found = commands.find(command);
    if (found == commands.end())
        return;
    endDrag();
    // Pictures and texts are measured as the canvas draws them.
    editor().boundsOf = [this](int record) { return m_canvas->elementRect(record); };
    // Runs only after boundsOf is set, since the commands may measure the elements through it.
    found.value()(editor());
    requestRedraw();
    followSelection();
}

} // namespace morvane
