/*
 * Renders each unsaved file from the model into memory, reads its counterpart from disk and has
 * the two compared, so nothing is written to disk. A failure stays with the file it belongs to, as
 * that entry's error text, and the loop goes on with the next file. A difference picked from the
 * result is then turned by PlaceOf into the spot in the user interface where it can be edited.
 */
#include "shell/ReviewChanges.h"

#include "base/Format.h"
#include "base/Texts.h"
#include "model/ReferenceModel.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Stream.h"
#include "reffiles/RefJson.h"
#include "reffiles/RefSave.h"
#include "reffiles/ScriptFiles.h"
#include "shell/FileCommands.h"
#include "shell/Globals.h"
#include "shell/ReferenceFiles.h"
#include "shell/Settings.h"
#include "types/PropTypeSupport.h"
#include "types/TypesFile.h"

#include <optional>

namespace {

// The kind whose reference file this is (the ASP file's directives kind).
std::optional<TTagType> KindOfFile(TRefFile file) {
    // Kinds can share a file, and the first match in the order of MenuKinds wins; PlaceOf corrects
    // the outcome for the ASP operators.
    for (TTagType kind : MenuKinds)
        if (Kinds[kind].file == file)
            return kind;
    // Both callers deal with Types and Compat before they ask. ModelBytes uses the result
    // unchecked, so a file that reaches it there must belong to a menu kind.
    return std::nullopt;
}

// The file as a save would write it now; the writers clear the flags they
// are not to clear here.
std::string ModelBytes(TGlobals& globals, TRefFile file) {
    TMemoryStream bytes;
    if (file == TRefFile::Types) {
        // A flag left cleared would drop the file from UnsavedFiles although nothing was saved, so
        // it is put back on the normal and on the throwing path.
        const bool modified = globals.HTMLTypes->Modified;
        try {
            SaveTypes(*globals.HTMLTypes, bytes);
        } catch (...) {
            globals.HTMLTypes->Modified = modified;
            throw;
        }
        globals.HTMLTypes->Modified = modified;
        return std::move(bytes.Bytes());
    }
    if (file == TRefFile::Compat) {
        THTMLReference& ref = *globals.HTMLRef;
        const bool modified = ref.CompatModified;
        try {
            ref.SaveCompatibility(bytes);
        } catch (...) {
            ref.CompatModified = modified;
            throw;
        }
        ref.CompatModified = modified;
        return std::move(bytes.Bytes());
    }
    TRefTarget target = RefTargetOf(globals);
    return ReferenceBytes(target, *KindOfFile(file));
}

}  // namespace

std::vector<TFileReview> ReviewChanges(TGlobals& globals, const TSettings& settings) {
    std::vector<TFileReview> reviews;
    for (TRefFile file : UnsavedFiles(globals)) {
        // Added before any work is done, so that a file that fails is still listed with its
        // reason. The reference stays valid because nothing else is added during the pass.
        TFileReview& review = reviews.emplace_back();
        review.file = file;
        review.path = settings.Path(file);
        std::string model;
        try {
            model = ModelBytes(globals, file);
        } catch (const std::exception& e) {
            review.error = Format(Texts::ReviewCannotWrite, {e.what()});
            continue;
        }
        const std::string shown = CodePage::ShownPath(review.path);
        const auto disk = Files::ReadWholeFile(review.path);
        if (!disk) {
            review.error = Format(Texts::ReviewCannotRead, {shown});
            continue;
        }
        try {
            review.differences = RefJson::Diff(*disk, model);
        } catch (const RefJson::ERefJsonError& e) {
            // The model's bytes come from the writers, which dump; what
            // cannot be read is the file.
            review.error = Format(Texts::ReviewDamaged, {shown, e.what()});
        }
    }
    return reviews;
}

TReviewPlace PlaceOf(TRefFile file, const RefJson::TDifference& d) {
    TReviewPlace place;
    // No list means a field of the file itself, which has no row to go to: Target stays None.
    if (d.list.empty())
        return place;
    if (file == TRefFile::Types) {
        place.Target = TReviewPlace::Type;
        place.Name = d.entry;
        return place;
    }
    if (file == TRefFile::Compat) {
        place.Target = TReviewPlace::Compat;
        place.Name = d.entry;
        return place;
    }
    const std::optional<TTagType> kind = KindOfFile(file);
    if (!kind)
        return place;
    // The general case: the entry is the tag and the member its attribute. In the two lists below
    // the entry is itself a row, so it moves to Attr and the member is dropped: entry "color" in
    // "properties" gives Tag PropertiesTag and Attr "color".
    place.Target = TReviewPlace::Row;
    place.Kind = *kind;
    place.Tag = d.entry;
    place.Attr = d.member;
    if (d.list == "properties") {
        // The style properties are the rows of one tag of their own.
        place.Tag = Texts::PropertiesTag;
        place.Attr = d.entry;
    } else if (d.list == "directives") {
        place.Tag = DirectivesEntry;
        place.Attr = d.entry;
    } else if (*kind == ttASP && d.list == "operators") {
        // Only the kind changes here; the tag and attribute set above stay.
        place.Kind = ttASPLang;
    }
    return place;
}
