// A designer started in a scratch base folder for the editing tests: no settings file,
// and only the library, colour library and font files a test writes before start-up.
#pragma once

#include "app/app_windows_window.h"
#include "app/canvas_widget.h"
#include "app/main_window.h"
#include "app/side_panel_widget.h"
#include "app/system_update_window.h"
#include "document/replace_list_command.h"
#include "editing/picture_picker_dialog.h"
#include "scripted_questions.h"
#include "test_support.h"
#include "widgets/picture_widget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for Qt's text types.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (int i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(list[i], os);
    }
    *os << '}';
}

namespace morvane::test {

// A control of a window by its objectName; a missing one fails the test.
template <typename T> T* child(QObject* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A test's own edit of the document (a damaged line, a prepared list), made as one
// step of its history like any other change.
inline void replaceLines(MainWindow& w, const QStringList& lines)
{
    w.document().push(new ReplaceListCommand(w.document(), lines, QStringLiteral("Test")));
}
inline void replaceLine(MainWindow& w, int index, const QString& text)
{
    QStringList lines = w.document().lines();
    lines[index] = text;
    const int selection = w.document().selection();
    replaceLines(w, lines);
    w.document().setSelection(selection);
}

struct Designer {
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    ScriptedQuestions questions;
    AppWindows windows;
    MainWindow* w = nullptr;
    QStringList statuses;
    int compositions = 0;
    QString startupProject; // set by prepare: opened as if named on the command line

    // prepare runs in the scratch folder before the windows exist, so start-up finds
    // the files it writes (font, colour library, pictures).
    explicit Designer(const std::function<void(Designer&)>& prepare = {})
    {
        QDir::setCurrent(dir.path());
        if (prepare)
            prepare(*this);
        windows = createAppWindows(&questions);
        w = windows.TForm1;
        w->setSettingsPath(dir.filePath("Kestrin.INI"));
        w->setStartupProject(startupProject);
        QObject::connect(windows.TForm15, &SystemUpdateWindow::statusChanged,
                         [this](const QString& s) { statuses.append(s); });
        w->resize(671, 518);
        w->show();
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !w->document().lines().isEmpty() && !child<QTimer>(w, "BOOT")->isActive(); }, 5000));
    }
    ~Designer()
    {
        delete w;
        QDir::setCurrent(previousDir);
    }
    Designer(const Designer&) = delete;
    Designer& operator=(const Designer&) = delete;

    QString base() const { return dir.path() + "/"; }
    template <typename T> T* find(const char* name) const
    {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) const { return find<QAction>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }

    // Every composition passes the autosave seam once, so it counts them.
    int countCompositions()
    {
        w->settings().autosaveOnRedraw = true;
        w->setAutosave([this] { ++compositions; });
        return compositions;
    }

    // Replaces the document and draws it, as Open does.
    void load(const QStringList& lines)
    {
        // A fresh, unmodified document that keeps the page and the selection, whatever
        // they now name.
        const QString page = w->currentPage();
        const int selection = w->document().selection();
        w->document().reset(lines);
        w->document().setCurrentPage(page);
        w->document().setSelection(selection);
        w->forceFullRedraw();
    }
    QStringList lines() const { return w->document().lines(); }
    QStringList labels() const
    {
        QStringList out;
        for (int i = 0; i < child<QComboBox>(w, "ComboBox1")->count(); ++i)
            out.append(child<QComboBox>(w, "ComboBox1")->itemText(i));
        return out;
    }
    // The user picks entry `position` of the selection list.
    void choose(int position)
    {
        child<QComboBox>(w, "ComboBox1")->setCurrentIndex(position);
        Q_EMIT child<QComboBox>(w, "ComboBox1")->activated(position);
    }

    // Keys reach the focused control of the active window, as they do for a user.
    void activate()
    {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        control->setFocus();
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    // A picture in the library, one colour all over.
    void writePicture(const QString& relativePath, QSize size = QSize(8, 6), QRgb colour = qRgb(200, 40, 40))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        QDir().mkpath(QFileInfo(base() + relativePath).path());
        ASSERT_TRUE(image.save(base() + relativePath, "BMP"));
    }
};

// A turn of the mouse wheel over a control, at its middle: angle is in eighths of a
// degree, 120 to a notch, negative towards the user (down, or right when sideways).
inline void turnWheel(QWidget* control, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at = QRectF(control->rect()).center();
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
}

// Answers the picture picker: highlights a file and confirms, or cancels when the
// folder does not list it.
inline std::function<int(QDialog*)> pick(const QString& file)
{
    return [file](QDialog* dialog) {
        auto* picker = static_cast<PicturePickerDialog*>(dialog);
        const auto items = picker->FileListBox1->findItems(file, Qt::MatchExactly);
        if (items.isEmpty())
            return int(QDialog::Rejected);
        picker->FileListBox1->setCurrentItem(items.first());
        picker->okClick();
        return picker->result();
    };
}

// Answers a dialog handler with the given result after running body on the dialog.
template <typename Dialog>
std::function<int(QDialog*)> answer(std::function<void(Dialog*)> body, int result = QDialog::Accepted)
{
    return [body, result](QDialog* dialog) {
        body(static_cast<Dialog*>(dialog));
        return result;
    };
}

} // namespace morvane::test
