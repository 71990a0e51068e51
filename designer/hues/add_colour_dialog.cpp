/*
 * Takes a name, a hue number and a display colour and writes them to the colour library, as a new
 * entry or over an existing one. startAdding() and startEditing() choose which through
 * m_editedEntry: 0 adds, another value is the entry to replace. The swatch is the one place the
 * colour is held: choosing, capturing and loading an entry set it, and addClick() reads it. After
 * a write, the picker and the shared hue list are brought up to date where the context has them.
 */
#include "hues/add_colour_dialog.h"

#include "widgets/questions_dialog.h"
#include "hues/capture_dialog.h"
#include "hues/colour_library.h"
#include "hues/colour_swatch_widget.h"
#include "hues/text_colour_dialog.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morvane {

namespace {

// Captions keep the intended size where they fit; where the system font runs wider, a
// caption gets a smaller font rather than losing its last letters.
void fitFont(QWidget* widget, const QString& text, int maxWidth, int pixelSize)
{
    QFont font = widget->font();
    // The size has to be set in pixels first: pixelSize() gives -1 for a font sized in points, and
    // the loop would end at once.
    font.setPixelSize(pixelSize);
    // Goes down a pixel at a time and stops at 8 even when the text is still too wide.
    while (QFontMetrics(font).horizontalAdvance(text) > maxWidth && font.pixelSize() > 8)
        font.setPixelSize(font.pixelSize() - 1);
    widget->setFont(font);
}

// Labels stand left of the fields, which start at x 120; all three share the font
// that fits the longest.
QLabel* label(const char* name, const QString& text, const QPoint& at, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Labels start at x 4, so a width of 114 ends at 118, just short of the fields at 120.
    fitFont(l, QStringLiteral("Sphere number"), 114, 16);
    l->move(at);
    l->adjustSize();
    return l;
}

QPushButton* button(const char* name, const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    // Push buttons in a QDialog are auto-default, so without this Enter in a text field could
    // press one of them.
    b->setAutoDefault(false);
    // Leaves 4 pixels free on each side of the caption.
    fitFont(b, caption, geometry.width() - 8, 11);
    return b;
}

} // namespace

AddColourDialog::AddColourDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm17"));
    setWindowTitle(QStringLiteral("Add Text Color"));
    setModal(true);
    // No close box and no system menu: the dialog is left through "Close".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(266, 121);

    QLabel* nameLabel = label("Label2", QStringLiteral("Name of color"), QPoint(4, 4), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Edit2"));
    m_name->setGeometry(120, 4, 133, 21);
    nameLabel->setBuddy(m_name);
    QLabel* hueLabel = label("Label1", QStringLiteral("Sphere number"), QPoint(4, 32), this);
    m_hue = new QLineEdit(this);
    m_hue->setObjectName(QStringLiteral("Edit1"));
    m_hue->setGeometry(120, 32, 81, 21);
    hueLabel->setBuddy(m_hue);
    label("Label3", QStringLiteral("Display Color"), QPoint(4, 60), this);
    m_swatch = new ColourSwatchWidget(QStringLiteral("Shape1"), this);
    m_swatch->setGeometry(120, 56, 33, 33);

    QPushButton* choose = button("Button1", QStringLiteral("Choose"), QRect(156, 56, 109, 17), this);
    QPushButton* capture =
        button("Button4", QStringLiteral("Capture from Screen"), QRect(156, 72, 109, 17), this);
    QPushButton* add = button("Button2", QStringLiteral("Add"), QRect(0, 100, 61, 21), this);
    m_add = add;
    QPushButton* close = button("Button3", QStringLiteral("Close"), QRect(204, 100, 61, 21), this);

    m_colourDialog = new QColorDialog(this);
    m_colourDialog->setObjectName(QStringLiteral("ColorDialog1"));

    connect(choose, &QPushButton::clicked, this, [this] { guarded([this] { chooseClick(); }); });
    connect(capture, &QPushButton::clicked, this, [this] { guarded([this] { captureClick(); }); });
    connect(add, &QPushButton::clicked, this, [this] { guarded([this] { addClick(); }); });
    // "Close" also ends with accept(), as a saved edit does, so the dialog's result does not tell
    // whether anything was written.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// The button commands share this one way of running; without m_questions the command is called
// directly.
void AddColourDialog::guarded(const std::function<void()>& command)
{
    if (m_questions)
        runGuarded(*m_questions, this, command);
    else
        command();
}

ColourValue AddColourDialog::swatchColour() const
{
    return m_swatch->colour();
}

void AddColourDialog::setSwatchColour(ColourValue colour)
{
    m_swatch->setColour(colour);
}

void AddColourDialog::chooseClick()
{
    // The colour dialog is made once and reused, so it is set to the swatch's colour each time;
    // cancelling leaves the swatch alone.
    m_colourDialog->setCurrentColor(colourToQColor(swatchColour()));
    const int result = m_questions ? m_questions->exec(m_colourDialog) : m_colourDialog->exec();
    if (result == QDialog::Accepted)
        setSwatchColour(colourFromQColor(m_colourDialog->currentColor()));
}

void AddColourDialog::captureClick()
{
    CaptureDialog* capture = m_context.capture;
    if (!capture)
        return;
    // The order counts: start() comes before the dialog is shown, exec() blocks until it closes,
    // and only then is the result read.
    capture->start();
    if (m_questions)
        m_questions->exec(capture);
    else
        capture->exec();
    // Three outcomes: a colour goes to the swatch, a failure text is shown as a warning, and with
    // neither the swatch stays as it was without a message.
    const ScreenPixel& pixel = capture->lastCapture();
    if (pixel.colour)
        setSwatchColour(*pixel.colour);
    else if (!pixel.failure.isEmpty() && m_questions)
        m_questions->warning(this, pixel.failure);
}

void AddColourDialog::startAdding()
{
    // Only the mode, title and button caption change; the fields and the swatch keep what they
    // last held.
    m_editedEntry = 0;
    setWindowTitle(QStringLiteral("Add Text Color"));
    m_add->setText(QStringLiteral("Add"));
}

void AddColourDialog::startEditing(int entry)
{
    if (!m_context.library)
        return;
    // Read before anything is changed, so if reading throws, the dialog keeps its former mode and
    // fields.
    const ColourEntry e = m_context.library->readEntry(entry);
    m_editedEntry = entry;
    setWindowTitle(QStringLiteral("Edit Text Color"));
    m_add->setText(QStringLiteral("Save"));
    m_name->setText(e.name);
    m_hue->setText(e.sphere);
    setSwatchColour(e.colour);
}

void AddColourDialog::addClick()
{
    if (!m_context.library)
        return;
    ColourLibrary& library = *m_context.library;
    const QString name = m_name->text();
    const QString hue = m_hue->text();
    // No result is looked at, so a refused entry can stop the command only by throwing. It
    // therefore stands ahead of the questions and both write calls.
    ColourLibrary::checkTypedEntry(name, hue);
    if (m_editedEntry) {
        // An edit that gives its entry the hue of another would give one text colour
        // two names; the picker would show both and the canvas draw only the first.
        if (const int same = library.findHue(hue, m_editedEntry)) {
            const QString question =
                QStringLiteral("Hue %1 is already in the library as \"%2\"; the library would hold it twice.")
                    .arg(hue.trimmed(), library.entryName(same));
            // With nobody to ask, the answer counts as "Cancel" and nothing is written.
            if (!m_questions || !m_questions->confirm(this, question, QStringLiteral("Save"), QStringLiteral("Cancel")))
                return;
        }
        library.replaceCheckedEntry(m_editedEntry, name, swatchColour(), hue);
        // accept() hides the dialog but does not leave this function, so the refresh below still
        // runs. Adding does not close it, so several colours can be added in a row.
        accept();
    } else {
        // A hue or name the library has already is written over only when the user says so.
        const int same = library.sameEntry(name, hue);
        // With same at 0 the question is skipped and the entry appended. Otherwise a refusal, or
        // no m_questions, returns, so the true passed below as the last argument implies consent.
        if (same != 0 && !(m_questions && m_questions->askReplace(this, library.sameEntryMessage(same))))
            return;
        library.appendCheckedEntry(name, swatchColour(), hue, same != 0);
    }
    // Reached only after a write, as each refusal above returns first.
    if (m_context.picker)
        m_context.picker->refresh();
    // Assigned through the pointer, so whoever shares this list sees the change without being
    // told.
    if (m_context.hueList)
        *m_context.hueList = m_context.library->loadHueList();
}

} // namespace morvane
