#pragma once
#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
struct TItemChoice;

// One item chosen from a list, as the grid's pick lists offer them: a type
// name typed (the drop-down narrowing to the names that begin with it, in
// any case) or picked, or a compatibility value from its pictures. Ok is
// enabled only while the text names an item.
class TfrmChooseItem : public QDialog {
    Q_OBJECT
public:
    TfrmChooseItem(const TItemChoice& choice, QWidget* parent = nullptr);

    // The item chosen, by its place in the list; -1 while the text names none.
    int Chosen() const;

private:
    QLabel* lblPrompt = nullptr;
    QComboBox* cboxItem = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void TextChanged();
};
