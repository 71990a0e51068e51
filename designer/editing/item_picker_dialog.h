// The item picker "Select Item": the game client's items as thumbnails with their
// numbers, filtered by a typed number in hexadecimal or decimal, with a preview of the
// highlighted one. Ok hands the highlighted item's number back; Cancel, Escape and the
// close box leave the caller's number as it was.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace morvane {

class ClientArtWidget;
class GameClient;
class PictureWidget;
class Questions;

class ItemPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ItemPickerDialog(QWidget* parent = nullptr);

    void setQuestions(Questions* questions) { m_questions = questions; }
    // The client whose items are shown; without one (or one without item art) the
    // view is empty and says where to set the client.
    void setClient(std::shared_ptr<const GameClient> client);
    // Highlights an item, as Pick does with the field's number; an item without art
    // leaves nothing highlighted.
    void choose(int item);
    // The highlighted item, -1 when none.
    int chosenItem() const;

    ClientArtWidget* Items;
    PictureWidget* Preview;
    QLabel* Number; // "Item 0xEED (3821): 20 x 24"
    QPushButton* OkButton;
    QPushButton* CancelButton;

    void okClick();

private:
    void showChosen();

    Questions* m_questions = nullptr;
    std::shared_ptr<const GameClient> m_client;
};

} // namespace morvane
