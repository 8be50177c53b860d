/*
 * Shows the reviewed differences as a tree and hands back the place of the one the user picks. The
 * constructor does all the reading of the reviews: it makes a bold row per file, puts the
 * differences or a note under it, and stores each difference's place in places_. A difference row
 * carries its index into that list, which ties the tree to the places. Double click and Enter both
 * lead to GoTo, which looks the place up and accepts the dialog, while Close rejects it.
 */
#include "ui/main/ReviewWindow.h"

#include "base/Format.h"
#include "base/HelpContexts.h"
#include "base/Texts.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/qt/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The data role that holds a difference row's number among the places.
constexpr int PlaceRole = Qt::UserRole;

// One has a text of its own, which is returned unformatted; any other number, 0 included, is put
// into `many`.
std::string Counted(std::size_t n, const char* one, const char* many) {
    return n == 1 ? std::string(one) : Format(many, {std::to_string(n)});
}

}  // namespace

TfrmReviewChanges::TfrmReviewChanges(const std::vector<TFileReview>& reviews, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmReviewChanges"));
    setWindowTitle(ToQString(Texts::ReviewCaption));
    setProperty("helpContext", HelpContext::ReviewChanges);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    treeChanges = new QTreeWidget(this);
    treeChanges->setObjectName(QStringLiteral("treeChanges"));
    treeChanges->setProperty("helpContext", HelpContext::ReviewChanges);
    treeChanges->setColumnCount(2);
    treeChanges->setHeaderLabels(
        {ToQString(Texts::ReviewColumnItem), ToQString(Texts::ReviewColumnChange)});
    treeChanges->setUniformRowHeights(true);
    treeChanges->setAllColumnsShowFocus(true);
    lblSummary->setBuddy(treeChanges);

    std::size_t count = 0;
    for (const TFileReview& review : reviews) {
        auto* file = new QTreeWidgetItem(treeChanges);
        const std::string name = CodePage::ShownPath(Files::ExtractFileName(review.path));
        const std::string size = Counted(review.differences.size(), Texts::ReviewDifferenceOne,
                                         Texts::ReviewDifferences);
        file->setText(0, ToQString(Format(Texts::ReviewFileRow,
                                          {RefFileInfo(review.file).settingsKey, name, size})));
        file->setToolTip(0, ToQString(CodePage::ShownPath(review.path)));
        file->setFirstColumnSpanned(true);
        QFont bold = file->font(0);
        bold.setBold(true);
        file->setFont(0, bold);
        std::vector<QTreeWidgetItem*> rows;
        // An error goes before the text for no differences, and a review with both an error and
        // differences gets the note above its rows. The note carries no PlaceRole, which is how
        // GoTo knows to pass it over.
        if (!review.error.empty() || review.differences.empty()) {
            auto* note = new QTreeWidgetItem;
            note->setText(
                0, ToQString(review.error.empty() ? Texts::ReviewNoDifferences : review.error));
            note->setFirstColumnSpanned(true);
            rows.push_back(note);
        }
        for (const RefJson::TDifference& d : review.differences) {
            auto* row = new QTreeWidgetItem;
            row->setText(0, ToQString(d.what));
            row->setText(1, ToQString(d.change));
            // Read before the push below, so the number is the index the place is about to get. It
            // runs on across files: after a first file with 2 differences, the first row of the
            // second file carries 2.
            row->setData(0, PlaceRole, static_cast<qulonglong>(places_.size()));
            places_.push_back(PlaceOf(review.file, d));
            rows.push_back(row);
        }
        // Added at once: one insertion for the file's rows, however many.
        file->addChildren(QList<QTreeWidgetItem*>(rows.begin(), rows.end()));
        file->setExpanded(true);
        count += review.differences.size();
    }
    // Set after the loop, when the total is known. No reviews at all gives the text for nothing
    // unsaved, whereas one file without differences is still counted, as 0 differences in one
    // file.
    lblSummary->setText(ToQString(
        reviews.empty()
            ? std::string(Texts::ReviewNothingUnsaved)
            : Format(Texts::ReviewSummary,
                     {Counted(count, Texts::ReviewDifferenceOne, Texts::ReviewDifferences),
                      Counted(reviews.size(), Texts::ReviewFileOne, Texts::ReviewFiles)})));
    treeChanges->header()->setSectionResizeMode(QHeaderView::Interactive);
    treeChanges->setColumnWidth(0, 320);
    // Gives the arrow keys a row to start from. It is a file's row, so Enter does nothing until
    // the user moves to a difference.
    if (treeChanges->topLevelItemCount() > 0)
        treeChanges->setCurrentItem(treeChanges->topLevelItem(0));

    btnClose = new QPushButton(ToQString(Texts::ReviewClose), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Push buttons in a dialog are auto-default unless told otherwise, which would let Enter press
    // Close.
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Not on activation, which some desktops give a single click.
    connect(treeChanges, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { GoTo(item); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(treeChanges, 1);
    layout->addLayout(buttons);
    resize(720, 440);
    // keyPressEvent acts on Enter while the tree has the focus, so the tree gets it from the
    // start.
    treeChanges->setFocus();
}

// Takes null as well, which is what the tree gives as its current item when it has no rows.
void TfrmReviewChanges::GoTo(QTreeWidgetItem* item) {
    const QVariant place = item != nullptr ? item->data(0, PlaceRole) : QVariant();
    if (!place.isValid())
        return;  // a file's row, or a note
    // Set before accept(), so the place is there by the time the caller sees the dialog accepted.
    // A difference without a target leaves the window open, and a later choice overwrites it.
    chosen_ = places_.at(place.toULongLong());
    if (chosen_.Target != TReviewPlace::None)
        accept();
}

// Enter goes to the difference rather than to a default button.
void TfrmReviewChanges::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        treeChanges->hasFocus()) {
        GoTo(treeChanges->currentItem());
        // Leaves even when GoTo found no place, so Enter on a file's row or a note does not go on
        // to QDialog. Other keys do, among them Esc, which rejects.
        return;
    }
    QDialog::keyPressEvent(event);
}
