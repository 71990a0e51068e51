/*
 * Shows a window of library entries as rows, each with a radio button, the name drawn in its
 * colour and the hue number, and keeps the hue of the checked row when "Ok" is clicked. The scroll
 * bar's value is the entry number of the top row, so drawing, picking, editing and removing all
 * turn a row into an entry through entryOfRow. refresh reads the library again, fits the scroll
 * range to it, redraws the rows and reloads the shared hue list. It must follow each change to the
 * library.
 */
#include "hues/text_colour_dialog.h"

#include "common/numbers.h"
#include "hues/add_colour_dialog.h"
#include "hues/colour_library.h"
#include "text/text_renderer.h"
#include "widgets/picture_widget.h"
#include "widgets/questions_dialog.h"
#include "widgets/wheel_scroll_widget.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace morvane {

namespace {
constexpr int kRowPitch = 28;
constexpr int kHueColumn = 48;
// Stands in for a missing "SPHERE" in selectHue, refresh and okClick alike, so the hue shown,
// searched for and picked agree; the library's own default is "0".
const QString kDefaultPickedHue = QStringLiteral("95");
} // namespace

QImage textColourPalette()
{
    static const QRgb colours[] = {qRgb(140, 198, 239), qRgb(189, 189, 189), qRgb(214, 214, 165),
                                   qRgb(0, 0, 8),       qRgb(247, 247, 247), qRgb(156, 156, 173),
                                   qRgb(214, 239, 239), qRgb(132, 123, 148), qRgb(148, 189, 214),
                                   qRgb(99, 132, 156),  qRgb(156, 156, 156)};
    QImage palette(11, 1, QImage::Format_RGB32);
    // One pixel per colour: the image width, the loop bound and the length of the table must stay
    // equal.
    for (int i = 0; i < 11; ++i)
        palette.setPixel(i, 0, colours[i]);
    return palette;
}

TextColourDialog::TextColourDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Color of text"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Wide enough for each row's hue number right of its name.
    setFixedSize(202 + kHueColumn, 313);

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(1, 0, 16, 273);
    // The scroll value is an entry number and so starts at 1; refresh raises the maximum once a
    // library is there.
    ScrollBar1->setRange(1, 1);
    ScrollBar1->setValue(1);
    ScrollBar1->setSingleStep(10);
    ScrollBar1->setPageStep(20);

    auto* group = new QButtonGroup(this);
    for (int r = 0; r < kRows; ++r) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(r + 1));
        radio->setGeometry(20, r * kRowPitch, 17, 17);
        // Button ids start at 1 like the row numbers, while the arrays start at 0. The group keeps
        // a single row checked.
        group->addButton(radio, r + 1);
        RadioButton[r] = radio;
        // The first row's picture kept the name it was first given.
        auto* row = new PictureWidget(
            r == 0 ? QStringLiteral("Image11") : QStringLiteral("Image%1").arg(r + 1), this);
        row->setGeometry(40, r * kRowPitch, 161, 21);
        row->setTransparentWhite(true);
        Rows[r] = row;
        auto* hue = new QLabel(this);
        hue->setObjectName(QStringLiteral("HueNumber%1").arg(r + 1));
        hue->setGeometry(204, r * kRowPitch, kHueColumn - 6, 21);
        hue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        HueNumbers[r] = hue;
        // The wheel is watched on each row's widgets too, so that it scrolls the list wherever the
        // pointer rests on a row.
        radio->installEventFilter(this);
        row->installEventFilter(this);
        hue->installEventFilter(this);
    }
    RadioButton[0]->setChecked(true);

    Button3 = new QPushButton(QStringLiteral("Ok"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(0, 276, 81, 17);
    Button1 = new QPushButton(QStringLiteral("Add new Color"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(120 + kHueColumn, 276, 81, 17);
    // The entries can be corrected or taken out where they are picked.
    editButton = new QPushButton(QStringLiteral("Edit"), this);
    editButton->setObjectName(QStringLiteral("EditColor"));
    editButton->setToolTip(QStringLiteral("Change the name, hue or colour of the selected entry"));
    editButton->setGeometry(0, 295, 81, 17);
    removeButton = new QPushButton(QStringLiteral("Remove"), this);
    removeButton->setObjectName(QStringLiteral("RemoveColor"));
    removeButton->setToolTip(QStringLiteral("Remove the selected entry from the color library"));
    removeButton->setGeometry(120 + kHueColumn, 295, 81, 17);
    // The buttons are small: their captions take a font that fits them.
    for (QPushButton* b : {Button3, Button1, editButton, removeButton}) {
        QFont f = b->font();
        f.setPixelSize(11);
        b->setFont(f);
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(textColourPalette()));
    Image1->setGeometry(204, 48, 11, 1);
    Image1->hide();

    // Connected after the range and value were set above, so building the dialog does not trigger
    // a refresh.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { guarded([this] { refresh(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { okClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { addColourClick(); }); });
    connect(editButton, &QPushButton::clicked, this, [this] { guarded([this] { editColourClick(); }); });
    connect(removeButton, &QPushButton::clicked, this, [this] { guarded([this] { removeColourClick(); }); });
}

void TextColourDialog::guarded(const std::function<void()>& command)
{
    // Without m_questions the command runs bare, and an Error it throws, for instance over an
    // unreadable colour text, goes on to the caller.
    if (m_questions)
        runGuarded(*m_questions, this, command);
    else
        command();
}

void TextColourDialog::wheelEvent(QWheelEvent* event)
{
    scrollByWheel(*ScrollBar1, event->angleDelta().y(), 1);
    event->accept();
}

bool TextColourDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QDialog::eventFilter(watched, event);
    // The cast holds because the event type was checked just before. Returning true keeps the
    // event from the row's widget, so one turn of the wheel is handled once.
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
}

int TextColourDialog::selectedRow() const
{
    for (int r = 0; r < kRows; ++r)
        if (RadioButton[r]->isChecked())
            return r + 1;
    return 1;
}

void TextColourDialog::selectRow(int row)
{
    if (row >= 1 && row <= kRows)
        RadioButton[row - 1]->setChecked(true);
}

int TextColourDialog::entryOfRow(int row) const
{
    // With the scroll bar at 21, row 3 is entry 23. The result can lie past the last entry when
    // the library is shorter than the window, so callers check it before changing anything.
    return ScrollBar1->value() + row - 1;
}

bool TextColourDialog::selectHue(const QString& hue)
{
    if (!m_context.library)
        return false;
    const std::optional<int> wanted = tryToInt(hue);
    if (!wanted)
        return false;
    const ColourLibrary& library = *m_context.library;
    const int total = library.entryCount();
    for (int entry = 1; entry <= total; ++entry) {
        // Hues are compared as numbers, not as text. An entry whose hue is no number gives an
        // empty optional, which never equals wanted, and is passed over; one without "SPHERE"
        // counts as 95.
        if (tryToInt(library.entrySphere(entry, kDefaultPickedHue)) != wanted)
            continue;
        const int first = ScrollBar1->value();
        // An entry already in the window is only checked, without moving the list.
        if (entry < first || entry >= first + kRows) {
            refresh(); // the scroll range follows the library as it is now
            ScrollBar1->setValue(qMin(entry, ScrollBar1->maximum())); // redraws the rows
        }
        // The row is worked out from the value the scroll bar really took: with 40 entries the
        // maximum is 31, so entry 35 leaves the bar at 31 and is row 5.
        selectRow(entry - ScrollBar1->value() + 1);
        return true;
    }
    return false;
}

void TextColourDialog::refresh()
{
    if (!m_context.library)
        return;
    const ColourLibrary& library = *m_context.library;
    {
        // A position beyond the new end moves to it; the rows below are drawn for it.
        const QSignalBlocker block(ScrollBar1);
        // The last position puts the last entry in the tenth row: 25 entries give 16, showing 16
        // to 25. With ten or fewer the maximum stays at the minimum and the list does not scroll.
        ScrollBar1->setMaximum(qMax(ScrollBar1->minimum(), library.entryCount() - 9));
    }
    const bool perfect = m_context.perfectText ? m_context.perfectText() : true;
    for (int r = 1; r <= kRows; ++r) {
        const int entry = entryOfRow(r);
        // A colour text that cannot be read throws here, which ends the refresh: this row and
        // those below keep their old contents and the hue list is not reloaded.
        const QRgb colour = colourToQRgb(library.entryColour(entry));
        if (m_context.textColour)
            *m_context.textColour = colour;
        const QString name = library.entryName(entry);
        // The hue as a script writes it, in decimal; a row past the library's end has none.
        const QString sphere = library.entrySphere(entry, kDefaultPickedHue);
        const std::optional<int> hue = tryToInt(sphere);
        // Three cases: past the end the label is empty, a number is shown in decimal ("$5F" as
        // 95), and a text that is no number is shown as it stands.
        HueNumbers[r - 1]->setText(entry < 1 || entry > library.entryCount() ? QString()
                                   : hue                                     ? QString::number(*hue)
                                                                             : sphere);
        Rows[r - 1]->setPicture(m_context.renderer ? m_context.renderer->render(name, colour, perfect)
                                                   : QImage());
    }
    // colourOfHue takes positions in this list for entry numbers, so it is reloaded together with
    // the rows.
    if (m_context.hueList)
        *m_context.hueList = library.loadHueList();
}

void TextColourDialog::okClick()
{
    // The hue is stored before the dialog closes, ready for whoever opened it. Without a library
    // the earlier picked hue stays.
    if (m_context.library)
        m_pickedHue = toInt(m_context.library->entrySphere(entryOfRow(selectedRow()), kDefaultPickedHue));
    accept();
}

void TextColourDialog::addColourClick()
{
    // The same dialog serves for editing, so it is put into adding mode before it opens. No
    // refresh follows, since its "Add" redraws the picker itself.
    if (auto* add = qobject_cast<AddColourDialog*>(m_addColour))
        add->startAdding();
    if (m_addColour && m_questions)
        m_questions->exec(m_addColour);
}

void TextColourDialog::editColourClick()
{
    auto* dialog = qobject_cast<AddColourDialog*>(m_addColour);
    if (!dialog || !m_questions || !m_context.library)
        return;
    const int entry = entryOfRow(selectedRow());
    // Rows past the end of a short library can still be checked; they have no entry to edit.
    if (entry < 1 || entry > m_context.library->entryCount())
        return;
    dialog->startEditing(entry);
    m_questions->exec(dialog);
    // Back to adding mode, so that no entry number lingers in the shared dialog. The rows are then
    // redrawn whether or not anything was saved.
    dialog->startAdding();
    refresh();
}

void TextColourDialog::removeColourClick()
{
    if (!m_questions || !m_context.library)
        return;
    ColourLibrary& library = *m_context.library;
    const int entry = entryOfRow(selectedRow());
    if (entry < 1 || entry > library.entryCount())
        return;
    const QString question = QStringLiteral("Remove \"%1\" (hue %2) from the color library?")
                                 .arg(library.entryName(entry), library.entrySphere(entry));
    if (!m_questions->confirm(this, question, QStringLiteral("Remove"), QStringLiteral("Keep")))
        return;
    // The entries after it move up, so after the refresh the checked row stands for the next
    // entry, or, if the last one went, for whatever the shortened scroll range puts there.
    library.removeEntry(entry);
    refresh();
}

} // namespace morvane
