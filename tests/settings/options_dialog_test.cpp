/*
 * Works the options dialog through its widgets with simulated clicks and keys, then checks the
 * controls, the live Settings and the INI file. A test prepares the file and the settings first
 * and then calls open(), which hands both to a new dialog and replaces its error box and modal
 * colour dialog by functions that record the call. Edits reach the settings at once; the file is
 * written by Ok and removed by Defaults. Widgets are found by object name or caption, so renaming
 * one in the dialog breaks tests here.
 */
#include "common/profile_file.h"
#include "settings/options_dialog.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace morvane;

namespace {

// The order of the members matters: path is built from dir, and dialog comes after settings, so it
// is destroyed first and its pointer to settings stays valid to the end. They are public because
// the lambdas in the cancel test reach them through an OptionsDialogTest reference, which
// protected access would refuse.
class OptionsDialogTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    QString path = dir.filePath("Kestrin.INI");
    Settings settings;
    std::unique_ptr<OptionsDialog> dialog;
    QStringList errors;
    QList<QColorDialog*> colourDialogsShown;
    std::optional<QColor> colourToPick; // nothing: the colour dialog is cancelled

    // Set up settings and path before this call. A second call replaces the former dialog, so
    // signal spies have to be made after it. The ASSERT inside returns from open() alone; the
    // calling test goes on.
    void open()
    {
        dialog = std::make_unique<OptionsDialog>(&settings, path);
        dialog->showError = [this](const QString& e) { errors.append(e); };
        // Stands in for running the dialog modally, which would block the test, and answers with
        // the codes QDialog::exec() gives. The colour is set on the dialog itself and stays there
        // after the call, which the preset test relies on.
        dialog->execColourDialog = [this](QColorDialog* d) {
            colourDialogsShown.append(d);
            if (!colourToPick)
                return int(QDialog::Rejected);
            d->setCurrentColor(*colourToPick);
            return int(QDialog::Accepted);
        };
        dialog->showLiveSettings();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    template <typename T> T* find(const char* name) const
    {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // findChildren also goes down into child dialogs, so a button counts only if its window is the
    // options dialog; otherwise the Cancel of a colour dialog parented to it could be pressed. The
    // whole caption is compared, which keeps "Background" apart from "Back Ground Color".
    QPushButton* buttonCaptioned(const char* caption) const
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QLatin1String(caption) && b->window() == dialog.get())
                return b;
        ADD_FAILURE() << "no button " << caption;
        return nullptr;
    }
    void press(const char* caption) { QTest::mouseClick(buttonCaptioned(caption), Qt::LeftButton); }
    // The colour is read from the palette, not from painted pixels, so a swatch has to carry its
    // colour in the Window role.
    QColor swatch(const char* name) const { return find<QFrame>(name)->palette().color(QPalette::Window); }
    // The user types into an editable list and leaves it.
    void type(const char* name, const QString& text)
    {
        QComboBox* list = find<QComboBox>(name);
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), text);
        // No typed key ends the edit, so the signal that the user has left the field is sent by
        // hand.
        Q_EMIT list->lineEdit()->editingFinished();
    }
};

// Every key, none at its default: what a user who changed everything has on disk.
const QByteArray kChangedFile = "[Realtime Engine]\r\n"
                                "PERFECTtext=0\r\nTransparent=0\r\nBackground=clNavy\r\n"
                                "Selection=$00102030\r\nCacheC=0\r\nTIMEING=0\r\nGAUGE=0\r\n"
                                "BCB=0\r\nASC=1\r\n"
                                "[Files]\r\nAuto=12\r\nAutoT=3\r\nAuto1=1\r\nAuto2=0\r\nAuto3=0\r\n"
                                "AutoCurrent=2\r\n"
                                "[STARTUP]\r\nUPDATE=0\r\nNEWS=1\r\n"
                                "[Ruler]\r\nMOUSEREAD=0\r\nDRAGREAD=0\r\nSMALL=clBlue\r\n"
                                "LARGE=clMaroon\r\nBACK=clYellow\r\nINTER=clAqua\r\nSKIP=15\r\n"
                                "MARK=4\r\n"
                                "[Mouse]\r\nLEFT=Remove\r\nRIGHT=NONE\r\n"
                                "[STYLE]\r\nDrawengine=(1.1) Insert\r\noffsetclone=0\r\n"
                                "[EXPORT]\r\nVersion=48e - 51a\r\n";

} // namespace

// Loads changed values, so a control left in its default state shows up as a mismatch. NEWS=1
// ticks CheckBox3, the only box that is on. Auto1=1 selects RadioButton1 and ASC=1 selects
// RadioButton5: buttons 1 to 3 and 4 to 5 are separate groups with one choice each.
TEST_F(OptionsDialogTest, ControlsShowTheLiveSettings)
{
    test::writeBytes(path, kChangedFile);
    settings = Settings::read(ProfileFile(path));
    open();
    const struct {
        const char* name;
        bool checked;
    } checks[] = {{"CheckBox8", false}, {"CheckBox1", false}, {"CheckBox9", false}, {"CheckBox6", false},
                  {"CheckBox7", false}, {"CheckBox2", false}, {"CheckBox3", true},  {"CheckBox4", false},
                  {"CheckBox5", false}, {"CheckBox10", false}};
    for (const auto& c : checks)
        EXPECT_EQ(find<QCheckBox>(c.name)->isChecked(), c.checked) << c.name;
    const struct {
        const char* name;
        bool checked;
    } radios[] = {{"RadioButton1", true},
                  {"RadioButton2", false},
                  {"RadioButton3", false},
                  {"RadioButton4", false},
                  {"RadioButton5", true}};
    for (const auto& r : radios)
        EXPECT_EQ(find<QRadioButton>(r.name)->isChecked(), r.checked) << r.name;
    EXPECT_EQ(find<QSpinBox>("CSpinEdit1")->value(), 12);
    EXPECT_EQ(find<QSpinBox>("CSpinEdit2")->value(), 3);
    EXPECT_EQ(find<QSpinBox>("Skip")->value(), 15);
    EXPECT_EQ(find<QSpinBox>("MARKED")->value(), 4);
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), "Remove");
    EXPECT_EQ(find<QComboBox>("ComboBox2")->currentText(), "NONE");
    EXPECT_EQ(find<QComboBox>("ComboBox3")->currentText(), "(1.1) Insert");
    EXPECT_EQ(find<QComboBox>("ListBox1")->currentText(), "48e - 51a");
    EXPECT_EQ(swatch("Shape1"), QColor(0, 0, 128));
    // The digits of a colour run blue, green, red: $00102030 has blue 0x10, green 0x20 and red
    // 0x30, so the last pair comes first in the QColor.
    EXPECT_EQ(swatch("Shape2"), QColor(0x30, 0x20, 0x10));
    EXPECT_EQ(swatch("Shape3"), QColor(0, 255, 255));
    EXPECT_EQ(swatch("Shape4"), QColor(0, 0, 255));
    EXPECT_EQ(swatch("Shape5"), QColor(128, 0, 0));
    EXPECT_EQ(swatch("Shape6"), QColor(255, 255, 0));
    // Showing the settings changed none of them.
    EXPECT_TRUE(settings == Settings::read(ProfileFile(path)));
}

TEST_F(OptionsDialogTest, ControlsChangeTheLiveSettingsAtOnce)
{
    open();
    find<QCheckBox>("CheckBox8")->click();
    EXPECT_FALSE(settings.perfectText);
    find<QCheckBox>("CheckBox9")->click();
    EXPECT_FALSE(settings.cacheImages);
    // The three autosave flags exclude each other: choosing off must also clear the on-time flag,
    // which is set by default.
    find<QRadioButton>("RadioButton3")->click();
    EXPECT_TRUE(settings.autosaveOff);
    EXPECT_FALSE(settings.autosaveOnTime);
    EXPECT_FALSE(settings.autosaveOnRedraw);
    find<QRadioButton>("RadioButton5")->click();
    EXPECT_TRUE(settings.allSelectionColour);
    EXPECT_FALSE(settings.blackColourBlack);
    find<QSpinBox>("CSpinEdit1")->setValue(30);
    EXPECT_EQ(settings.autosaveEvery, 30);
    // The index pins the order of the lists too: entry 3 of ComboBox2 is Remove, and entry 0 of
    // ComboBox3 is (1.1) Insert.
    find<QComboBox>("ComboBox2")->setCurrentIndex(3);
    EXPECT_EQ(settings.mouseRight, "Remove");
    find<QComboBox>("ComboBox3")->setCurrentIndex(0);
    EXPECT_EQ(settings.drawEngine, "(1.1) Insert");
    // Nothing is written before Ok.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(OptionsDialogTest, SpinEditsKeepToTheirRanges)
{
    open();
    const struct {
        const char* name;
        int minimum;
        int maximum;
    } cases[] = {{"CSpinEdit1", 1, 60}, {"CSpinEdit2", 1, 20}, {"Skip", 9, 30}, {"MARKED", 2, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSpinBox* spin = find<QSpinBox>(c.name);
        EXPECT_EQ(spin->minimum(), c.minimum);
        EXPECT_EQ(spin->maximum(), c.maximum);
        // Letters and huge numbers do not get in.
        spin->selectAll();
        // A spin box refuses keys that cannot lead to a value in range: with a maximum of 60 the x
        // is dropped, the first 9 fits and a second would make 99. The checks below ask only for a
        // value within the limits, whichever digits got in.
        QTest::keyClicks(spin, "x99999");
        spin->interpretText();
        EXPECT_LE(spin->value(), c.maximum);
        EXPECT_GE(spin->value(), c.minimum);
    }
}

// Begins from changed values to tell the default from the previous text: Jump is typed over
// Remove, and the list must end at Select + Drag, not back at Remove. The setting has to follow,
// not just the text shown.
TEST_F(OptionsDialogTest, ListsPutAnUnknownTextBackToTheirDefault)
{
    test::writeBytes(path, kChangedFile);
    settings = Settings::read(ProfileFile(path));
    open();
    // The rows share one dialog and run in order. The last two type known texts into lists that
    // were reset before, and these must be kept.
    const struct {
        const char* name;
        const char* typed;
        const char* after;
        QString Settings::*setting;
    } cases[] = {
        {"ComboBox1", "Jump", "Select + Drag", &Settings::mouseLeft},
        {"ComboBox2", "select", "Menu", &Settings::mouseRight},
        {"ComboBox3", "(1.3) Other", "(1.2) Real Draw", &Settings::drawEngine},
        {"ListBox1", "56b", "55i - 99g", &Settings::exportVersion},
        {"ComboBox1", "AutoSave", "AutoSave", &Settings::mouseLeft},
        {"ListBox1", "48e - 51a", "48e - 51a", &Settings::exportVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.name, QString::fromLatin1(c.typed));
        EXPECT_EQ(find<QComboBox>(c.name)->currentText(), c.after);
        EXPECT_EQ(settings.*c.setting, c.after);
        // Typed text is never added to the list.
        EXPECT_LE(find<QComboBox>(c.name)->count(), 6);
    }
}

// Ok writes the whole Settings struct, not only what was edited: autosaveCurrent is set directly
// by the test and still lands as AutoCurrent=4. The user's comment and [Extra] section stay in
// front, and the sections the file lacked follow in their fixed order.
TEST_F(OptionsDialogTest, OkWritesAllThirtyKeysInOrderAndKeepsTheUsersLines)
{
    test::writeBytes(path, "; written by hand\r\n[Extra]\r\nMine=yes\r\n");
    settings.autosaveCurrent = 4; // the main window's autosave index
    open();
    QSignalSpy saved(dialog.get(), &OptionsDialog::saved);
    find<QCheckBox>("CheckBox3")->click();
    type("ComboBox1", "Nonsense"); // still in the list when Ok is pressed
    // setText() does not emit editingFinished, so "Menu?" has not yet been compared with the known
    // texts when Ok is pressed. LEFT=Select + Drag in the expected file shows that it must not get
    // through.
    find<QComboBox>("ComboBox1")->lineEdit()->setText("Menu?");
    press("Ok");

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(test::readBytes(path), "; written by hand\r\n[Extra]\r\nMine=yes\r\n"
                                     "[Realtime Engine]\r\n"
                                     "PERFECTtext=1\r\nTransparent=1\r\nBackground=clWhite\r\n"
                                     "Selection=clLime\r\nCacheC=1\r\nTIMEING=1\r\nGAUGE=1\r\n"
                                     "BCB=1\r\nASC=0\r\n"
                                     "[Files]\r\nAuto=5\r\nAutoT=5\r\nAuto1=0\r\nAuto2=1\r\nAuto3=0\r\n"
                                     "AutoCurrent=4\r\n"
                                     "[STARTUP]\r\nUPDATE=1\r\nNEWS=1\r\n"
                                     "[Ruler]\r\nMOUSEREAD=1\r\nDRAGREAD=1\r\nSMALL=clGray\r\n"
                                     "LARGE=clBlack\r\nBACK=clWhite\r\nINTER=clRed\r\nSKIP=9\r\n"
                                     "MARK=7\r\n"
                                     "[Mouse]\r\nLEFT=Select + Drag\r\nRIGHT=Menu\r\n"
                                     "[STYLE]\r\nDrawengine=(1.2) Real Draw\r\noffsetclone=1\r\n"
                                     "[EXPORT]\r\nVersion=55i - 99g\r\n"
                                     "[Game Client]\r\nFolder=\r\n");
}

// The folder "missing" is never created, so the write fails whatever rights the test runs with.
// The path is changed before open() because the dialog receives it there.
TEST_F(OptionsDialogTest, OkThatCannotWriteSaysSoAndStaysOpen)
{
    path = dir.filePath("missing/Kestrin.INI");
    open();
    QSignalSpy saved(dialog.get(), &OptionsDialog::saved);
    press("Ok");
    EXPECT_EQ(errors, QStringList{"Unable to write to " + path});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(saved.count(), 0);
}

TEST_F(OptionsDialogTest, CancelEscapeAndCloseBoxPutTheSavedValuesBack)
{
    const std::function<void(OptionsDialogTest&)> ways[] = {
        [](OptionsDialogTest& t) { t.press("Cancel"); },
        [](OptionsDialogTest& t) { QTest::keyClick(t.dialog.get(), Qt::Key_Escape); },
        [](OptionsDialogTest& t) { t.dialog->close(); },
    };
    // Each way out gets a freshly written file, settings and dialog, so nothing left by the one
    // before can hide a failure.
    for (const auto& way : ways) {
        test::writeBytes(path, kChangedFile);
        settings = Settings::read(ProfileFile(path));
        open();
        QSignalSpy reloaded(dialog.get(), &OptionsDialog::reloaded);
        find<QCheckBox>("CheckBox8")->click();
        find<QSpinBox>("Skip")->setValue(20);
        find<QRadioButton>("RadioButton2")->click();
        way(*this);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_EQ(reloaded.count(), 1);
        EXPECT_TRUE(settings == Settings::read(ProfileFile(path)));
        EXPECT_FALSE(find<QCheckBox>("CheckBox8")->isChecked());
        EXPECT_EQ(find<QSpinBox>("Skip")->value(), 15);
        EXPECT_TRUE(find<QRadioButton>("RadioButton1")->isChecked());
        EXPECT_EQ(test::readBytes(path), kChangedFile);
    }
}

// Defaults acts on the disk at once by removing the file, so a later Cancel has no changed values
// left to go back to. A missing file reads as the defaults, and Cancel must not create one.
TEST_F(OptionsDialogTest, DefaultsThenCancelLeavesTheDefaultsWithoutAFile)
{
    test::writeBytes(path, kChangedFile);
    settings = Settings::read(ProfileFile(path));
    open();
    QSignalSpy reloaded(dialog.get(), &OptionsDialog::reloaded);
    press("Defaults");
    EXPECT_TRUE(dialog->isVisible()); // Defaults keeps the dialog open
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(settings == Settings::defaults());
    EXPECT_TRUE(find<QCheckBox>("CheckBox8")->isChecked());
    EXPECT_TRUE(find<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), "Select + Drag");
    EXPECT_EQ(swatch("Shape1"), QColor(Qt::white));
    EXPECT_EQ(swatch("Shape2"), QColor(Qt::green));
    EXPECT_EQ(reloaded.count(), 1);

    press("Cancel");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(settings == Settings::defaults());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(OptionsDialogTest, ColourButtonsSetTheirSwatchAndSettingAtOnce)
{
    const struct {
        const char* button;
        const char* swatch;
        ColourValue Settings::*setting;
        bool rulers; // the rulers are drawn anew at once
    } cases[] = {
        {"Selection Color", "Shape2", &Settings::selectionColour, false},
        {"Back Ground Color", "Shape1", &Settings::backgroundColour, false},
        {"Small Ticks", "Shape4", &Settings::rulerSmallTicks, true},
        {"Interactive", "Shape3", &Settings::rulerInteractive, true},
        {"Large Ticks", "Shape5", &Settings::rulerLargeTicks, true},
        {"Background", "Shape6", &Settings::rulerBackground, true},
    };
    open();
    QSignalSpy rulers(dialog.get(), &OptionsDialog::rulersChanged);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const ColourValue before = settings.*c.setting;
        // Cancelled: nothing changes.
        colourToPick.reset();
        press(c.button);
        EXPECT_EQ(settings.*c.setting, before);
        // Confirmed: setting and swatch take the colour.
        colourToPick = QColor(10, 20, 30);
        // Cleared after the cancelled press, so the count below belongs to the confirmed one
        // alone.
        rulers.clear();
        press(c.button);
        EXPECT_EQ(settings.*c.setting, colourFromRgb(10, 20, 30));
        EXPECT_EQ(swatch(c.swatch), QColor(10, 20, 30));
        EXPECT_EQ(rulers.count(), c.rulers ? 1 : 0);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The background button has a colour dialog of its own, while the selection and small-tick buttons
// share another. Small ticks are blue here so that their preset differs from the lime of the
// selection button pressed just before.
TEST_F(OptionsDialogTest, TwoColourDialogsPresetAsTheButtonsNeed)
{
    settings.rulerSmallTicks = colours::clBlue;
    open();
    colourToPick.reset();
    press("Back Ground Color");
    press("Selection Color");
    press("Small Ticks");
    ASSERT_EQ(colourDialogsShown.size(), 3);
    QColorDialog* background = colourDialogsShown[0];
    QColorDialog* others = colourDialogsShown[1];
    EXPECT_NE(background, others);
    EXPECT_EQ(colourDialogsShown[2], others);
    // Opening the dialog preset them from the background and the selection colours; a
    // ruler button presets the shared one to its own swatch.
    EXPECT_EQ(background->currentColor(), QColor(Qt::white));
    EXPECT_EQ(others->currentColor(), QColor(Qt::blue));

    // The background button's dialog keeps the colour last set on it.
    colourToPick = QColor(1, 2, 3);
    press("Back Ground Color");
    // The next press is cancelled, and the setting is changed without the dialog's part. Were the
    // dialog preset from the setting at each press, it would show red instead of 1, 2, 3.
    colourToPick.reset();
    settings.backgroundColour = colours::clRed;
    press("Back Ground Color");
    EXPECT_EQ(background->currentColor(), QColor(1, 2, 3));
}

TEST_F(OptionsDialogTest, SkipAndMarkedRedrawTheRulersAtOnce)
{
    open();
    QSignalSpy rulers(dialog.get(), &OptionsDialog::rulersChanged);
    find<QSpinBox>("Skip")->setValue(12);
    EXPECT_EQ(settings.rulerSkip, 12);
    EXPECT_EQ(rulers.count(), 1);
    find<QSpinBox>("MARKED")->stepUp();
    EXPECT_EQ(settings.rulerMark, 8);
    EXPECT_EQ(rulers.count(), 2);
}

TEST_F(OptionsDialogTest, EveryTabCaptionIsShownInFull)
{
    open();
    auto* tabs = find<QTabWidget>("PageControl1");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    EXPECT_EQ(captions, (QStringList{"Realtime Engine", "AutoSave", "Mouse Control", "Creation Options",
                                     "Export Options", "Ruler", "Startup"}));

    // Measures the tab bar as it is at the time of the call, so it serves before and after the
    // page is added. Each tab must be as wide as its text and have its right corner inside the
    // dialog.
    auto fitsInFull = [&] {
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            const QRect r = bar->tabRect(i);
            if (r.width() < bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
                return false;
            if (!dialog->rect().contains(bar->mapTo(dialog.get(), r.topRight())))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(fitsInFull());
    // Every label and check box of every page has room for its caption.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // A page is laid out once it is shown, so pending events must run before the widths are
        // measured.
        QApplication::processEvents();
        for (QAbstractButton* b : tabs->widget(i)->findChildren<QAbstractButton*>())
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        for (QLabel* l : tabs->widget(i)->findChildren<QLabel*>())
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    }

    // A page added later gets its tab, the dialog grows to fit, and its refresher runs.
    bool refreshed = false;
    auto* page = new QWidget;
    // The refresher holds a reference to a local variable, so it may run only while this test body
    // does. The page itself is not deleted here, because a tab widget takes over the pages it is
    // given.
    dialog->addPage(page, "A Much Longer Tab Caption", [&] { refreshed = true; });
    QApplication::processEvents();
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(tabs->count(), 8);
    EXPECT_TRUE(fitsInFull());
}
