#pragma once
#include "shell/ReviewChanges.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Review Changes": per file with unsaved changes, what differs between the
// model and the file on disk, one row each under the file's row. A double
// click or Enter on a difference closes the window with its place chosen,
// for the main window to go to.
class TfrmReviewChanges : public QDialog {
    Q_OBJECT
public:
    TfrmReviewChanges(const std::vector<TFileReview>& reviews, QWidget* parent = nullptr);

    // The place of the difference the user went to; valid once accepted.
    const TReviewPlace& Chosen() const { return chosen_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* lblSummary = nullptr;
    QTreeWidget* treeChanges = nullptr;
    QPushButton* btnClose = nullptr;
    TReviewPlace chosen_;
    // The place of each difference row, by the number it carries.
    std::vector<TReviewPlace> places_;

    void GoTo(QTreeWidgetItem* item);
};
