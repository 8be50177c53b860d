/*
 * Compares the model's modified flags, kind by kind, with the copy kept from the last Update and
 * repaints the grid only when the two differ. SectionModified answers from that copy, so it is as
 * fresh as the last Update, while the window title, Unsaved and ReportSave ask for the unsaved
 * files anew.
 */
#include "ui/main/UnsavedMarks.h"

#include "model/ReferenceModel.h"
#include "platform/qt/QtText.h"
#include "rows/ReferenceRows.h"
#include "shell/FileCommands.h"
#include "shell/Globals.h"

#include <QStatusBar>
#include <QWidget>

TUnsavedMarks::TUnsavedMarks(const TGlobals& globals, const TSettings& settings, QWidget& window,
                             QWidget& grid, QStatusBar& status)
    : QObject(&window), globals_(globals), settings_(settings), window_(window), grid_(grid),
      status_(status) {}

void TUnsavedMarks::Update() {
    // With no reference every mark stays false, so marks left from an earlier one go at the next
    // update.
    std::array<bool, TagTypeCount> marked{};
    if (const THTMLReference* ref = globals_.HTMLRef.get())
        for (std::size_t k = 0; k < RowKindCount; ++k)
            marked[k] = ref->Modified(static_cast<TTagType>(k));
    window_.setWindowModified(!UnsavedFiles(globals_).empty());
    if (marked != marked_) {
        marked_ = marked;
        grid_.update();
    }
}

bool TUnsavedMarks::SectionModified(std::string_view section) const {
    for (std::size_t k = 0; k < RowKindCount; ++k)
        if (section == KindNames(static_cast<TTagType>(k)))
            return marked_[k];
    return false;
}

std::vector<TRefFile> TUnsavedMarks::Unsaved() const {
    return UnsavedFiles(globals_);
}

void TUnsavedMarks::ReportSave(const std::vector<TRefFile>& before) {
    Update();
    const std::string report = SaveReport(settings_, before, UnsavedFiles(globals_));
    // An empty report wipes the message of an earlier command.
    if (report.empty())
        status_.clearMessage();
    else
        status_.showMessage(ToQString(report));
}
