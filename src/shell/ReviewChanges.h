#pragma once
// What "Review Changes..." lists: for every file with unsaved changes, what
// differs between the model and the file on disk, both in the text form
// `marovane-ref dump` writes (the model as its save would write it).
#include "base/Kinds.h"
#include "reffiles/RefDiff.h"

#include <string>
#include <vector>

struct TGlobals;
struct TSettings;

struct TFileReview {
    TRefFile file;
    std::string path;
    // Why there is nothing to compare (the file on disk cannot be read, the
    // model cannot be written to it); empty otherwise.
    std::string error;
    std::vector<RefJson::TDifference> differences;
};

// The files with unsaved changes, in the order "&Save All" writes them; the
// model, its modified flags included, is left as it was.
std::vector<TFileReview> ReviewChanges(TGlobals& globals, const TSettings& settings);

// Where the user goes from a difference: a row of the grid, a type of the
// types list, a key of the compatibility editor, or nowhere (a field of the
// file itself).
struct TReviewPlace {
    enum TTarget { None, Row, Type, Compat } Target = None;
    TTagType Kind = ttHTML;
    std::string Tag, Attr;  // the row; an empty Attr stands for the tag's row
    std::string Name;       // the type or the compatibility key
};
TReviewPlace PlaceOf(TRefFile file, const RefJson::TDifference& difference);
