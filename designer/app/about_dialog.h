// The about box (TForm10).
#pragma once

#include <QDialog>

// Declares the about box, which filters the events of one label to make it clickable.
class QLabel;

namespace morvane {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Owned by the dialog as its child; kept to identify the source of filtered events.
    QLabel* m_site = nullptr;
};

} // namespace morvane
